/*
 * Exercises the kernel server: what its constructor builds, path lookup and object creation, nRoot
 * child lists with their name index, reference counting and locking on release, the working-object
 * stack, and shutdown checks. Most tests use the KernelTest fixture; the KernelShutdown tests
 * build and delete kernels themselves because construction and destruction are what they check.
 * nCountingNode counts Initialize calls through a global, so a test can tell whether New built an
 * object or answered an existing one. nStuck registers itself twice to leave a class referenced
 * when the kernel shuts down.
 */
#include "kerneltest.h"

#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "kernel/npersistserver.h"
#include "kernel/nremoteserver.h"
#include "kernel/ntimeserver.h"
#include "support/testenv.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// counts Initialize() calls to show the kernel runs it once per object
int g_initCount = 0;

class nCountingNode : public nRoot
{
public:
    void Initialize() override { g_initCount++; }
};
}

N_IMPLEMENT_CLASS(nCountingNode, "nroot")

namespace
{
void CountingPackage(nKernelServer* ks)
{
    // Registers nCountingNode under the class name the tests pass to New.
    N_ADD_MODULE(ks, "ncountingnode", nCountingNode);
}

// Gives the class name, or "null" for a missing object, so a failed lookup shows up as a readable
// mismatch and not as a crash.
std::string ClassOf(nRoot* obj)
{
    return obj ? obj->GetClass()->GetName() : "null";
}
}

TEST_F(KernelTest, ConstructionBuildsServersAndVariables)
{
    // The constructor makes the root the working object and builds the servers under /sys/servers
    // and the memory variables under /sys/var.
    EXPECT_STREQ("/", ks->GetRoot()->GetName());
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
    EXPECT_EQ(ks->GetFileServer(), ks->Lookup("/sys/servers/file2"));
    EXPECT_EQ(ks->GetPersistServer(), ks->Lookup("/sys/servers/persist"));
    EXPECT_EQ(ks->GetRemoteServer(), ks->Lookup("/sys/servers/remote"));
    EXPECT_EQ(ks->GetTimeServer(), ks->Lookup("/sys/servers/time"));
    EXPECT_EQ("nfileserver2", ClassOf(ks->Lookup("/sys/servers/file2")));
    EXPECT_EQ("nroot", ClassOf(ks->Lookup("/sys/servers")));
    for (const char* var : {"/sys/var/mem_highwatersize", "/sys/var/mem_totalsize", "/sys/var/mem_totalcount"})
    {
        EXPECT_EQ("nenv", ClassOf(ks->Lookup(var))) << var;
    }
    // UpdateMemoryStats fills the nenv variables, and on a fresh kernel the total size reads 0.
    ks->UpdateMemoryStats();
    EXPECT_EQ(0, static_cast<nEnv*>(ks->Lookup("/sys/var/mem_totalsize"))->GetI());

    // the kernel package, in registration order
    std::string names;
    for (nHashNode* n = ks->GetClassList().GetHead(); n; n = n->GetSucc())
    {
        names += std::string(n->GetName()) + " ";
    }
    EXPECT_EQ("nobject nroot nenv nfilenode nfileserver2 npersistserver nremoteserver nscriptserver nsignalserver "
              "ntimeserver ",
              names);
}

TEST_F(KernelTest, LookupResolvesPaths)
{
    nRoot* servers = ks->Lookup("/sys/servers");
    ASSERT_NE(nullptr, servers);
    EXPECT_EQ(nullptr, ks->Lookup(""));
    EXPECT_EQ(ks->GetRoot(), ks->Lookup("/"));
    // Repeated and trailing slashes and '.' parts are skipped and '..' steps to the parent, so all
    // three spellings reach /sys/servers.
    EXPECT_EQ(servers, ks->Lookup("/sys//servers/"));
    EXPECT_EQ(servers, ks->Lookup("//sys/./servers//"));
    EXPECT_EQ(servers, ks->Lookup("/sys/var/../servers"));
    EXPECT_EQ(nullptr, ks->Lookup("/sys/nothing"));
    EXPECT_EQ(nullptr, ks->Lookup("..")) << "the root has no parent";

    // relative paths start at the working object
    ks->SetCwd(ks->Lookup("/sys"));
    EXPECT_EQ(servers, ks->Lookup("servers"));
    EXPECT_EQ(ks->GetRoot(), ks->Lookup(".."));
    // A null working object falls back to the root.
    ks->SetCwd(nullptr);
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
}

