#ifndef N_RESOURCELOADER_H
#define N_RESOURCELOADER_H
//------------------------------------------------------------------------------
//  nResourceLoader: fills a resource from something other than its file.
//  The resource calls InitResource() to learn its sizes before it creates
//  its buffers, then Load() to fill them. The base can do neither.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nResource;

class nResourceLoader : public nRoot
{
public:
    nResourceLoader();

    /// set the calling resource's counts and groups; false when it cannot
    virtual bool InitResource(const char* resourceName, nResource* callingResource);
    /// fill the calling resource's data; false on failure
    virtual bool Load(const char* resourceName, nResource* callingResource);

protected:
    ~nResourceLoader() override;
};

#endif
