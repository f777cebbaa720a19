//------------------------------------------------------------------------------
//  nResourceLoader
//------------------------------------------------------------------------------
#include "resource/nresourceloader.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nResourceLoader, "nroot")

nResourceLoader::nResourceLoader()
{
}

nResourceLoader::~nResourceLoader()
{
}

bool nResourceLoader::InitResource(const char* /*resourceName*/, nResource* /*callingResource*/)
{
    // The base loader handles nothing: both methods return false until a subclass overrides them.
    return false;
}

bool nResourceLoader::Load(const char* /*resourceName*/, nResource* /*callingResource*/)
{
    return false;
}
