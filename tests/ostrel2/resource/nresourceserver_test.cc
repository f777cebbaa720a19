/*
 * Tests the resource server: the order of its pools, how it derives resource names, how equal
 * names share one object, how the load state rules Load and Unload, pool-wide operations by type
 * mask, and the loader thread. nTestResource counts its loads and unloads and can be made to fail.
 * nAsyncResource opts into async loading and creates a GatedRead whose Read runs on the loader
 * thread, can block at a Gate, and records its thread and its deletion in a ReadLog owned by the
 * test. ResourceTest builds a fresh kernel server with a new resource server for each test.
 * LoaderThreadTest adds helpers that queue an async load and pump Trigger, the per-frame step that
 * then finishes the load on the main thread.
 */
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "resource/nresource.h"
#include "resource/nresourceread.h"
#include "resource/nresourceserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

//------------------------------------------------------------------------------
//  A resource that counts its loads and can be told to fail.
//------------------------------------------------------------------------------
class nTestResource : public nResource
{
public:
    // The size is 100 only while loaded, so the 200 at the end of the pool test means exactly two
    // loaded resources.
    int GetByteSize() override { return this->IsLoaded() ? 100 : 0; }
    // Lost and restored only switch the state, so a test can see which pools the server walked.
    void OnLost() override { this->SetState(Lost); }
    void OnRestored() override { this->SetState(Valid); }

    bool failLoad = false;
    int numLoads = 0;
    int numUnloads = 0;

protected:
    ~nTestResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    // Every attempt is counted, failing ones too; a failed load leaves the state untouched, so the
    // resource stays Unloaded.
    bool LoadResource() override
    {
        this->numLoads++;
        if (this->failLoad)
        {
            return false;
        }
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override
    {
        this->numUnloads++;
        this->SetState(Unloaded);
    }
};

N_IMPLEMENT_CLASS(nTestResource, "nresource")

//------------------------------------------------------------------------------
//  A resource the loader thread may load; its load can be held at a gate.
//------------------------------------------------------------------------------
class Gate
{
public:
    // Setting the flag under the mutex and waking all waiters releases every Pass, both current
    // and later ones.
    void Open()
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        this->open = true;
        this->cond.notify_all();
    }
    // Counts the arrival and notifies so WaitEntered can see it, then blocks until Open; the
    // predicate guards against spurious wakeups and lets Pass through at once if the gate is
    // already open.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(this->mutex);
        this->entered++;
        this->cond.notify_all();
        this->cond.wait(lock, [this] { return this->open; });
    }
    /// true once n loads reached the gate (gives up after 10 s)
    bool WaitEntered(int n)
    {
        std::unique_lock<std::mutex> lock(this->mutex);
        // wait_for with a predicate answers the predicate's value, so the result is false if fewer
        // than n loads arrived within the 10 s.
        return this->cond.wait_for(lock, std::chrono::seconds(10), [&] { return this->entered >= n; });
    }

private:
    std::mutex mutex;
    std::condition_variable cond;
    bool open = false;
    int entered = 0;
};

/// what the reads of nAsyncResource did, kept by the test: a read may
/// outlive its resource
struct ReadLog
{
    // The mutex guards both fields, because the read writes them on the loader thread while the
    // test reads them on the main thread.
    std::mutex mutex;
    std::thread::id readThread;
    int numDeleted = 0;
};

class GatedRead : public nResourceRead
{
public:
    GatedRead(const nString& name, Gate* gate, ReadLog* log) : nResourceRead(name), gate(gate), log(log) {}
    ~GatedRead() override
    {
        // The log must outlive the read; the fixture owns it, so a read deleted after its resource
        // still has somewhere to count.
        std::lock_guard<std::mutex> lock(this->log->mutex);
        this->log->numDeleted++;
    }

protected:
    bool Read() override
    {
        {
            std::lock_guard<std::mutex> lock(this->log->mutex);
            // The thread is recorded before waiting at the gate, so the test can compare it with
            // the main thread while the read is still blocked.
            this->log->readThread = std::this_thread::get_id();
        }
        // A null gate lets the read finish at once.
        if (this->gate)
        {
            this->gate->Pass();
        }
        return true;
    }

private:
    Gate* gate;
    ReadLog* log;
};

class nAsyncResource : public nResource
{
public:
    // Returning true is what lets Load queue a read job instead of loading at once when async
    // loading is enabled.
    bool CanLoadAsync() const override { return true; }

    Gate* gate = nullptr;
    ReadLog* log = nullptr;
    std::thread::id loadThread;
    bool usedRead = false;

protected:
    ~nAsyncResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    nResourceRead* CreateRead() override { return new GatedRead(this->GetFilename(), this->gate, this->log); }
    bool LoadResource() override
    {
        this->loadThread = std::this_thread::get_id();
        // Records whether the finished read reached the load; the test expects it to, together
        // with the main thread as loadThread.
        this->usedRead = this->TakeRead() != nullptr;
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }
};

