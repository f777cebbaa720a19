//------------------------------------------------------------------------------
//  nRpSection
//------------------------------------------------------------------------------
#include "renderpath/nrpsection.h"
#include "renderpath/nrenderpath2.h"

nRpSection::nRpSection() :
    renderPath(nullptr),
    inBegin(false),
    passes(0, 4),
    profilerBound(false)
{
}

// The profiler is bound on the first call only. The back-pointers of the passes are set again on
// every call, and each pass is validated each time.
void nRpSection::Validate()
{
    n_assert(this->renderPath);
    if (!this->profilerBound)
    {
        nString profName;
        // For example, a section named "scene/main" gets the profiler name
        // "profRpSection_scene_main".
        profName.Format("profRpSection_%s", this->name.Get());
        // a name from the file must not lead elsewhere in the object tree
        profName.ReplaceChars("/:", '_');
        this->profiler.Initialize(profName.Get());
        this->profilerBound = true;
    }
    for (int i = 0; i < this->passes.Size(); i++)
    {
        nRpPass& pass = this->passes[i];
        pass.SetRenderPath(this->renderPath);
        pass.SetSection(this);
        pass.Validate();
    }
}

// Begin and End must alternate, and the asserts catch nesting. The profiler starts before
// Validate, so validation time counts in the section's profile. The returned pass count is what
// the caller iterates over.
int nRpSection::Begin()
{
    n_assert(!this->inBegin);
    this->profiler.Start();
    this->Validate();
    this->inBegin = true;
    return this->passes.Size();
}

void nRpSection::End()
{
    n_assert(this->inBegin);
    this->inBegin = false;
    this->profiler.Stop();
}