TEST_F(KernelTest, LongPathsNeverResolveAPrefix)
{
    // 511 characters fit the 512-byte copy, 512 do not
    std::string fits = "/a/" + std::string(508, 'y');
    ASSERT_EQ(511u, fits.size());
    // NewNoFail also creates the missing parent /a as a plain nroot.
    EXPECT_NE(nullptr, ks->NewNoFail("nroot", fits.c_str()));
    EXPECT_NE(nullptr, ks->Lookup(fits.c_str()));

    // the cut copy of this path would name the object above
    std::string tooLong = fits + "z";
    EXPECT_EQ(nullptr, ks->Lookup(tooLong.c_str()));
    testing::internal::CaptureStdout();
    // NewNoFail prints the reason and a generic failure line and then answers null, while New with
    // the same path is fatal.
    EXPECT_EQ(nullptr, ks->NewNoFail("nroot", tooLong.c_str()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("nKernelServer: Path too long for new object of class 'nroot'"));
    EXPECT_NE(std::string::npos, out.find("nKernelServer: Couldn't create object of class 'nroot'.\n"));
    EXPECT_OSTREL_FATAL(ks->New("nroot", tooLong.c_str()), "Path too long for new object of class 'nroot'");
}

TEST_F(KernelTest, NewCreatesMissingParentsOnce)
{
    ks->AddPackage(CountingPackage);
    // Reset after AddPackage, so only the Initialize calls made by the New calls below are
    // counted.
    g_initCount = 0;
    // The missing /a and /a/b are created as plain nroot objects on the way to c.
    nRoot* c = ks->New("nenv", "/a/b/c");
    ASSERT_NE(nullptr, c);
    EXPECT_EQ("nroot", ClassOf(ks->Lookup("/a")));
    EXPECT_EQ("nroot", ClassOf(ks->Lookup("/a/b")));
    EXPECT_EQ("nenv", ClassOf(c));
    EXPECT_EQ(1, c->GetRefCount()) << "the creator owns the only reference";
    EXPECT_EQ(ks->Lookup("/a/b"), c->GetParent());

    nRoot* counted = ks->New("ncountingnode", "/a/b/counted");
    EXPECT_EQ(1, g_initCount);
    // A second New on an existing path answers that object without another Initialize and without
    // checking its class.
    EXPECT_EQ(counted, ks->New("ncountingnode", "/a/b/counted"));
    EXPECT_EQ(1, g_initCount) << "an existing object is not initialised again";
    EXPECT_EQ(c, ks->New("ncountingnode", "/a/b/c")) << "the existing object wins whatever its class";
    EXPECT_EQ(1, g_initCount);

    // relative to the working object
    ks->SetCwd(ks->Lookup("/a"));
    // With /a as the working object, "b/c" names the nenv created above and "d" lands at /a/d.
    EXPECT_EQ(c, ks->New("nenv", "b/c"));
    nRoot* d = ks->New("nroot", "d");
    EXPECT_EQ(d, ks->Lookup("/a/d"));
}

TEST_F(KernelTest, NewRefusesBadInput)
{
    struct Case
    {
        const char* className;
        const char* path;
        const char* message;
    };
    // Each failing NewNoFail prints its own reason first, and the loop below appends the generic
    // line that names the class.
    const Case cases[] = {
        {"nroot", "", "nKernelServer: Empty name for new object of class 'nroot'!\n"},
        {"nroot", "///", "nKernelServer: Empty name for new object of class 'nroot'!\n"},
        {"nnosuchclass", "/x/y", "nKernelServer: Couldn't create object '/x/y' of class 'nnosuchclass'.\n"},
        {"nobject", "/x/z", "nKernelServer: Couldn't create object '/x/z' of class 'nobject'.\n"},
        {"nroot", "/../x", "nKernelServer: Couldn't create object '..' in path '/../x'.\n"},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, ks->NewNoFail(c.className, c.path)) << c.path;
        std::string out = testing::internal::GetCapturedStdout();
        std::string expected = std::string(c.message) + "nKernelServer: Couldn't create object of class '" +
                               c.className + "'.\n";
        EXPECT_EQ(expected, out) << c.path;
    }
    // The failed nobject case leaves no object at its path.
    EXPECT_EQ(nullptr, ks->Lookup("/x/z"));
    EXPECT_OSTREL_FATAL(ks->New("nroot", ""), "nKernelServer: Empty name for new object of class 'nroot'!");
    EXPECT_OSTREL_FATAL(ks->New("nnosuchclass", "/q"), "Couldn't create object '/q' of class 'nnosuchclass'");
    EXPECT_OSTREL_FATAL(ks->NewUnnamed("nnosuchclass"),
                        "nKernelServer: Couldn't create object of class 'nnosuchclass'.");
    // CreateInstance reports an unknown class by answering null, without the fatal error of
    // NewUnnamed.
    EXPECT_EQ(nullptr, ks->CreateInstance("nnosuchclass"));
}