N_IMPLEMENT_CLASS(nAsyncResource, "nresource")

namespace
{
void ResourceTestPackage(nKernelServer* ks)
{
    // Ostrel2Package comes first so that the nresourceserver class exists before the test classes
    // are added.
    Ostrel2Package(ks);
    N_ADD_MODULE(ks, "ntestresource", nTestResource);
    N_ADD_MODULE(ks, "nasyncresource", nAsyncResource);
}

class ResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(ResourceTestPackage);
        // Creating the server also builds its pools under /sys/share/rsrc, which the first test
        // walks.
        this->server = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
    }
    // Deleting the kernel server ends every object of the test, so each test gets its own server
    // and its own unique-name counter.
    void TearDown() override { delete this->ks; }

    nTestResource* New(const char* name, nResource::Type type)
    {
        return static_cast<nTestResource*>(this->server->NewResource("ntestresource", name, type));
    }

    nKernelServer* ks = nullptr;
    nResourceServer* server = nullptr;
};
}

TEST_F(ResourceTest, PoolsAreMadeInOrder)
{
    nRoot* rsrc = ks->Lookup("/sys/share/rsrc");
    ASSERT_NE(nullptr, rsrc);
    std::string names;
    for (nRoot* pool = rsrc->GetHead(); pool; pool = pool->GetSucc())
    {
        names += std::string(names.empty() ? "" : " ") + pool->GetName();
    }
    EXPECT_EQ("mesh tex shd anim sndrsrc sndinst font bundle db other", names);
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/db"), server->GetResourcePool(nResource::Database));
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/bundle"), server->GetResourcePool(nResource::Bundle));
    // An out-of-range type, the invalid type and a second server instance each stop with a fatal
    // error.
    EXPECT_OSTREL_FATAL(server->GetResourcePool(nResource::Type(1024)), "expression: false");
    EXPECT_OSTREL_FATAL(server->NewResource("ntestresource", "x", nResource::InvalidResourceType),
                        "expression: nResource::InvalidResourceType != rsrcType");
    EXPECT_OSTREL_FATAL(ks->New("nresourceserver", "/sys/servers/resource2"), "expression: 0 == Singleton");
}

TEST_F(ResourceTest, ResourceNamesComeFromFileNames)
{
    const std::string longName(72, 'a');
    // name200 is 72 x, 72 a and 56 b, 200 characters in all; the expected name keeps only its last
    // 128 characters (200 - 72).
    const std::string name200 = std::string(72, 'x') + longName + std::string(56, 'b');
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"tex:foo/bar.dds", "tex_foo_bar_dds"},
        {"a\\b*c?d\"e<f>g|h.i", "a_b_c_d_e_f_g_h_i"},
        {"world", "world"},
        {name200, name200.substr(72)},
        {"", "unique0"},
        {"", "unique1"},
    };
    // The cases run in order: the two empty names receive unique0 and then unique1 from the
    // server's counter.
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.out.c_str(), server->MakeResourceName(c.in.c_str()).Get()) << c.in;
    }
}

TEST_F(ResourceTest, EqualNamesShareOneResource)
{
    nTestResource* a = this->New("tex:foo/bar.dds", nResource::Texture);
    nTestResource* b = this->New("tex:foo/bar.dds", nResource::Texture);
    EXPECT_EQ(a, b);
    // The second NewResource returns the existing object and adds a reference, giving a count of
    // 2; FindResource adds none.
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/tex/tex_foo_bar_dds"), a);
    EXPECT_EQ(a, server->FindResource("tex:foo/bar.dds", nResource::Texture));
    EXPECT_EQ(nullptr, server->FindResource("tex:foo/bar.dds", nResource::Mesh));
    EXPECT_EQ(2, a->GetRefCount());

    // the same name in another pool and empty names are separate objects
    nTestResource* mesh = this->New("tex:foo/bar.dds", nResource::Mesh);
    EXPECT_NE(a, mesh);
    nTestResource* u0 = this->New("", nResource::Other);
    nTestResource* u1 = this->New("", nResource::Other);
    EXPECT_STREQ("unique0", u0->GetName());
    EXPECT_STREQ("unique1", u1->GetName());
    // Unique ids grow in the order the resources are created.
    EXPECT_LT(a->GetUniqueId(), mesh->GetUniqueId());
    EXPECT_EQ(2, server->GetNumResources(nResource::Other));

    // Only after both references are gone does the name disappear from its pool.
    a->Release();
    b->Release();
    EXPECT_EQ(nullptr, server->FindResource("tex:foo/bar.dds", nResource::Texture));
    EXPECT_EQ(0, server->GetNumResources(nResource::Texture));
}

