//------------------------------------------------------------------------------
//  nKernelServer: class registry, object tree and log handler.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "file/nfileserver2.h"
#include "kernel/kernelpackage.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nenv.h"
#include "kernel/npersistserver.h"
#include "kernel/nremoteserver.h"
#include "kernel/nroot.h"
#include "kernel/ntimeserver.h"
#include "kernel/nwin32wrapper.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

N_IMPLEMENT_SINGLETON(nKernelServer)

namespace
{
/// splits a path copy in place at '/', skipping empty components; answers
/// the number of components (at most maxComponents are kept)
int SplitPath(char* buf, char** components, int maxComponents)
{
    int num = 0;
    char* save = nullptr;
    // strtok_r writes terminators into buf, so callers pass a copy. "/a//b/" gives two components,
    // "a" and "b"; a path of only slashes gives zero; components past maxComponents are not
    // collected.
    for (char* tok = strtok_r(buf, "/", &save); tok && num < maxComponents; tok = strtok_r(nullptr, "/", &save))
    {
        components[num++] = tok;
    }
    return num;
}

bool IsDotName(const char* name)
{
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}
}

nKernelServer::nKernelServer() :
    fileServer(nullptr),
    persistServer(nullptr),
    timeServer(nullptr),
    remoteServer(nullptr),
    hardRefServer(nullptr),
    classList(64),
    root(nullptr),
    cwd(nullptr),
    defaultLogHandler(nullptr),
    curLogHandler(nullptr),
    varMemHighWaterSize(nullptr),
    varMemTotalSize(nullptr),
    varMemTotalCount(nullptr),
    win32Wrapper(nullptr)
{
    // The wrapper is created before the singleton is registered, and the default log handler
    // before any class registration or object creation that may report an error.
    this->win32Wrapper = new nWin32Wrapper;
    N_SINGLETON_CONSTRUCT(nKernelServer);

    this->defaultLogHandler = new nDefaultLogHandler;
    this->SetLogHandler(this->defaultLogHandler);

    // Registers the kernel classes; "nroot" and the server classes must be known before
    // CreateInstance and New below can make them.
    this->AddPackage(KernelPackage);
    this->hardRefServer = new nList;
    n_assert(this->hardRefServer);

    this->root = static_cast<nRoot*>(this->CreateInstance("nroot"));
    n_assert(this->root);
    // The root is made directly rather than through NewObject because there is no parent to add it
    // to; every absolute path starts at it.
    this->root->SetName("/");
    this->cwd = this->root;

    // The first New creates the missing "sys" and "servers" nodes as plain nroot objects; any
    // failure here stops the program.
    this->fileServer = static_cast<nFileServer2*>(this->New("nfileserver2", "/sys/servers/file2"));
    this->persistServer = static_cast<nPersistServer*>(this->New("npersistserver", "/sys/servers/persist"));
    this->remoteServer = static_cast<nRemoteServer*>(this->New("nremoteserver", "/sys/servers/remote"));
    this->timeServer = static_cast<nTimeServer*>(this->New("ntimeserver", "/sys/servers/time"));

    // The memory statistics variables live under /sys/var and are set by UpdateMemoryStats.
    this->varMemHighWaterSize = static_cast<nEnv*>(this->New("nenv", "/sys/var/mem_highwatersize"));
    this->varMemTotalSize = static_cast<nEnv*>(this->New("nenv", "/sys/var/mem_totalsize"));
    this->varMemTotalCount = static_cast<nEnv*>(this->New("nenv", "/sys/var/mem_totalcount"));
}