TEST_F(KernelTest, FullAndRelativePaths)
{
    nRoot* c = ks->New("nroot", "/a/b/c");
    nRoot* e = ks->New("nroot", "/a/d/e");
    nRoot* a = ks->Lookup("/a");
    nRoot* b = ks->Lookup("/a/b");
    EXPECT_STREQ("/", ks->GetRoot()->GetFullName().Get());
    EXPECT_STREQ("/a", a->GetFullName().Get());
    EXPECT_STREQ("/sys/servers/time", ks->GetTimeServer()->GetFullName().Get());

    struct Case
    {
        nRoot* from;
        nRoot* to;
        const char* rel;
    };
    // The relative path climbs with one '..' per level to the common ancestor and then goes down;
    // from c=/a/b/c to e=/a/d/e it climbs to /a with "../.." and adds "d/e".
    const Case cases[] = {
        {c, e, "../../d/e"}, {c, a, "../.."}, {c, c, "."},       {c, b, ".."},
        {a, b, "b"},         {a, c, "b/c"},   {e, ks->GetRoot(), "../../.."},
    };
    for (const Case& rc : cases)
    {
        nString rel = rc.from->GetRelPath(rc.to);
        EXPECT_STREQ(rc.rel, rel.Get()) << rc.from->GetFullName().Get() << " -> " << rc.to->GetFullName().Get();
        // Each answer must also resolve back to the target when the source is the working object.
        ks->SetCwd(rc.from);
        EXPECT_EQ(rc.to, ks->Lookup(rel.Get())) << rc.rel;
    }
}

TEST_F(KernelTest, SortOrdersChildrenByBytes)
{
    nRoot* parent = ks->New("nroot", "/p");
    for (const char* name : {"b", "B", "a", "ab", "A"})
    {
        ks->New("nroot", (std::string("/p/") + name).c_str());
    }
    // Sort compares names byte by byte, so capitals come before lower-case letters and "a" before
    // "ab".
    parent->Sort();
    std::string order;
    for (nRoot* child = parent->GetHead(); child; child = child->GetSucc())
    {
        order += std::string(child->GetName()) + " ";
    }
    EXPECT_EQ("A B a ab b ", order);
    // Head and tail links must agree with the new order at both ends.
    EXPECT_STREQ("b", parent->GetTail()->GetName());
    EXPECT_EQ(nullptr, parent->GetTail()->GetSucc());
    EXPECT_EQ(nullptr, parent->GetHead()->GetPred());
}

namespace
{
/// the first child of that name in list order, as a plain walk finds it
nRoot* WalkFind(nRoot* parent, const std::string& name)
{
    for (nRoot* child = parent->GetHead(); child; child = child->GetSucc())
    {
        if (name == child->GetName())
        {
            return child;
        }
    }
    return nullptr;
}

// Builds an unnamed nroot, names it and links it at either end without going through New, which
// would answer the existing child, so one parent can hold two children of the same name.
nRoot* NewChild(nKernelServer* ks, nRoot* parent, const char* name, bool atHead)
{
    nRoot* obj = static_cast<nRoot*>(ks->NewUnnamed("nroot"));
    obj->SetName(name);
    if (atHead)
    {
        parent->AddHead(obj);
    }
    else
    {
        parent->AddTail(obj);
    }
    return obj;
}
}

