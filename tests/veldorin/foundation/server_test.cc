//------------------------------------------------------------------------------
//  Foundation::Server: start-up and shut-down of the engine on a small data
//  tree, the leak report, and a refused second instance.
//------------------------------------------------------------------------------
#include "foundation/server.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nstartupchecker.h"
#include "locale/nlocaleserver.h"
#include "misc/ncaptureserver.h"
#include "misc/nprefserver.h"
#include "script/nscriptserver.h"
#include "support/testenv.h"
#include "testclasses.h"
#include "support/veldorin/datatree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

using datatree::kApp;
using datatree::kVendor;

namespace
{
/// a constructed server whose "home" is the given folder
Foundation::Server* NewServer(const std::string& home, const std::string& title)
{
    // The constructor makes the server the singleton, so Instance returns it before Open. The home
    // assign is set after construction and before Open, so Open resolves home: paths, such as
    // home:data/scripts/startup.tcl, in the given folder.
    Foundation::Server* server = new Foundation::Server(kVendor, kApp, title.c_str());
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    return server;
}

std::string ClassOf(const char* path)
{
    // Lookup gives null for a path with no object; "(none)" then shows up in the failed comparison
    // instead of a crash.
    nRoot* obj = nKernelServer::Instance()->Lookup(path);
    return obj ? obj->GetClass()->GetName() : "(none)";
}

/// logs its own name when destroyed: hung below a server it shows when that
/// server goes
class ReleaseProbe : public nRoot
{
protected:
    // Logs through n_log_print, so the line goes to the log file while it is open; once the log is
    // closed, the test finds such lines on stdout.
    ~ReleaseProbe() override { n_log_print("released %s\n", this->GetName()); }
};

/// a folder a death-test child shares with its parent: the child re-runs the
/// test from the start and inherits the parent's path through the variable
std::string SharedDir(const char* variable)
{
    // A set variable means this run is the death-test child, which must use the parent's folder
    // rather than make a new one.
    const char* inherited = getenv(variable);
    if (inherited)
    {
        return inherited;
    }
    std::string dir = testenv::MakeTempDir(variable);
    // Exporting the path, with overwrite, lets the child started later inherit it.
    setenv(variable, dir.c_str(), 1);
    return dir;
}
}

// Registers ReleaseProbe as a kernel class derived from nroot, so ks->New can make it once
// N_ADD_MODULE has named it.
N_IMPLEMENT_CLASS(ReleaseProbe, "nroot")

