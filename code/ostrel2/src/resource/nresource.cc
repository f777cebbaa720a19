//------------------------------------------------------------------------------
//  nResource
//------------------------------------------------------------------------------
#include "resource/nresource.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceloader.h"
#include "resource/nresourceserver.h"

N_IMPLEMENT_CLASS(nResource, "nroot")

uint nResource::uniqueIdCounter = 0;

nResource::nResource() :
    refResourceServer("/sys/servers/resource"),
    asyncEnabled(false),
    jobNode(this),
    state(Unloaded),
    uniqueId(++uniqueIdCounter)
{
}

nResource::~nResource()
{
    n_assert(this->GetState() == Unloaded);
    // a job still queued would hand the loader thread a dead object
    nResourceServer* server = this->refResourceServer.isvalid();
    if (server)
    {
        server->RemLoaderJob(this);
    }
    n_assert2(!this->jobNode.IsLinked(), "a destroyed resource must not stay in the job list");
}

bool nResource::CanLoadAsync() const
{
    return false;
}

bool nResource::Load(nFile* /*file*/, int /*offset*/, int /*length*/)
{
    n_fatal_error("nResource::Load(file, offset, length) not implemented yet!");
}

bool nResource::Load()
{
    // loading twice is a no-op
    if (Unloaded != this->GetState())
    {
        return true;
    }
    if (this->asyncEnabled && this->CanLoadAsync())
    {
        // the state stays Unloaded until the loader thread is through
        if (!this->IsPending())
        {
            this->refResourceServer->AddLoaderJob(this);
        }
        return true;
    }
    return this->LoadResource();
}

void nResource::Unload()
{
    nResourceServer* server = this->refResourceServer.isvalid();
    if (server)
    {
        server->RemLoaderJob(this);
    }
    // the loader thread holds the object lock while it loads: wait for a
    // load in progress, or it would leave the resource loaded after Unload()
    this->Lock();
    if (Unloaded != this->GetState())
    {
        this->UnloadResource();
    }
    this->Unlock();
}

int nResource::GetByteSize()
{
    return 0;
}

bool nResource::LoadResource()
{
    return true;
}

void nResource::UnloadResource()
{
}

void nResource::OnLost()
{
}

void nResource::OnRestored()
{
}

void nResource::SetFilename(const nString& name)
{
    this->Lock();
    this->filename = name;
    this->Unlock();
}

nString nResource::GetFilename()
{
    this->Lock();
    nString copy = this->filename;
    this->Unlock();
    return copy;
}

void nResource::SetResourceLoader(const nString& path)
{
    this->refResourceLoader.set(path.IsEmpty() ? nullptr : path.Get());
}

nString nResource::GetResourceLoader() const
{
    const char* path = this->refResourceLoader.getname();
    return path ? nString(path) : nString();
}

bool nResource::IsPending()
{
    // the loader thread unlinks jobs under the list's mutex: ask under it
    nResourceServer* server = this->refResourceServer.isvalid();
    if (server)
    {
        return server->IsLoaderJob(this);
    }
    return this->jobNode.IsLinked();
}

nResource::State nResource::GetState() const
{
    std::lock_guard<std::mutex> lock(this->stateMutex);
    return this->state;
}

void nResource::SetState(State s)
{
    std::lock_guard<std::mutex> lock(this->stateMutex);
    this->state = s;
}
