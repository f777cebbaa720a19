//------------------------------------------------------------------------------
//  nResource
//------------------------------------------------------------------------------
#include "resource/nresource.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceloader.h"
#include "resource/nresourceread.h"
#include "resource/nresourceserver.h"

N_IMPLEMENT_CLASS(nResource, "nroot")

uint nResource::uniqueIdCounter = 0;

// The pre-increment gives the first resource the id 1. The resource server is found by its object
// path.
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
    // A resource must be unloaded before it is destroyed.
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
    // The base class has no load from an open file, so reaching this is fatal.
    n_fatal_error("nResource::Load(file, offset, length) not implemented yet!");
}

bool nResource::Load()
{
    // loading twice is a no-op
    if (Unloaded != this->GetState())
    {
        return true;
    }
    // Async loading needs both the flag and a subclass whose CanLoadAsync returns true. The base
    // class returns false, so a plain resource always loads synchronously.
    if (this->asyncEnabled && this->CanLoadAsync())
    {
        // the state stays Unloaded until the server's per-frame step
        if (!this->IsPending())
        {
            // The read object is created on the calling thread before the job is queued, so the
            // loader thread finds it ready.
            this->read.reset(this->CreateRead());
            this->refResourceServer->AddLoaderJob(this);
        }
        return true;
    }
    return this->LoadResource();
}

void nResource::Unload()
{
    // Any queued or running job is dropped first, so the loader cannot finish it after the unload.
    // When the server is gone, that step is skipped.
    nResourceServer* server = this->refResourceServer.isvalid();
    if (server)
    {
        server->RemLoaderJob(this);
    }
    if (Unloaded != this->GetState())
    {
        this->UnloadResource();
    }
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

nResourceRead* nResource::CreateRead()
{
    return nullptr;
}

std::unique_ptr<nResourceRead> nResource::TakeRead()
{
    // Ownership moves to the caller, and the resource holds no read afterwards, whether the read
    // is returned or discarded.
    std::unique_ptr<nResourceRead> taken(std::move(this->read));
    // a failed read, or one of a file the resource no longer names, leaves
    // the load to the caller
    if (taken && (!taken->Succeeded() || taken->GetFilename() != this->GetFilename()))
    {
        taken.reset();
    }
    return taken;
}

void nResource::OnLost()
{
}

void nResource::OnRestored()
{
}

void nResource::SetFilename(const nString& name)
{
    // The filename is written under the resource's lock, and GetFilename returns a copy taken
    // under the same lock.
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
    // An empty path clears the loader reference instead of naming an object.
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
    // Without a server, only the link of the job node is checked, and no lock is taken.
    return this->jobNode.IsLinked();
}

nResource::State nResource::GetState() const
{
    // The state has its own mutex, separate from Lock and Unlock, so GetState can be called from
    // any thread.
    std::lock_guard<std::mutex> lock(this->stateMutex);
    return this->state;
}

void nResource::SetState(State s)
{
    std::lock_guard<std::mutex> lock(this->stateMutex);
    this->state = s;
}