// many children are found by name through an index: every change of the
// child list or of a name must leave lookups as a walk of the list finds them
TEST_F(KernelTest, LookupsAmongManySiblingsFollowEveryChange)
{
    nRoot* parent = ks->New("nroot", "/many");
    for (int i = 0; i < 100; i++)
    {
        ks->New("nroot", ("/many/n" + std::to_string(i)).c_str());
    }
    // Names that exist from the start, names that appear or vanish in later steps, and names such
    // as "n100" and "x" that never exist.
    std::vector<std::string> names = {"n0", "n31", "n32", "n99", "n100", "dup", "renamed", "n5", "x"};
    // After each step, Find and Lookup must both agree with a linear walk for every name in the
    // list, misses included.
    auto expectAsWalk = [&](const char* step) {
        for (const std::string& name : names)
        {
            EXPECT_EQ(WalkFind(parent, name), parent->Find(name.c_str())) << step << ": " << name;
            EXPECT_EQ(WalkFind(parent, name), ks->Lookup(("/many/" + name).c_str())) << step << ": " << name;
        }
    };
    expectAsWalk("built");
    EXPECT_STREQ("n99", parent->GetTail()->GetName()) << "the list keeps creation order";

    // a shared name: the first in list order wins, wherever it was added
    nRoot* dupTail = NewChild(ks, parent, "dup", false);
    // Added at the head after dupTail, so it comes first in list order.
    nRoot* dupHead = NewChild(ks, parent, "dup", true);
    EXPECT_EQ(dupHead, parent->Find("dup"));
    expectAsWalk("shared name");
    dupHead->Release();
    EXPECT_EQ(dupTail, parent->Find("dup"));
    NewChild(ks, parent, "dup", false);
    // A third "dup" is added before the tail one goes, so the index must move to the newest child
    // and not drop the name.
    dupTail->Release();
    expectAsWalk("shared name removed");

    // renaming moves the child to its new name
    nRoot* n5 = parent->Find("n5");
    n5->SetName("renamed");
    EXPECT_EQ(n5, parent->Find("renamed"));
    EXPECT_EQ(nullptr, parent->Find("n5"));
    // n31 was created before n32, so after the rename the former n31 is the first "n32" in list
    // order and must be the one found.
    parent->Find("n31")->SetName("n32");
    expectAsWalk("renamed");

    // removal, and sorting, which changes only the order
    parent->Find("n99")->Release();
    // After the sort the index must answer by the new order, with the two "n32" children included.
    parent->Sort();
    expectAsWalk("sorted");
    // Releases the head until the list is empty, after which every name must miss.
    while (parent->GetHead())
    {
        parent->GetHead()->Release();
    }
    expectAsWalk("emptied");
}

TEST_F(KernelTest, ReleasingAParentDestroysItsChildren)
{
    nRoot* parent = ks->New("nroot", "/p");
    nRoot* child = ks->New("nroot", "/p/c");
    ks->New("nroot", "/p/c/g");
    // Two extra references on the child; the parent's Release still answers true and removes /p
    // from the tree.
    child->AddRef();
    child->AddRef();
    // The working object lies below the parent about to be released.
    ks->SetCwd(ks->Lookup("/p/c/g"));
    EXPECT_TRUE(parent->Release());
    EXPECT_EQ(nullptr, ks->Lookup("/p"));
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd()) << "destroying the working object makes the root current";
}

TEST_F(KernelTest, ReleaseWaitsForTheObjectLock)
{
    nRoot* obj = ks->New("nroot", "/locked");
    std::atomic<bool> locked{false};
    std::atomic<bool> unlock{false};
    std::atomic<bool> destroyed{false};
    // The worker holds the lock until told to let go, and the main thread waits until the lock is
    // held, so Release starts only while the object is locked.
    std::thread worker([&] {
        obj->Lock();
        locked = true;
        while (!unlock)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        obj->Unlock();
    });
    while (!locked)
    {
        std::this_thread::yield();
    }
    std::thread releaser([&] {
        obj->Release();
        destroyed = true;
    });
    // For these 50 ms Release must still be waiting on the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed) << "an object locked elsewhere is not torn down under its user";
    // Unlocking lets the waiting Release finish and destroy the object.
    unlock = true;
    worker.join();
    releaser.join();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(nullptr, ks->Lookup("/locked"));
}