TEST(FoundationServer, OpenCreatesTheEngineAndCloseTakesItDown)
{
    const std::string home = datatree::MakeHome();
    const std::string title = "Open Close - 1.0";
    Foundation::Server* server = NewServer(home, title);
    EXPECT_EQ(server, Foundation::Server::Instance());
    // Construction alone opens nothing; Open does the start-up and returns true on success.
    EXPECT_FALSE(server->IsOpen());
    EXPECT_TRUE(server->Open());
    EXPECT_TRUE(server->IsOpen());

    // The kernel path and the expected class name of each object that Open places in the tree,
    // including the two resource roots.
    const struct
    {
        const char* path;
        const char* className;
    } servers[] = {
        {"/sys/servers/script", "ntclserver"},      {"/sys/servers/console", "nconserver"},
        {"/sys/servers/gfx", "nd3d9server"},        {"/sys/servers/scene", "nsceneserver"},
        {"/sys/servers/variable", "nvariableserver"}, {"/sys/servers/resource", "nresourceserver"},
        {"/sys/servers/input", "ndi8server"},       {"/sys/servers/anim", "nanimationserver"},
        {"/sys/servers/audio", "ndsoundserver3"},   {"/sys/servers/particle", "nparticleserver"},
        {"/sys/servers/particle2", "nparticleserver2"}, {"/sys/servers/gui", "nguiserver"},
        {"/sys/servers/shadow", "nshadowserver2"},  {"/sys/servers/video", "ndshowserver"},
        {"/sys/servers/locale", "nlocaleserver"},   {"/sys/servers/capture", "ncaptureserver"},
        {"/sys/servers/pref", "nwin32prefserver"},  {"/sys/servers/sql", "nsqlite3server"},
        {"/sys/servers/file2", "nopkfileserver"},   {"/res/gfx", "nroot"},
        {"/res/gui", "nroot"},
    };
    for (const auto& s : servers)
    {
        // Comparing strings keeps the class name or "(none)" readable in a failure, with the path
        // streamed alongside.
        EXPECT_EQ(s.className, ClassOf(s.path)) << s.path;
    }
    // The accessors return the same objects the kernel tree holds at these paths.
    EXPECT_EQ(nKernelServer::Instance()->Lookup("/sys/servers/script"), (nRoot*)server->GetScriptServer());
    EXPECT_EQ(nKernelServer::Instance()->Lookup("/res/gfx"), server->GetGfxResourceRoot());
    EXPECT_EQ(nKernelServer::Instance()->Lookup("/res/gui"), server->GetGuiResourceRoot());

    nFileServer2* fileServer = nFileServer2::Instance();
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/", fileServer->GetAssign("appdata").Get());
    // With no project folder set, proj equals home plus a trailing slash.
    EXPECT_STREQ((home + "/").c_str(), fileServer->GetAssign("proj").Get()) << "no project folder: proj is home";
    EXPECT_STREQ("appdata:capture", nCaptureServer::Instance()->GetBaseDirectory().Get());
    EXPECT_STREQ(kVendor, nPrefServer::Instance()->GetCompanyName().Get());
    EXPECT_STREQ(kApp, nPrefServer::Instance()->GetApplicationName().Get());
    EXPECT_TRUE(nLocaleServer::Instance()->IsOpen());

    // a probe below each server logs when that server goes
    nKernelServer* ks = server->GetKernelServer();
    N_ADD_MODULE(ks, "releaseprobe", ReleaseProbe);
    const char* names[] = {"script", "console", "gfx",   "scene",   "variable", "resource", "input",
                           "anim",   "audio",   "particle", "particle2", "gui", "shadow", "video",
                           "locale", "capture", "pref",  "sql"};
    for (const char* name : names)
    {
        // Each probe is named after its server and hangs below it, for example
        // /sys/servers/gfx/gfx, so the probe is destroyed with that server and its log line marks
        // when that happened.
        ks->New("releaseprobe", (std::string("/sys/servers/") + name + "/" + name).c_str());
    }

    // Close removes the script server and the resource roots, but it leaves the locale and pref
    // servers in the kernel's tree.
    server->Close();
    EXPECT_FALSE(server->IsOpen());
    EXPECT_EQ(nullptr, ks->Lookup("/sys/servers/script"));
    EXPECT_EQ(nullptr, ks->Lookup("/res/gfx"));
    EXPECT_EQ(nullptr, ks->Lookup("/res/gui"));
    EXPECT_NE(nullptr, ks->Lookup("/sys/servers/locale")) << "left to the kernel's tree";
    EXPECT_NE(nullptr, ks->Lookup("/sys/servers/pref")) << "left to the kernel's tree";
    // the kernel takes them down after the log file was closed
    testing::internal::CaptureStdout();
    // The log file is closed by now, so the locale and pref probes, destroyed with the kernel when
    // the server is deleted, print to stdout, where CaptureStdout collects them.
    delete server;
    const std::string lastWords = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, lastWords.find("released locale\n")) << lastWords;
    EXPECT_NE(std::string::npos, lastWords.find("released pref\n")) << lastWords;

    const std::string log = testenv::ReadFile(datatree::LogPath(title));
    // Filtering keeps the script and hook lines and the probe lines. They appear in this order:
    // the start-up script, OnStartup, OnShutdown, then the servers in the order Close takes them
    // down, from sql to script. Locale and pref are absent because they go later.
    EXPECT_EQ("startup.tcl ran\n"
              "OnStartup ran\n"
              "OnShutdown ran\n"
              "released sql\n"
              "released capture\n"
              "released shadow\n"
              "released video\n"
              "released gui\n"
              "released particle\n"
              "released particle2\n"
              "released audio\n"
              "released anim\n"
              "released input\n"
              "released variable\n"
              "released scene\n"
              "released gfx\n"
              "released resource\n"
              "released console\n"
              "released script\n",
              datatree::LinesStartingWith(log, {"startup.tcl", "On", "released"}));
    // No leak report line may appear after a clean run.
    EXPECT_EQ(std::string::npos, log.find("still referenced")) << log;
}

