#ifndef N_SKINLIST_H
#define N_SKINLIST_H
//------------------------------------------------------------------------------
//  nSkinList: a skin list file, naming the visible skins of a character
//  and the variation it wears.
//
//  The XML document has a "skins" element whose children name one skin
//  each by three element names: the child's own, that of its first child
//  and that of the grandchild's first child (body/armor/mat for
//  <body><armor><mat/></armor></body>). Those are the last two folders and
//  the file name of the skin's object file. An optional "variation"
//  element names the variation by its first child. Attributes and text
//  are ignored.
//
//  The skins read become a text of the names, each followed by a blank; a
//  skin path is listed when some three neighbouring names (0-2, 3-5, ...)
//  are its three parts.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nSkinList
{
public:
    nSkinList();

    /// Reads the file (assigns allowed). False when it does not exist
    /// (silently, a skin list may be optional) and, with a message, when it
    /// cannot be read, is no XML or has no "skins" element. A skin entry
    /// lacking its second or third name is reported and leaves the list
    /// empty: no skin and no variation, and the answer true.
    bool Load(const nString& filename);
    /// the same on the file's text; the file name only names it in messages
    bool Parse(const nString& filename, const char* text, int size);

    /// the names of the listed skins, each followed by a blank
    const nString& GetSkins() const { return this->skins; }
    /// the variation's name, empty when the list names none
    const nString& GetVariation() const { return this->variation; }
    /// whether a three-part skin path ("body/armor/mat") is listed; a path
    /// of another number of parts never is
    bool Lists(const nString& skinPath) const;
    /// the listed skins as three-part paths, in list order
    nArray<nString> GetSkinPaths() const;

private:
    /// nothing read
    void Clear();

    nString skins;
    nString variation;
    nArray<nString> names;
};

#endif