TEST_F(KernelTest, CwdStack)
{
    nRoot* sys = ks->Lookup("/sys");
    nRoot* var = ks->Lookup("/sys/var");
    // PushCwd saves the current object and makes its argument current, with null making the root
    // current.
    ks->PushCwd(sys);
    EXPECT_EQ(sys, ks->GetCwd());
    ks->PushCwd(nullptr);
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
    ks->SetCwd(var);
    EXPECT_EQ(var, ks->PopCwd()) << "PopCwd answers the object current before it";
    EXPECT_EQ(sys, ks->GetCwd());
    EXPECT_EQ(sys, ks->PopCwd());
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());

    // pushes after pops keep what is current then, not what was before
    ks->PushCwd(sys);
    ks->PushCwd(var);
    ks->PopCwd();
    ks->PopCwd();
    // Each push saves what is current at that moment: pushing var then sys saves root then var, so
    // one pop gives var and the next gives the root.
    ks->PushCwd(var);
    ks->PushCwd(sys);
    ks->PopCwd();
    EXPECT_EQ(var, ks->GetCwd());
    ks->PopCwd();
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
}

TEST_F(KernelTest, ReplaceFileServer)
{
    nFileServer2* before = ks->GetFileServer();
    // Swaps the file server by class name, and /sys/servers/file2 must then name the current one.
    ks->ReplaceFileServer("nfileserver2");
    EXPECT_NE(nullptr, ks->GetFileServer());
    EXPECT_EQ(ks->GetFileServer(), ks->Lookup("/sys/servers/file2"));
    (void)before;
}

namespace
{
// a class whose init function registers it with its super class twice, so
// the super class keeps a count after every subclass is gone
class nStuck : public nRoot
{
};

bool n_init_nStuck(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nStuck");
    cl->SetInstanceSize(int(sizeof(nStuck)));
    // The second AddClass adds another reference to nroot and the classes above it.
    ks->AddClass("nroot", cl);
    ks->AddClass("nroot", cl);
    return true;
}

nObject* n_new_nStuck()
{
    return new nStuck;
}
}

TEST(KernelShutdown, ClassStillReferencedIsFatal)
{
    // The kernel is created and deleted inside the checked statement, so deleting it reports the
    // leftover counts of nobject and nroot and then fails fatally.
    EXPECT_OSTREL_FATAL(
        {
            nKernelServer* ks = new nKernelServer;
            ks->AddModule("nstuck", n_init_nStuck, n_new_nStuck);
            delete ks;
        },
        "~nKernelServer\\(\\): ref_count error cleaning up class list!\nOffending classes:\nnobject: refcount "
        "1\nnroot: refcount 1\nnKernelServer: Refcount errors occured during cleanup, check log for details!\n");
}

TEST(KernelShutdown, CleanShutdownLeavesNoKernel)
{
    nKernelServer* ks = new nKernelServer;
    ks->New("nenv", "/some/where");
    delete ks;
    // Deleting the kernel clears the singleton, so InstanceOrNull answers null.
    EXPECT_EQ(nullptr, nKernelServer::InstanceOrNull());
    // a new kernel starts from scratch
    ks = new nKernelServer;
    EXPECT_EQ(nullptr, ks->Lookup("/some"));
    delete ks;
}

TEST(KernelShutdown, SecondKernelIsFatal)
{
    nKernelServer ks;
    // Only one kernel may exist at a time, and a second constructor fails on the singleton check.
    EXPECT_OSTREL_FATAL(nKernelServer second, "expression: 0 == Singleton");
}

TEST(KernelShutdown, ClassBeforeItsSuperClassIsFatal)
{
    nKernelServer ks;
    // An init function naming a super class that no module has registered.
    nClass::InitFunc initOrphan = [](nClass* cl, nKernelServer* k) {
        k->AddClass("nmissing", cl);
        return true;
    };
    EXPECT_OSTREL_FATAL(ks.AddModule("norphan", initOrphan, n_new_nStuck),
                        "nKernelServer::AddClass\\(\\): Could not open super class 'nmissing'");
}