TEST(FoundationServer, ArchivesMountInOrderBeforeTheScriptRuns)
{
    // no loose start-up script: it comes from the archive data.opk in home
    const std::string home = datatree::MakeHome(nullptr);
    // MakeHome(nullptr) leaves no loose script, so start-up must read scripts/startup.tcl from
    // data.opk.
    testenv::WriteFile(home + "/data.opk", datatree::OpkImage({{"scripts/startup.tcl", datatree::kStartupScript}}));
    testenv::WriteFile(home + "/export/mm.opk", datatree::OpkImage({{"m.txt", "m"}}));
    testenv::WriteFile(home + "/data/aa.opk", datatree::OpkImage({{"a.txt", "a"}}));
    // A file without the .opk ending is not mounted; the expected log has no Reading line for it.
    testenv::WriteFile(home + "/data/notes.txt", "not an archive");

    const std::string title = "Archives - 1.0";
    Foundation::Server* server = NewServer(home, title);
    server->Open();
    // An archive mounts as a folder beside it, named after the archive minus the ending, so
    // export/mm.opk yields home:export/mm/m.txt.
    EXPECT_TRUE(nFileServer2::Instance()->FileExists("home:export/mm/m.txt"));
    EXPECT_TRUE(nFileServer2::Instance()->FileExists("home:data/aa/a.txt"));
    server->Close();
    delete server;

    // The expected order is data.opk in home first, then the archive in export, then the one in
    // data, all before the start-up script runs.
    EXPECT_EQ("*** Reading opk file '" + home + "/data.opk'\n" +
                  "*** Reading opk file '" + home + "/export/mm.opk'\n" +
                  "*** Reading opk file '" + home + "/data/aa.opk'\n" +
                  "startup.tcl ran\n"
                  "OnStartup ran\n",
              datatree::LinesStartingWith(testenv::ReadFile(datatree::LogPath(title)),
                                          {"*** Reading", "startup.tcl", "OnStartup"}));
}

TEST(FoundationServer, AProjectFolderBecomesProjAndHoldsTheScript)
{
    // Each tree's script prints which tree it came from and defines the hooks that Open needs.
    const std::string home = datatree::MakeHome("puts \"home script\"\nproc OnStartup {} {}\nproc OnShutdown {} {}\n");
    const std::string project = datatree::MakeHome("puts \"project script\"\nproc OnStartup {} {}\nproc OnShutdown {} {}\n");
    const std::string title = "Project - 1.0";
    Foundation::Server* server = NewServer(home, title);
    // Both settings are made before Open, which reads them.
    server->SetProjectDirectory(project.c_str());
    server->SetStartupSetting("kept");
    server->Open();
    EXPECT_STREQ((project + "/").c_str(), nFileServer2::Instance()->GetAssign("proj").Get());
    EXPECT_STREQ((home + "/").c_str(), nFileServer2::Instance()->GetAssign("home").Get());
    // The start-up setting passes through Open unchanged.
    EXPECT_STREQ("kept", server->GetStartupSetting().Get());
    server->Close();
    delete server;

    const std::string log = testenv::ReadFile(datatree::LogPath(title));
    EXPECT_NE(std::string::npos, log.find("project script\n"));
    // Only the project's script runs; home's script is ignored once a project folder is set.
    EXPECT_EQ(std::string::npos, log.find("home script"));
}

