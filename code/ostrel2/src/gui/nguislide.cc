//------------------------------------------------------------------------------
//  nGuiSlide
//------------------------------------------------------------------------------
#include "gui/nguislide.h"
#include "gui/nguiresource.h"
#include "kernel/nkernelserver.h"

// A label whose default brush can be recoloured and given new texture coordinates at run time;
// both setters work on the brush's gui resource and return false, changing nothing, when the brush
// finds no resource.
N_IMPLEMENT_CLASS(nGuiSlide, "nguilabel")

nGuiSlide::nGuiSlide()
{
}

nGuiSlide::~nGuiSlide()
{
}

bool nGuiSlide::SetUvRect(const rectangle& uv)
{
    // A brush that finds no resource, for example one with no name set, leaves the call with
    // nothing to change.
    nGuiResource* res = this->defaultBrush.FindGuiResource();
    if (nullptr == res)
    {
        return false;
    }
    res->SetUvRect(uv);
    return true;
}

bool nGuiSlide::SetBrushColor(const vector4& c)
{
    nGuiResource* res = this->defaultBrush.FindGuiResource();
    if (nullptr == res)
    {
        return false;
    }
    res->SetColor(c);
    return true;
}