nKernelServer::~nKernelServer()
{
    // The recursive mutex is held through the teardown, so the locking calls made from here, such
    // as SetLogHandler, re-enter it instead of blocking.
    this->mutex.lock();
    // the last messages go to standard output and the line buffer
    this->SetLogHandler(nullptr);

    // Each server reference is released and then cleared before the root is released.
    this->timeServer->Release();
    this->timeServer = nullptr;
    this->persistServer->Release();
    this->persistServer = nullptr;
    this->fileServer->Release();
    this->fileServer = nullptr;
    this->remoteServer->Release();
    this->remoteServer = nullptr;

    this->root->Release();
    this->root = nullptr;
    this->cwd = nullptr;
    // The variable pointers are only cleared; they get no Release of their own here.
    this->varMemHighWaterSize = nullptr;
    this->varMemTotalSize = nullptr;
    this->varMemTotalCount = nullptr;

    // Classes are freed only after the servers and the root have been released, and the hard
    // reference list after them.
    this->ReleaseClasses();
    delete this->hardRefServer;
    this->hardRefServer = nullptr;

    // curLogHandler is cleared before the default handler is deleted, so any later Print or
    // Message takes the vprintf path instead of calling a deleted handler.
    this->curLogHandler = nullptr;
    delete this->defaultLogHandler;
    this->defaultLogHandler = nullptr;

    N_SINGLETON_DESTRUCT(nKernelServer);
    this->mutex.unlock();
    delete this->win32Wrapper;
    this->win32Wrapper = nullptr;

    // The cwd stack and its spare nodes are freed last; they hold plain pointers and delete
    // nothing they point at.
    nNode* node;
    while ((node = this->cwdList.RemHead()) != nullptr)
    {
        delete node;
    }
    while ((node = this->spareCwdNodes.RemHead()) != nullptr)
    {
        delete node;
    }
}

void nKernelServer::ReleaseClasses()
{
    // leaves first: a class goes once no registered class derives from it
    while (!this->classList.IsEmpty())
    {
        // Each pass frees every class whose count is zero when it is visited; next is taken first
        // because the current node is deleted.
        bool freedOne = false;
        nHashNode* node = this->classList.GetHead();
        while (node)
        {
            nHashNode* next = node->GetSucc();
            nClass* cl = static_cast<nClass*>(node);
            if (0 == cl->GetRefCount())
            {
                cl->Remove();
                delete cl;
                freedOne = true;
            }
            node = next;
        }
        // A pass that frees nothing while classes remain means no class has a count of zero, so
        // the loop could never end: the counts are logged and the program stops.
        if (!freedOne)
        {
            n_log_print("~nKernelServer(): ref_count error cleaning up class list!\n");
            n_log_print("Offending classes:\n");
            for (node = this->classList.GetHead(); node; node = node->GetSucc())
            {
                nClass* cl = static_cast<nClass*>(node);
                n_log_print("%s: refcount %d\n", cl->GetName(), cl->GetRefCount());
            }
            n_fatal_error("nKernelServer: Refcount errors occured during cleanup, check log for details!\n");
        }
    }
}


void nKernelServer::AddPackage(PackageFunc func)
{
    n_assert(func);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    func(this);
}

void nKernelServer::AddModule(const char* name, nClass::InitFunc initFunc, nClass::NewFunc newFunc)
{
    n_assert(name);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // A module registered twice keeps its first registration; the later init and new functions are
    // ignored.
    if (!this->classList.Find(name))
    {
        nClass* cl = new nClass(name, this, initFunc, newFunc);
        this->classList.AddTail(cl);
    }
}

void nKernelServer::AddClass(const char* superClassName, nClass* cl)
{
    n_assert(superClassName);
    n_assert(cl);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // The super class must already be registered, otherwise the program stops.
    nClass* superClass = this->OpenClass(superClassName);
    if (!superClass)
    {
        n_fatal_error("nKernelServer::AddClass(): Could not open super class '%s'\n", superClassName);
    }
    superClass->AddSubClass(cl);
}

nClass* nKernelServer::FindClass(const char* className)
{
    n_assert(className);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    return static_cast<nClass*>(this->classList.Find(className));
}

// Looks the name up exactly as FindClass does; an unknown name answers null.
nClass* nKernelServer::OpenClass(const char* className)
{
    n_assert(className);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    return static_cast<nClass*>(this->classList.Find(className));
}

nObject* nKernelServer::CreateInstance(const char* className)
{
    n_assert(className);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    nClass* cl = this->OpenClass(className);
    // An unknown class answers null rather than stopping the program.
    return cl ? cl->NewObject() : nullptr;
}