TEST(FoundationServer, EveryFrameworkObjectStillAliveIsReportedOnce)
{
    const std::string title = "Leak - 1.0";
    Foundation::Server* server = NewServer(datatree::MakeHome(), title);
    server->Open();
    // held stays alive across Close; dropped is released before Close, so only held appears in the
    // report.
    Ptr<Sample::Thing> held = Sample::Thing::Create();
    Ptr<Sample::SubThing> dropped = Sample::SubThing::Create();
    dropped = 0;
    server->Close();
    delete server;

    const std::string leaks = datatree::LinesStartingWith(testenv::ReadFile(datatree::LogPath(title)), {"Object at"});
    char expected[128];
    // The report prints the address as plain hex, matched here with %lx on the pointer; 128 chars
    // hold the whole line.
    snprintf(expected, sizeof(expected), "Object at address '%lx' still referenced (refcount = 1), class 'Sample::Thing'\n",
             (unsigned long)held.get());
    EXPECT_EQ(expected, leaks);
    // The report empties the live list even though held still lives.
    EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    // the reported object is still usable and goes when its holder lets go
    held = 0;
    // The report does not delete held: releasing it now deletes it.
    EXPECT_EQ(0, Sample::Thing::numAlive);
}

TEST(FoundationServerDeathTest, AMissingStartupScriptIsFatalAndTheLogIsComplete)
{
    // the log folder is shared with the child, so the parent can read it
    const std::string oldDataHome = getenv("XDG_DATA_HOME");
    // Creates the shared folder, or reuses it when running in the child.
    const std::string logFolder = SharedDir("FOUNDATION_TEST_LOG_FOLDER");
    // With XDG_DATA_HOME pointing at the shared folder, the child's log lands where the parent
    // reads it after the child dies.
    setenv("XDG_DATA_HOME", logFolder.c_str(), 1);
    const std::string title = "No Script - 1.0";
    EXPECT_OSTREL_FATAL(
        {
            Foundation::Server* server = NewServer(datatree::MakeHome(nullptr), title);
            n_log_print("before the script\n");
            server->Open();
        },
        "could not open tcl script 'home:data/scripts/startup.tcl'");
    // The parent reads the log the child wrote; finding both lines shows the log was written out
    // before the fatal end.
    const std::string log = testenv::ReadFile(datatree::LogPath(title));
    // Unsetting the variable lets a later death test make its own folder.
    unsetenv("FOUNDATION_TEST_LOG_FOLDER");
    setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    EXPECT_NE(std::string::npos, log.find("before the script\n")) << log;
    EXPECT_NE(std::string::npos, log.find("could not open tcl script 'home:data/scripts/startup.tcl'")) << log;
}

TEST(FoundationServerDeathTest, AScriptWithoutOnStartupIsFatal)
{
    // The script defines OnShutdown but not OnStartup, so Open's call to OnStartup fails with a
    // Tcl error naming it.
    const std::string home = datatree::MakeHome("proc OnShutdown {} {}\n");
    EXPECT_OSTREL_FATAL(
        {
            Foundation::Server* server = NewServer(home, "No OnStartup - 1.0");
            server->Open();
        },
        "\\*\\*\\* Tcl error '.*OnStartup");
}

TEST(FoundationServerDeathTest, MisuseIsFatal)
{
    const std::string home = datatree::MakeHome();
    // Constructing a second server while the first exists is fatal.
    EXPECT_OSTREL_FATAL(
        {
            new Foundation::Server(kVendor, kApp, "First");
            new Foundation::Server(kVendor, kApp, "Second");
        },
        "0 == Server::Singleton");
    // Calling Open a second time on an open server is fatal.
    EXPECT_OSTREL_FATAL(
        {
            Foundation::Server* server = NewServer(home, "Twice");
            server->Open();
            server->Open();
        },
        "!this->isOpen");
    // Deleting a server that is still open hits the same check, so Close must come first.
    EXPECT_OSTREL_FATAL(
        {
            Foundation::Server* server = NewServer(home, "Open Delete");
            server->Open();
            delete server;
        },
        "!this->isOpen");
}

