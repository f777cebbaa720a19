//------------------------------------------------------------------------------
//  nResourceServer
//------------------------------------------------------------------------------
#include "resource/nresourceserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nthread.h"
#include "resource/nresourceread.h"

#include <cstring>

N_IMPLEMENT_CLASS(nResourceServer, "nroot")

N_IMPLEMENT_SINGLETON(nResourceServer)

namespace
{
/// a pool's object name and type bit, in the order the pools are created
struct PoolDesc
{
    nResource::Type type;
    const char* path;
};

const PoolDesc PoolDescs[] = {
    {nResource::Mesh, "/sys/share/rsrc/mesh"},
    {nResource::Texture, "/sys/share/rsrc/tex"},
    {nResource::Shader, "/sys/share/rsrc/shd"},
    {nResource::Animation, "/sys/share/rsrc/anim"},
    {nResource::SoundResource, "/sys/share/rsrc/sndrsrc"},
    {nResource::SoundInstance, "/sys/share/rsrc/sndinst"},
    {nResource::Font, "/sys/share/rsrc/font"},
    {nResource::Bundle, "/sys/share/rsrc/bundle"},
    {nResource::Database, "/sys/share/rsrc/db"},
    {nResource::Other, "/sys/share/rsrc/other"},
};

/// the bit number of a single-bit type, -1 for anything else
int PoolIndex(int rsrcType)
{
    for (int i = 0; i < 10; i++)
    {
        if (rsrcType == (1 << i))
        {
            return i;
        }
    }
    return -1;
}

/// bundles create meshes, textures and animations, so they follow them
int WithBundles(int rsrcTypeMask)
{
    if (rsrcTypeMask & (nResource::Mesh | nResource::Texture | nResource::Animation))
    {
        rsrcTypeMask |= nResource::Bundle;
    }
    return rsrcTypeMask;
}
}

nResourceServer::nResourceServer() :
    uniqueNameCounter(0),
    reading(nullptr),
    loaderThread(nullptr),
    resourceClass(nullptr)
{
    N_SINGLETON_CONSTRUCT(nResourceServer);
    for (const PoolDesc& desc : PoolDescs)
    {
        this->refPools[PoolIndex(desc.type)] = kernelServer->New("nroot", desc.path);
    }
    this->resourceClass = kernelServer->FindClass("nresource");
    n_assert(this->resourceClass);
    this->StartLoaderThread();
}

nResourceServer::~nResourceServer()
{
    this->StopLoaderThread();
    // a pool torn down with the tree before the server has nothing to unload
    int livePools = 0;
    for (int i = 0; i < NumPools; i++)
    {
        if (this->refPools[i].isvalid())
        {
            livePools |= (1 << i);
        }
    }
    this->UnloadResources(AllTypes & livePools);
    for (nRef<nRoot>& ref : this->refPools)
    {
        ref.invalidate();
    }
    n_assert2(this->jobList.IsEmpty() && this->readList.IsEmpty(),
              "no resource may keep a job after the loader thread stopped");
    N_SINGLETON_DESTRUCT(nResourceServer);
}

nRoot* nResourceServer::GetResourcePool(nResource::Type rsrcType)
{
    const int index = PoolIndex(rsrcType);
    if (index < 0)
    {
        n_assert(false);
    }
    return this->refPools[index].get_unsafe();
}

nString nResourceServer::MakeResourceName(const nString& name)
{
    nString result;
    if (name.IsEmpty())
    {
        result.Format("unique%d", this->uniqueNameCounter++);
        return result;
    }
    // the tail tells files apart best; separators must not add tree levels
    const int maxLen = 128;
    const int len = name.Length();
    result = (len > maxLen) ? name.ExtractRange(len - maxLen, maxLen) : name;
    result.ReplaceChars("\\/:*?\"<>|.", '_');
    return result;
}

nResource* nResourceServer::FindResource(const nString& name, nResource::Type rsrcType)
{
    n_assert(nResource::InvalidResourceType != rsrcType);
    nRoot* rsrcPool = this->GetResourcePool(rsrcType);
    n_assert(rsrcPool);
    return static_cast<nResource*>(rsrcPool->Find(this->MakeResourceName(name).Get()));
}

nResource* nResourceServer::NewResource(const nString& className, const nString& name, nResource::Type rsrcType)
{
    n_assert(nResource::InvalidResourceType != rsrcType);
    nRoot* rsrcPool = this->GetResourcePool(rsrcType);
    n_assert(rsrcPool);
    // one name per request: an empty name must not use up two counters
    const nString rsrcName = this->MakeResourceName(name);
    nRoot* obj = rsrcPool->Find(rsrcName.Get());
    if (obj)
    {
        obj->AddRef();
    }
    else
    {
        kernelServer->PushCwd(rsrcPool);
        obj = kernelServer->NewNoFail(className.Get(), rsrcName.Get());
        kernelServer->PopCwd();
        n_assert(obj);
    }
    n_assert2(obj->IsA(this->resourceClass), "a resource pool holds only resources");
    return static_cast<nResource*>(obj);
}

template <class FUNC> void nResourceServer::ForEachResource(int rsrcTypeMask, FUNC func)
{
    for (int bit = 1; bit <= (1 << 29); bit <<= 1)
    {
        if (0 == (rsrcTypeMask & bit))
        {
            continue;
        }
        nRoot* rsrcPool = this->GetResourcePool(nResource::Type(bit));
        n_assert(rsrcPool);
        // the call may unlink the resource or release others of the pool (a
        // mesh array its meshes): take the successor first and hold both, so
        // neither can go away under the walk
        nRoot* cur = rsrcPool->GetHead();
        if (cur)
        {
            cur->AddRef();
        }
        while (cur)
        {
            nRoot* next = cur->GetSucc();
            if (next)
            {
                next->AddRef();
            }
            func(static_cast<nResource*>(cur));
            cur->Release();
            cur = next;
        }
    }
}