nRoot* nKernelServer::NewObject(const char* className, const char* path, bool dieOnError)
{
    // Takes no lock itself: New and NewNoFail take the mutex before calling it.
    n_assert(className);
    n_assert(path);
    // both failure kinds go through one printf-style reporter
    void (*report)(const char*, ...) = dieOnError ? n_fatal_error : n_log_print;

    if (strlen(path) >= N_MAXPATH)
    {
        // a cut copy would create an object at a prefix of the path
        report("nKernelServer: Path too long for new object of class '%s': '%s'\n", className, path);
        return nullptr;
    }
    char buf[N_MAXPATH];
    n_string_copy(buf, path, sizeof(buf));
    // A leading '/' starts at the root, anything else at the current working object.
    nRoot* cur = (buf[0] == '/') ? this->root : this->cwd;

    char* components[N_MAXPATH / 2];
    // Every component but the last needs at least one character and a '/', so a path shorter than
    // N_MAXPATH has at most N_MAXPATH / 2 components. "a//b" splits as "a" and "b"; "/" gives zero
    // and is reported.
    const int num = SplitPath(buf, components, N_MAXPATH / 2);
    if (0 == num)
    {
        report("nKernelServer: Empty name for new object of class '%s'!\n", className);
        return nullptr;
    }
    // Walks all but the last component, creating each missing one as a plain nroot; for "a/b/c"
    // from the cwd, "a" and "b" are found or made and "c" gets the requested class.
    for (int i = 0; i < num - 1; i++)
    {
        nRoot* next = cur->Find(components[i]);
        if (!next)
        {
            // "." and ".." are never children: an object of that name
            // could not be reached by any path
            nObject* obj = IsDotName(components[i]) ? nullptr : this->CreateInstance("nroot");
            if (!obj)
            {
                report("nKernelServer: Couldn't create object '%s' in path '%s'.\n", components[i], path);
                return nullptr;
            }
            next = static_cast<nRoot*>(obj);
            next->SetName(components[i]);
            cur->AddTail(next);
            // Initialize runs only after the object is named and attached to its parent.
            next->Initialize();
        }
        cur = next;
    }

    const char* name = components[num - 1];
    nRoot* existing = cur->Find(name);
    // An object already at the path is returned as it is, whatever its class, and nothing new is
    // created.
    if (existing)
    {
        return existing;
    }
    nObject* obj = IsDotName(name) ? nullptr : this->CreateInstance(className);
    // IsA walks the class chain, so any subclass of nroot is accepted.
    if (obj && !obj->IsA("nroot"))
    {
        // only named objects can live in the tree
        obj->Release();
        obj = nullptr;
    }
    if (!obj)
    {
        report("nKernelServer: Couldn't create object '%s' of class '%s'.\n", path, className);
        return nullptr;
    }
    nRoot* newObj = static_cast<nRoot*>(obj);
    newObj->SetName(name);
    cur->AddTail(newObj);
    newObj->Initialize();
    return newObj;
}

nRoot* nKernelServer::New(const char* className, const char* path)
{
    n_assert(className && path);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // Failures already stop the program inside NewObject; the assert only checks the result.
    nRoot* o = this->NewObject(className, path, true);
    n_assert(o);
    return o;
}

nRoot* nKernelServer::NewNoFail(const char* className, const char* path)
{
    n_assert(className && path);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // NewObject has already logged the cause; this adds a line naming the class.
    nRoot* o = this->NewObject(className, path, false);
    if (!o)
    {
        n_log_print("nKernelServer: Couldn't create object of class '%s'.\n", className);
    }
    return o;
}

nObject* nKernelServer::NewUnnamed(const char* className)
{
    n_assert(className);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // The object is not put in the tree and gets no name; a class that cannot be made stops the
    // program.
    nObject* obj = this->CreateInstance(className);
    if (!obj)
    {
        n_fatal_error("nKernelServer: Couldn't create object of class '%s'.\n", className);
    }
    return obj;
}

nRoot* nKernelServer::Lookup(const char* path)
{
    n_assert(path);
    return this->Lookup(path, strlen(path));
}

nRoot* nKernelServer::Lookup(const char* path, size_t length)
{
    n_assert(path);
    // a path that does not fit is not cut to a prefix: it finds nothing
    if (0 == length || length >= N_MAXPATH)
    {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // the components are looked up where they stand in the path
    nRoot* cur = (path[0] == '/') ? this->root : this->cwd;
    const char* ptr = path;
    const char* const end = path + length;
    // Each pass skips slashes, takes the span up to the next '/' and looks it up by length, so the
    // text is never copied: "/sys/servers" goes root, Find("sys", 3), Find("servers", 7). A
    // missing component leaves cur null and ends the walk, and "/" alone answers the root.
    while (cur)
    {
        while ((ptr < end) && ('/' == *ptr))
        {
            ptr++;
        }
        if (ptr == end)
        {
            break;
        }
        const char* stop = ptr;
        while ((stop < end) && ('/' != *stop))
        {
            stop++;
        }
        cur = cur->Find(ptr, size_t(stop - ptr));
        ptr = stop;
    }
    return cur;
}

nObject* nKernelServer::Load(const char* path)
{
    n_assert(path);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // Loading is left to the persist server; its result is answered unchanged.
    return this->persistServer->LoadObject(path, nullptr);
}

void nKernelServer::SetCwd(nRoot* obj)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // Null selects the root, so cwd is never null after this call.
    this->cwd = obj ? obj : this->root;
}

