#ifndef N_RESOURCE_H
#define N_RESOURCE_H
//------------------------------------------------------------------------------
//  nResource: base of every object whose data is loaded from a file or made
//  on a device. It keeps a file name (under the object lock), a load state
//  (under its own state mutex, held only for a single read or write) and a
//  loading protocol the subclasses fill in: LoadResource() sets the state to
//  Valid (or Empty) itself, UnloadResource() sets it back to Unloaded.
//
//  A resource whose async flag is set and whose class allows it is handed
//  to the resource server's loader thread instead of loading at once: the
//  thread runs the class's read (CreateRead(), the file into memory) and the
//  server's per-frame step on the main thread then runs LoadResource(),
//  which alone creates device objects and sets the state. The resource is
//  pending from the queueing until that step.
//
//  Resources live in the pools of the resource server and are shared by
//  name. A subclass destructor unloads a loaded resource first: the base
//  destructor insists on Unloaded.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "util/nnode.h"
#include "util/nstring.h"

#include <memory>
#include <mutex>

class nFile;
class nResourceLoader;
class nResourceRead;
class nResourceServer;

class nResource : public nRoot
{
public:
    /// one bit per resource pool
    enum Type
    {
        Bundle = (1 << 0),
        Mesh = (1 << 1),
        Texture = (1 << 2),
        Shader = (1 << 3),
        Animation = (1 << 4),
        SoundResource = (1 << 5),
        SoundInstance = (1 << 6),
        Font = (1 << 7),
        Database = (1 << 8),
        Other = (1 << 9),

        InvalidResourceType = (1 << 30),
    };

    enum State
    {
        Unloaded = 0,
        Valid = 1,
        /// device data dropped with a lost device; OnRestored() rebuilds it
        Lost = 2,
        /// created with its sizes but without file content
        Empty = 3,
    };

    nResource();

    /// whether the class may load on the resource server's loader thread
    virtual bool CanLoadAsync() const;
    /// loading from a part of an open file; no class supports it
    virtual bool Load(nFile* file, int offset, int length);
    /// true at once when loaded or queued, else the class's LoadResource()
    virtual bool Load();
    /// drops a queued job, then the class's UnloadResource() when loaded
    virtual void Unload();
    /// bytes of loaded data, for statistics
    virtual int GetByteSize();
    /// the graphics device was lost
    virtual void OnLost();
    /// the graphics device was reset
    virtual void OnRestored();

    void SetFilename(const nString& name);
    /// a copy taken under the object lock
    nString GetFilename();
    /// the path of the object that fills this resource instead of a file;
    /// resolved when the resource loads
    void SetResourceLoader(const nString& path);
    nString GetResourceLoader() const;
    /// let Load() queue the resource for the loader thread
    void SetAsyncEnabled(bool b) { this->asyncEnabled = b; }
    bool GetAsyncEnabled() const { return this->asyncEnabled; }

    State GetState() const;
    void SetState(State s);
    bool IsLoaded() const { return Unloaded != this->GetState(); }
    bool IsUnloaded() const { return Unloaded == this->GetState(); }
    /// queued for the loader thread, being read there, or read and waiting
    /// for the resource server's per-frame step
    bool IsPending();
    /// tells resources apart cheaply; the first resource gets 1
    uint GetUniqueId() const { return this->uniqueId; }

protected:
    friend class nResourceServer;

    ~nResource() override;

    /// the class's own loading; sets the state itself on success
    virtual bool LoadResource();
    /// the class's own release; sets the state to Unloaded itself
    virtual void UnloadResource();
    /// on the main thread, when Load() queues the resource: the reading the
    /// loader thread does for it, with copies of what it needs; null (the
    /// base) when LoadResource() reads for itself
    virtual nResourceRead* CreateRead();
    /// in LoadResource(): what the loader thread read for the file the
    /// resource names now, once; null when nothing (usable) was read
    std::unique_ptr<nResourceRead> TakeRead();

    nAutoRef<nResourceLoader> refResourceLoader;
    nAutoRef<nResourceServer> refResourceServer;
    nString filename;

private:
    static uint uniqueIdCounter;

    bool asyncEnabled;
    /// links the resource into one of the server's job lists; user pointer
    /// = this
    nNode jobNode;
    /// the loader thread's work while the resource is pending; the server
    /// takes it over when the job is dropped during its read
    std::unique_ptr<nResourceRead> read;
    mutable std::mutex stateMutex;
    State state;
    uint uniqueId;
};

#endif