TEST_F(ResourceTest, LoadAndUnloadFollowTheState)
{
    nTestResource* res = this->New("r", nResource::Other);
    res->SetFilename("data:r.bin");
    EXPECT_STREQ("data:r.bin", res->GetFilename().Get());
    EXPECT_TRUE(res->IsUnloaded());
    EXPECT_TRUE(res->Load());
    EXPECT_TRUE(res->IsLoaded());
    // a loaded, lost or empty resource does not load again
    for (nResource::State s : {nResource::Valid, nResource::Lost, nResource::Empty})
    {
        res->SetState(s);
        // In the Valid, Lost and Empty states, Load answers true without calling LoadResource and
        // keeps the state, so numLoads stays 1.
        EXPECT_TRUE(res->Load());
        EXPECT_EQ(s, res->GetState());
    }
    EXPECT_EQ(1, res->numLoads);
    res->Unload();
    // The second Unload finds the resource already unloaded and does not call UnloadResource
    // again.
    res->Unload();
    EXPECT_EQ(1, res->numUnloads);
    EXPECT_FALSE(res->CanLoadAsync());
    EXPECT_OSTREL_FATAL(res->Load(nullptr, 0, 0), "nResource::Load\\(file, offset, length\\) not implemented yet!");

    res->failLoad = true;
    EXPECT_FALSE(res->Load());
    EXPECT_TRUE(res->IsUnloaded());
    res->Release();
}

TEST_F(ResourceTest, PoolOperationsWalkTheMaskedPools)
{
    nTestResource* tex = this->New("t", nResource::Texture);
    nTestResource* bundle = this->New("b", nResource::Bundle);
    nTestResource* font = this->New("f", nResource::Font);
    nTestResource* broken = this->New("x", nResource::Font);
    broken->failLoad = true;
    for (nTestResource* r : {tex, bundle, font})
    {
        r->Load();
    }

    // bundles go with textures when unloading and loading, not when lost
    server->OnLost(nResource::Texture);
    EXPECT_EQ(nResource::Lost, tex->GetState());
    EXPECT_EQ(nResource::Valid, bundle->GetState());
    server->OnRestored(nResource::Texture);
    EXPECT_EQ(nResource::Valid, tex->GetState());
    server->UnloadResources(nResource::Texture);
    EXPECT_TRUE(tex->IsUnloaded());
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_TRUE(server->LoadResources(nResource::Texture));
    EXPECT_TRUE(bundle->IsLoaded());

    // every Unloaded resource is tried; loaded ones are left alone
    EXPECT_FALSE(server->LoadResources(nResource::Font | nResource::Texture));
    EXPECT_EQ(1, broken->numLoads);
    EXPECT_EQ(1, font->numLoads);
    // font and bundle are loaded at 100 each; the broken font is unloaded and counts 0.
    EXPECT_EQ(200, server->GetResourceByteSize(nResource::Font) + server->GetResourceByteSize(nResource::Bundle));

    // the server's end unloads everything but leaves the pools
    server->Release();
    EXPECT_TRUE(font->IsUnloaded());
    EXPECT_TRUE(tex->IsUnloaded());
    EXPECT_EQ(font, ks->Lookup("/sys/share/rsrc/font/f"));
    for (nTestResource* r : {tex, bundle, font, broken})
    {
        r->Release();
    }
}