void nKernelServer::PushCwd(nRoot* obj)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // the scene's animators push and pop every frame: nodes are reused
    nNode* node = this->spareCwdNodes.RemHead();
    if (node)
    {
        node->SetPtr(this->cwd);
    }
    else
    {
        node = new nNode(this->cwd);
    }
    this->cwdList.AddHead(node);
    this->cwd = obj ? obj : this->root;
}

nRoot* nKernelServer::PopCwd()
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // Answers the cwd in effect before the pop; with an empty stack nothing changes and the
    // current cwd is answered.
    nRoot* prev = this->cwd;
    nNode* node = this->cwdList.RemHead();
    if (node)
    {
        nRoot* saved = static_cast<nRoot*>(node->GetPtr());
        // An entry cleared by ForgetCwd returns to the root.
        this->cwd = saved ? saved : this->root;
        // The node is kept for the next PushCwd instead of being freed.
        this->spareCwdNodes.AddHead(node);
    }
    return prev;
}

void nKernelServer::ForgetCwd(nRoot* obj)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // Both the current cwd and every saved entry that point at obj are dropped, so a later PopCwd
    // cannot return to it.
    if (this->cwd == obj)
    {
        this->cwd = this->root;
    }
    // a script can delete the object a running load returns to
    for (nNode* node = this->cwdList.GetHead(); node; node = node->GetSucc())
    {
        if (node->GetPtr() == obj)
        {
            node->SetPtr(nullptr);
        }
    }
}

void nKernelServer::SetLogHandler(nLogHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // The old handler is closed only if open, since Close asserts an open handler; null selects
    // the default handler, which is then opened. Passing the current handler closes and reopens
    // it.
    if (this->curLogHandler && this->curLogHandler->IsOpen())
    {
        this->curLogHandler->Close();
    }
    this->curLogHandler = handler ? handler : this->defaultLogHandler;
    this->curLogHandler->Open();
}

void nKernelServer::Print(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    va_list args;
    va_start(args, format);
    // Without a handler, as late in teardown, the text goes straight to standard output.
    if (this->curLogHandler)
    {
        this->curLogHandler->Print(format, args);
    }
    else
    {
        vprintf(format, args);
    }
    va_end(args);
}

void nKernelServer::Message(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    va_list args;
    va_start(args, format);
    if (this->curLogHandler)
    {
        this->curLogHandler->Message(format, args);
    }
    else
    {
        vprintf(format, args);
    }
    va_end(args);
}

void nKernelServer::ReplaceFileServer(const char* className)
{
    n_assert(className);
    std::lock_guard<std::recursive_mutex> lock(this->mutex);
    // The old server is released before the new one is created at the same path.
    this->fileServer->Release();
    this->fileServer = static_cast<nFileServer2*>(this->New(className, "/sys/servers/file2"));
    n_assert(this->fileServer);
}

nRoot* nKernelServer::FindKernelObject(nRoot* obj) const
{
    // Answers the first kernel-held object that is obj itself or lies below it, found by walking
    // up from each held object through its parents; for obj being /sys/servers the file server
    // matches first. A null obj answers null.
    nRoot* const own[] = {this->fileServer,          this->persistServer,   this->remoteServer,    this->timeServer,
                          this->varMemHighWaterSize, this->varMemTotalSize, this->varMemTotalCount};
    for (nRoot* kept : own)
    {
        for (nRoot* up = kept; up && obj; up = up->GetParent())
        {
            if (up == obj)
            {
                return kept;
            }
        }
    }
    return nullptr;
}

void nKernelServer::UpdateMemoryStats()
{
    // no heap statistics are collected
    this->varMemHighWaterSize->SetI(0);
    this->varMemTotalSize->SetI(0);
    this->varMemTotalCount->SetI(0);
}
