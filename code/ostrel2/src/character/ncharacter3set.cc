//------------------------------------------------------------------------------
//  nCharacter3Set
//------------------------------------------------------------------------------
#include "character/ncharacter3set.h"
#include "character/nskinlist.h"
#include "file/nfileserver2.h"
#include "kernel/ntypes.h"

// A new set stays invalid until Init supplies the skin and variation names, and a currentVariation
// of -1 means that no variation is chosen.
nCharacter3Set::nCharacter3Set() :
    isValid(false),
    numAvailableSkins(0),
    numAvailableVariations(0),
    availableSkins(0, 16),
    availableVariations(0, 16),
    skinVisible(0, 16),
    currentVariation(-1)
{
}

nCharacter3Set::~nCharacter3Set()
{
}

void nCharacter3Set::Init(const nArray<nString>& skinNames, const nArray<nString>& variationNames)
{
    // Each call replaces the names and starts every skin hidden, so skinVisible holds one flag per
    // entry of availableSkins and is indexed in step with it.
    this->skinVisible.Clear();
    this->availableSkins = skinNames;
    this->availableVariations = variationNames;
    this->numAvailableSkins = this->availableSkins.Size();
    this->numAvailableVariations = this->availableVariations.Size();
    this->currentVariation = -1;
    for (int i = 0; i < this->numAvailableSkins; i++)
    {
        this->skinVisible.Append(false);
    }
    this->isValid = true;
}

// The search is linear and returns the first equal name, so with duplicate names the later ones
// are never found, and an absent name gives -1.
int nCharacter3Set::GetSkinIndexByName(const nString& name) const
{
    for (int i = 0; i < this->numAvailableSkins; i++)
    {
        if (this->availableSkins[i] == name)
        {
            return i;
        }
    }
    return -1;
}

void nCharacter3Set::SetSkinVisibleAt(int index, bool visible)
{
    n_assert((index >= 0) && (index < this->numAvailableSkins));
    this->skinVisible[index] = visible;
}

bool nCharacter3Set::IsSkinVisibleAt(int index) const
{
    n_assert((index >= 0) && (index < this->numAvailableSkins));
    return this->skinVisible[index];
}

// An unknown skin name is fatal here, while the index and variation lookups just return -1.
void nCharacter3Set::SetSkinVisible(const nString& name, bool visible)
{
    const int index = this->GetSkinIndexByName(name);
    if (-1 == index)
    {
        n_fatal_error("nCharacterSet3: invalid skin name: %s", name.Get());
    }
    this->SetSkinVisibleAt(index, visible);
}

int nCharacter3Set::GetVariationIndexByName(const nString& name) const
{
    for (int i = 0; i < this->numAvailableVariations; i++)
    {
        if (this->availableVariations[i] == name)
        {
            return i;
        }
    }
    return -1;
}

void nCharacter3Set::SetVariation(const nString& name)
{
    // An unknown name gives -1, so the current variation is cleared rather than kept.
    const int index = this->GetVariationIndexByName(name);
    n_assert((index >= -1) && (index < this->numAvailableVariations));
    this->currentVariation = index;
}

// skinPaths[i] is the path of skin i. A missing or unreadable list returns false before any
// visibility or variation changes.
bool nCharacter3Set::LoadSkinList(const nArray<nString>& skinPaths, const nString& filename)
{
    n_assert(this->IsValid());
    n_assert2(skinPaths.Size() == this->numAvailableSkins, "one three-part path per skin");
    if (!nFileServer2::Instance()->FileExists(filename))
    {
        n_log_print("nCharacter3Set::LoadSkinList(): skin list '%s' does not exist\n", filename.Get());
        return false;
    }
    nSkinList list;
    if (!list.Load(filename))
    {
        return false;
    }

    const nString& variation = list.GetVariation();
    if (variation.IsValid())
    {
        // A named but unknown variation clears the current one to -1; a list that names no
        // variation keeps the current one.
        this->SetVariation(variation);
        if (-1 == this->currentVariation)
        {
            n_log_print("nCharacter3Set::LoadSkinList(): skin list '%s' names the unknown variation '%s'\n",
                        filename.Get(), variation.Get());
        }
    }
    for (int i = 0; i < this->numAvailableSkins; i++)
    {
        // Every skin is reset here: it is shown only if the list contains its path, so a skin left
        // out of the list is hidden.
        this->skinVisible[i] = list.Lists(skinPaths[i]);
    }

    // listed skins the character does not have are worth a word: a typo
    // hides a skin without one
    const nArray<nString> listed = list.GetSkinPaths();
    for (int l = 0; l < listed.Size(); l++)
    {
        if (-1 == skinPaths.FindIndex(listed[l]))
        {
            n_log_print("nCharacter3Set::LoadSkinList(): skin list '%s' names the unknown skin '%s'\n",
                        filename.Get(), listed[l].Get());
        }
    }
    return true;
}