void nResourceServer::UnloadResources(int rsrcTypeMask)
{
    this->ForEachResource(WithBundles(rsrcTypeMask), [](nResource* res) { res->Unload(); });
}

bool nResourceServer::LoadResources(int rsrcTypeMask)
{
    bool allLoaded = true;
    this->ForEachResource(WithBundles(rsrcTypeMask), [&allLoaded](nResource* res) {
        if (res->IsUnloaded() && !res->Load())
        {
            allLoaded = false;
        }
    });
    return allLoaded;
}

void nResourceServer::OnLost(int rsrcTypeMask)
{
    this->ForEachResource(rsrcTypeMask, [](nResource* res) { res->OnLost(); });
}

void nResourceServer::OnRestored(int rsrcTypeMask)
{
    this->ForEachResource(rsrcTypeMask, [](nResource* res) { res->OnRestored(); });
}

int nResourceServer::GetNumResources(nResource::Type rsrcType)
{
    nRoot* rsrcPool = this->GetResourcePool(rsrcType);
    n_assert(rsrcPool);
    int num = 0;
    for (nRoot* cur = rsrcPool->GetHead(); cur; cur = cur->GetSucc())
    {
        num++;
    }
    return num;
}

int nResourceServer::GetResourceByteSize(nResource::Type rsrcType)
{
    nRoot* rsrcPool = this->GetResourcePool(rsrcType);
    n_assert(rsrcPool);
    int size = 0;
    for (nRoot* cur = rsrcPool->GetHead(); cur; cur = cur->GetSucc())
    {
        n_assert(cur->IsA(this->resourceClass));
        size += static_cast<nResource*>(cur)->GetByteSize();
    }
    return size;
}

void nResourceServer::AddLoaderJob(nResource* res)
{
    n_assert(res);
    n_assert(!res->IsPending());
    n_assert(!res->IsLoaded());
    this->jobList.Lock();
    this->jobList.AddTail(&res->jobNode);
    this->jobList.Unlock();
    this->jobList.SignalEvent();
}

void nResourceServer::RemLoaderJob(nResource* res)
{
    n_assert(res);
    this->jobList.Lock();
    if (res->jobNode.IsLinked())
    {
        res->jobNode.Remove();
    }
    if (this->reading == res)
    {
        // the thread still works on the read: it deletes it when through
        this->reading = nullptr;
        this->droppedRead = std::move(res->read);
    }
    this->jobList.Unlock();
    // a read queued or through is no longer the thread's
    res->read.reset();
}

bool nResourceServer::IsLoaderJob(nResource* res)
{
    n_assert(res);
    this->jobList.Lock();
    const bool job = res->jobNode.IsLinked() || (this->reading == res);
    this->jobList.Unlock();
    return job;
}

int nResourceServer::Trigger()
{
    int numLoaded = 0;
    for (;;)
    {
        this->jobList.Lock();
        nNode* node = this->readList.RemHead();
        this->jobList.Unlock();
        if (nullptr == node)
        {
            break;
        }
        // on the main thread: the device objects and the state
        nResource* res = static_cast<nResource*>(node->GetPtr());
        if (res->IsUnloaded() && res->LoadResource())
        {
            numLoaded++;
        }
        res->read.reset();
    }
    return numLoaded;
}

void nResourceServer::StartLoaderThread()
{
    n_assert(nullptr == this->loaderThread);
    // normal priority; the stack of the original engine's loader
    this->loaderThread = new nThread(LoaderThreadFunc, 1, 2500000, LoaderThreadWakeup, nullptr, this);
}

void nResourceServer::StopLoaderThread()
{
    n_assert(this->loaderThread);
    delete this->loaderThread;
    this->loaderThread = nullptr;
    // nobody takes these any more: they stay Unloaded, and not pending
    this->jobList.Lock();
    for (nList* list : {static_cast<nList*>(&this->jobList), &this->readList})
    {
        while (nNode* node = list->RemHead())
        {
            static_cast<nResource*>(node->GetPtr())->read.reset();
        }
    }
    this->jobList.Unlock();
}

void nResourceServer::LoaderThreadWakeup(nThread* thread)
{
    nResourceServer* self = static_cast<nResourceServer*>(thread->LockUserData());
    thread->UnlockUserData();
    self->jobList.SignalEvent();
}

int nResourceServer::LoaderThreadFunc(nThread* thread)
{
    thread->SignalStarted();
    nResourceServer* self = static_cast<nResourceServer*>(thread->LockUserData());
    thread->UnlockUserData();
    nLockedList& jobs = self->jobList;
    for (;;)
    {
        jobs.WaitEvent();
        if (thread->StopRequested())
        {
            break;
        }
        // a stop request ends the work between two jobs, so the jobs still
        // queued stay in the list for StopLoaderThread() to drop
        while (!thread->StopRequested())
        {
            jobs.Lock();
            nNode* node = jobs.RemHead();
            if (nullptr == node)
            {
                jobs.Unlock();
                break;
            }
            nResource* res = static_cast<nResource*>(node->GetPtr());
            nResourceRead* read = res->read.get();
            self->reading = res;
            jobs.Unlock();

            // the resource itself may die meanwhile: only the read is used
            if (read)
            {
                read->Run();
            }

            jobs.Lock();
            if (self->reading == res)
            {
                self->readList.AddTail(&res->jobNode);
            }
            self->reading = nullptr;
            std::unique_ptr<nResourceRead> dropped(std::move(self->droppedRead));
            jobs.Unlock();
        }
    }
    thread->WaitForStopSignal();
    return 0;
}
