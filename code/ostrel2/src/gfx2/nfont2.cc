//------------------------------------------------------------------------------
//  nFont2
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "kernel/nkernelserver.h"

// Base font resource: destroying a loaded font unloads it first, and render flags can be looked up
// by their names.
N_IMPLEMENT_CLASS(nFont2, "nresource")

nFont2::nFont2()
{
}

nFont2::~nFont2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

nFont2::RenderFlags nFont2::StringToRenderFlag(const nString& str)
{
    n_assert(!str.IsEmpty());
    static const struct
    {
        const char* name;
        RenderFlags flag;
    } flags[] = {
        {"Bottom", Bottom},   {"Top", Top},         {"Center", Center},
        {"Left", Left},       {"Right", Right},     {"VCenter", VCenter},
        {"NoClip", NoClip},   {"ExpandTabs", ExpandTabs}, {"WordBreak", WordBreak},
    };
    // A name that is not in the table gives RenderFlags(0) rather than an error, the same result
    // as no flags at all.
    for (const auto& f : flags)
    {
        if (str == f.name)
        {
            return f.flag;
        }
    }
    return RenderFlags(0);
}