namespace
{
class LoaderThreadTest : public ResourceTest
{
protected:
    nAsyncResource* Queued(const char* name, Gate* gate)
    {
        nAsyncResource* res =
            static_cast<nAsyncResource*>(this->server->NewResource("nasyncresource", name, nResource::Other));
        res->gate = gate;
        res->log = &this->log;
        res->SetAsyncEnabled(true);
        // Load answers true while it has only queued the read.
        EXPECT_TRUE(res->Load());
        return res;
    }
    /// runs the per-frame step until the resource is loaded (10 s at most)
    bool FrameUntilLoaded(nResource* res)
    {
        // At most 10000 rounds of Trigger with a 1 ms sleep, about 10 s.
        for (int i = 0; i < 10000 && !res->IsLoaded(); i++)
        {
            this->server->Trigger();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return res->IsLoaded();
    }
    int NumDeleted()
    {
        std::lock_guard<std::mutex> lock(this->log.mutex);
        return this->log.numDeleted;
    }

    ReadLog log;
};
}

TEST_F(LoaderThreadTest, TheLoaderThreadReadsAndTheFrameStepLoads)
{
    Gate gate;
    nAsyncResource* res = this->Queued("a", &gate);
    ASSERT_TRUE(gate.WaitEntered(1));
    EXPECT_TRUE(res->IsUnloaded());
    EXPECT_TRUE(res->IsPending()) << "pending while it is read";
    // The read is still held at the gate, so the frame step has nothing to finish and answers 0.
    EXPECT_EQ(0, server->Trigger()) << "nothing read yet";
    EXPECT_TRUE(res->Load()) << "queued once";
    gate.Open();
    ASSERT_TRUE(this->FrameUntilLoaded(res));
    EXPECT_EQ(nResource::Valid, res->GetState());
    EXPECT_FALSE(res->IsPending());
    // the device objects and the state belong to the main thread
    EXPECT_EQ(std::this_thread::get_id(), res->loadThread);
    EXPECT_NE(std::this_thread::get_id(), this->log.readThread);
    EXPECT_TRUE(res->usedRead);
    EXPECT_EQ(1, this->NumDeleted());

    // a class that cannot load on the thread loads at once, async or not
    nTestResource* sync = this->New("s", nResource::Other);
    sync->SetAsyncEnabled(true);
    EXPECT_TRUE(sync->Load());
    EXPECT_TRUE(sync->IsLoaded());
    res->Release();
    sync->Release();
}

TEST_F(LoaderThreadTest, DroppingAJobNeverWaitsForTheLoaderThread)
{
    Gate gate;
    nAsyncResource* reading = this->Queued("reading", &gate);
    ASSERT_TRUE(gate.WaitEntered(1));
    nAsyncResource* queued = this->Queued("queued", nullptr);

    // the last release of a resource whose read runs, and of one still
    // queued: neither waits for the read
    std::mutex mutex;
    std::condition_variable cond;
    bool released = false;
    // Releasing on another thread lets the main thread time out instead of hanging if a release
    // blocks on the read; the gate is opened afterwards, so the join returns in either case.
    std::thread releaser([&] {
        reading->Release();
        queued->Release();
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        cond.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(cond.wait_for(lock, std::chrono::seconds(5), [&] { return released; }))
            << "the release waited for the loader thread";
    }
    // Only the queued read is gone here; the running read is still held at the gate.
    EXPECT_EQ(1, this->NumDeleted()) << "the queued read went with its resource";
    gate.Open();
    releaser.join();
    EXPECT_EQ(nullptr, ks->Lookup("/sys/share/rsrc/other/reading"));

    // the thread deletes the dropped read and goes on with the next job
    nAsyncResource* next = this->Queued("next", nullptr);
    ASSERT_TRUE(this->FrameUntilLoaded(next));
    // The three deleted reads are those of queued, reading and next.
    EXPECT_EQ(3, this->NumDeleted());

    // a job unloaded after its read is not loaded by the frame step
    nAsyncResource* dropped = this->Queued("dropped", nullptr);
    for (int i = 0; i < 10000 && this->NumDeleted() < 3; i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After Unload the resource is no longer pending, so the next Trigger finishes nothing and it
    // stays unloaded.
    dropped->Unload();
    EXPECT_FALSE(dropped->IsPending());
    EXPECT_EQ(0, server->Trigger());
    EXPECT_TRUE(dropped->IsUnloaded());
    next->Release();
    dropped->Release();
}

TEST_F(LoaderThreadTest, StoppingLeavesQueuedJobsUnloaded)
{
    Gate gate;
    nAsyncResource* busy = this->Queued("busy", &gate);
    ASSERT_TRUE(gate.WaitEntered(1));
    // These three wait in the queue behind busy, whose read is held at the gate.
    nAsyncResource* queued[] = {this->Queued("b", nullptr), this->Queued("c", nullptr), this->Queued("d", nullptr)};
    for (nAsyncResource* r : queued)
    {
        EXPECT_TRUE(r->IsPending());
        EXPECT_TRUE(r->Load()) << "queued once";
    }
    // unloading a queued resource drops its job
    queued[2]->Unload();
    EXPECT_FALSE(queued[2]->IsPending());

    // the stop request arrives while the thread is busy; the read in
    // progress ends, the rest is never taken, and nothing is loaded
    std::thread stopper([this] { this->server->StopLoaderThread(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    gate.Open();
    stopper.join();
    EXPECT_FALSE(server->IsLoaderThreadRunning());
    EXPECT_EQ(0, server->Trigger());
    for (nAsyncResource* r : {busy, queued[0], queued[1], queued[2]})
    {
        EXPECT_TRUE(r->IsUnloaded());
        EXPECT_FALSE(r->IsPending());
    }

    // a new thread takes new jobs
    server->StartLoaderThread();
    queued[0]->Load();
    ASSERT_TRUE(this->FrameUntilLoaded(queued[0]));
    queued[0]->Unload();
    for (nAsyncResource* r : {busy, queued[0], queued[1], queued[2]})
    {
        r->Release();
    }
}
