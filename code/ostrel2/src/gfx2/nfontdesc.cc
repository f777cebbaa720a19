//------------------------------------------------------------------------------
//  nFontDesc
//------------------------------------------------------------------------------
#include "gfx2/nfontdesc.h"

// Describes a font request, with defaults of height 10, Normal weight, the Arial face and
// anti-aliasing on. Weights can be looked up by name: FindWeight returns InvalidWeight for an
// unknown name, and StringToWeight makes that case a fatal error.
nFontDesc::nFontDesc() :
    height(10),
    weight(Normal),
    italic(false),
    underline(false),
    antiAliased(true),
    typeFace("Arial")
{
}

void nFontDesc::SetTypeFace(const char* n)
{
    n_assert(n);
    this->typeFace = n;
}

void nFontDesc::SetFilename(const char* n)
{
    n_assert(n);
    this->filename = n;
}

nFontDesc::Weight nFontDesc::FindWeight(const nString& str)
{
    // Name i is returned as Weight(i), so this order must match the enum. The loop also relies on
    // InvalidWeight being the number of names.
    const char* const names[] = {"Thin", "Light", "Normal", "Bold", "ExtraBold"};
    for (int i = 0; i < InvalidWeight; i++)
    {
        if (str == names[i])
        {
            return Weight(i);
        }
    }
    return InvalidWeight;
}

nFontDesc::Weight nFontDesc::StringToWeight(const nString& str)
{
    n_assert(!str.IsEmpty());
    const Weight weight = FindWeight(str);
    if (InvalidWeight == weight)
    {
        n_fatal_error("nFontDesc::StringToWeight(): invalid weight!");
    }
    return weight;
}
