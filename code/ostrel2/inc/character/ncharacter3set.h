#ifndef N_CHARACTER3SET_H
#define N_CHARACTER3SET_H
//------------------------------------------------------------------------------
//  nCharacter3Set: the request of a character assembled from skins: besides
//  the clips, which of its skins are visible and which of its variations
//  (sets of joint scales) it wears.
//
//  Unusable until Init() has taken the character's skin and variation
//  names; skin i, visibility flag i and the character's skin node i are
//  the same skin. Skin lists (nSkinList) switch skins by their three-part
//  paths, which the character supplies in the same order.
//------------------------------------------------------------------------------
#include "character/ncharacterset.h"

class nCharacter3Set : public nCharacterSet
{
public:
    nCharacter3Set();

    /// Takes the character's skin names (its skin nodes' object names, in
    /// load order) and variation names; every skin starts hidden and no
    /// variation is worn.
    void Init(const nArray<nString>& skinNames, const nArray<nString>& variationNames);
    bool IsValid() const { return this->isValid; }

    int GetNumAvailableSkins() const { return this->numAvailableSkins; }
    const nString& GetAvailableSkinAt(int index) const { return this->availableSkins[index]; }
    /// the first skin of that exact name, -1 when none has it
    int GetSkinIndexByName(const nString& name) const;
    void SetSkinVisibleAt(int index, bool visible);
    bool IsSkinVisibleAt(int index) const;
    /// a name that no skin has is a fatal error
    void SetSkinVisible(const nString& name, bool visible);

    int GetNumAvailableVariations() const { return this->numAvailableVariations; }
    const nString& GetAvailableVariationAt(int index) const { return this->availableVariations[index]; }
    /// the first variation of that exact name, -1 when none has it
    int GetVariationIndexByName(const nString& name) const;
    /// wears the variation of that name; one that no variation has selects none
    void SetVariation(const nString& name);
    /// the index of the variation worn, -1 for none
    int GetCurrentVariation() const { return this->currentVariation; }

    /// Applies a skin list file: exactly the listed skins become visible,
    /// and the variation it names, when it names one, is worn. skinPaths
    /// are the character's three-part skin paths, one per skin. A file that
    /// does not exist or cannot be read changes nothing (false).
    bool LoadSkinList(const nArray<nString>& skinPaths, const nString& filename);

protected:
    ~nCharacter3Set() override;

private:
    bool isValid;
    int numAvailableSkins;
    int numAvailableVariations;
    nArray<nString> availableSkins;
    nArray<nString> availableVariations;
    nArray<bool> skinVisible;
    int currentVariation;
};

#endif
