//------------------------------------------------------------------------------
//  nResource
//------------------------------------------------------------------------------
#include "resource/nresource.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nResource, "nroot")

uint nResource::uniqueIdCounter = 0;

nResource::nResource() : state(Unloaded), uniqueId(++uniqueIdCounter)
{
}

nResource::~nResource()
{
    n_assert(this->GetState() == Unloaded);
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
    return this->LoadResource();
}

void nResource::Unload()
{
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