//------------------------------------------------------------------------------
//  A second instance: this test program started again with the filter below
//  and the first instance's folders in the environment.
//------------------------------------------------------------------------------
namespace
{
// Carries the first instance's home folder to the second process.
const char* const kFirstInstanceVar = "FOUNDATION_TEST_FIRST_INSTANCE";
// The refusal text given to the startup checker; the parent looks for it in the child's output
// after the application name and ": ".
const char* const kRefusal = "Cannot start 'Kryvane Episode I' because it is already\nrunning in another desktop session!";

// Runs this same program again through /proc/<pid>/exe, with only the disabled test selected and
// stderr folded into stdout, then reads the pipe until end of file. A popen failure gives empty
// output, so the parent's checks fail.
std::string RunSecondInstance()
{
    const std::string command = "'/proc/" + std::to_string(getpid()) + "/exe'" +
                                " --gtest_also_run_disabled_tests"
                                " --gtest_filter=FoundationServer.DISABLED_SecondInstance 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return output;
    }
    char buf[512];
    size_t num;
    while ((num = fread(buf, 1, sizeof(buf), pipe)) > 0)
    {
        output.append(buf, num);
    }
    // pclose waits for the second process to end, so the output is complete.
    pclose(pipe);
    return output;
}
}

// Disabled so that a normal run skips it; only RunSecondInstance starts it, with
// --gtest_also_run_disabled_tests and this filter.
TEST(FoundationServer, DISABLED_SecondInstance)
{
    // started by the test below: take over the first instance's folders
    const char* first = getenv(kFirstInstanceVar);
    ASSERT_NE(nullptr, first);
    const std::string home = first;
    // Taking over HOME and the XDG folders makes the second process look at the same places as the
    // first, which is still running.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);

    // The server is constructed but not opened; the check runs against the first instance.
    Foundation::Server* server = NewServer(datatree::MakeHome(), "Instance - 1.0");
    n_log_print("second instance's line\n");
    {
        // Scoped so the checker goes before the server is deleted.
        nStartupChecker checker;
        const bool running = checker.CheckAlreadyRunning(kVendor, kApp, "Instance - 1.0", kApp, kRefusal);
        // Printed to stdout, which the parent reads through the pipe, with 1 meaning refused.
        printf("second instance refused: %d\n", running ? 1 : 0);
        fflush(stdout);
    }
    delete server;
}

TEST(FoundationServer, ASecondInstanceIsRefusedAndLeavesTheLogAlone)
{
    const std::string title = "Instance - 1.0";
    Foundation::Server* server = NewServer(datatree::MakeHome(), title);
    nStartupChecker checker;
    // The first instance's own check finds nothing running; the checker stays alive to the end of
    // the test, while the second instance runs.
    ASSERT_FALSE(checker.CheckAlreadyRunning(kVendor, kApp, title.c_str(), kApp, kRefusal));
    server->Open();

    // The child needs the first instance's home folder; the variable is removed once the child has
    // ended.
    setenv(kFirstInstanceVar, testenv::HomeDir().c_str(), 1);
    const std::string output = RunSecondInstance();
    unsetenv(kFirstInstanceVar);
    EXPECT_NE(std::string::npos, output.find(std::string(kApp) + ": " + kRefusal + "\n")) << output;
    EXPECT_NE(std::string::npos, output.find("second instance refused: 1")) << output;

    n_log_print("first instance goes on\n");
    server->Close();
    delete server;
    // The filter includes "second", so any line from the second instance in this log would show;
    // the expected text has none, and the first instance's own lines continue in order.
    EXPECT_EQ("startup.tcl ran\n"
              "OnStartup ran\n"
              "first instance goes on\n"
              "OnShutdown ran\n",
              datatree::LinesStartingWith(testenv::ReadFile(datatree::LogPath(title)),
                                          {"startup.tcl", "On", "first", "second"}));
}
