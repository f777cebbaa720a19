//------------------------------------------------------------------------------
//  Application::App: the state machine and the main loop, with handlers that
//  note what happens to them and answer scripted state names.
//------------------------------------------------------------------------------
#include "application/statehandler.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"
#include "sql/nsqlserver.h"
#include "support/testenv.h"
#include "veldorin/application/apptest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The calls noted by handlers and the application, in the order they happened.
typedef std::vector<std::string> Log;

/// notes every call; its frame answers what the test scripts, its own name
/// when nothing is scripted
class ScriptedHandler : public Application::StateHandler
{
    VL_DECLARE_CLASS(ScriptedHandler)
public:
    Log* log = nullptr;
    // Scripted answers, one per frame in order; once they run out the frame answers the handler's
    // own name and the state stays.
    std::vector<std::function<nString()>> frames;
    int frameCount = 0;

    ScriptedHandler() {}
    ~ScriptedHandler() override {}

    void OnAttachToApplication() override { this->Note("attach " + Name()); }
    void OnRemoveFromApplication() override { this->Note("remove " + Name()); }
    void OnStateEnter(const nString& prev) override { this->Note("enter " + Name() + " from '" + prev.Get() + "'"); }
    void OnStateLeave(const nString& next) override { this->Note("leave " + Name() + " to '" + next.Get() + "'"); }
    nString OnFrame() override
    {
        this->Note("frame " + Name());
        // The count grows on every frame, including frames past the scripted ones.
        const int index = this->frameCount++;
        return index < int(this->frames.size()) ? this->frames[index]() : this->stateName;
    }

private:
    std::string Name() const { return this->stateName.Get(); }
    // Writes through log, so it must be set before any hook runs; Add sets it before attaching.
    void Note(const std::string& text) { this->log->push_back(text); }
};

class LoopApp : public apptest::TestApp
{
public:
    Log* log = nullptr;
    // Noting the application's own frame shows where it runs relative to the handler's frame.
    void OnFrame() override { this->log->push_back("app frame"); }
};

/// answers the name
std::function<nString()> Say(const char* name)
{
    // Captures the pointer only; the tests pass string literals, which outlive every call.
    return [name]() { return nString(name); };
}

class AppStateMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kernel server and its package are created before the application, and TearDown
        // deletes them in reverse order.
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->app = new LoopApp;
        this->app->log = &this->log;
    }

    void TearDown() override
    {
        delete this->app;
        delete this->ks;
    }

    // The log is set before AddStateHandler because attaching already notes "attach".
    ScriptedHandler* Add(const char* name)
    {
        ScriptedHandler* handler = ScriptedHandler::Create();
        handler->SetName(name);
        handler->log = &this->log;
        this->app->AddStateHandler(handler);
        return handler;
    }

    // Returns the calls so far and clears them, so each check sees only what followed the previous
    // one.
    Log Calls()
    {
        Log calls = this->log;
        this->log.clear();
        return calls;
    }

    nKernelServer* ks = nullptr;
    LoopApp* app = nullptr;
    Log log;
};
}

VL_IMPLEMENT_CLASS(ScriptedHandler, Application::StateHandler)

TEST_F(AppStateMachine, ReturningExitLeavesTheStateAndEndsRun)
{
    ScriptedHandler* a = this->Add("A");
    a->frames = {Say("A"), Say("Exit")};
    this->app->SetState("A");
    // A frame answering its own name stays; "Exit" has no handler, so A is left without another
    // state being entered. The application frame follows each handler frame.
    this->app->Run();
    const Log expected = {"attach A",  "enter A from ''", "frame A", "app frame",
                          "frame A",   "app frame",       "leave A to 'Exit'"};
    EXPECT_EQ(expected, this->Calls());
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());

    // already in "Exit": no further frame
    this->app->Run();
    EXPECT_TRUE(this->Calls().empty());
}

TEST_F(AppStateMachine, AReturnedNameSwitchesAfterTheFrameAndTheHook)
{
    ScriptedHandler* a = this->Add("A");
    ScriptedHandler* b = this->Add("B");
    a->frames = {Say("B")};
    b->frames = {Say("Exit")};
    this->app->SetState("A");
    // Discards the attach and enter notes so the expectation holds only the loop.
    this->Calls();
    this->app->Run();
    const Log expected = {"frame A", "app frame", "leave A to 'B'",    "enter B from 'A'",
                          "frame B", "app frame", "leave B to 'Exit'"};
    EXPECT_EQ(expected, this->Calls());
}

TEST_F(AppStateMachine, ARequestedStateWinsOverTheReturnedName)
{
    ScriptedHandler* a = this->Add("A");
    ScriptedHandler* b = this->Add("B");
    ScriptedHandler* c = this->Add("C");
    // The request made during the frame wins over the answered "B": the state goes to C, B is
    // never entered, and the request is cleared afterwards.
    a->frames = {[this]() {
        this->app->RequestState("C");
        return nString("B");
    }};
    c->frames = {Say("Exit")};
    (void)b;
    this->app->SetState("A");
    this->Calls();
    this->app->Run();
    const Log expected = {"frame A", "app frame", "leave A to 'C'",    "enter C from 'A'",
                          "frame C", "app frame", "leave C to 'Exit'"};
    EXPECT_EQ(expected, this->Calls());
    EXPECT_TRUE(this->app->GetRequestedState().IsEmpty());
}

TEST_F(AppStateMachine, AnEmptyRequestIsIgnored)
{
    ScriptedHandler* a = this->Add("A");
    // An empty request leaves the answered "A" in force, so A stays for another frame.
    a->frames = {[this]() {
                     this->app->RequestState("");
                     return nString("A");
                 },
                 Say("Exit")};
    this->app->SetState("A");
    this->Calls();
    this->app->Run();
    const Log expected = {"frame A", "app frame", "frame A", "app frame", "leave A to 'Exit'"};
    EXPECT_EQ(expected, this->Calls());
}

// as a start-up level asked for while opening: switched to after the first frame
TEST_F(AppStateMachine, ARequestMadeBeforeRunSwitchesAfterTheFirstFrame)
{
    this->Add("A");
    ScriptedHandler* b = this->Add("B");
    b->frames = {Say("Exit")};
    this->app->SetState("A");
    this->Calls();
    // A request made before Run still waits for the first frame to finish.
    this->app->RequestState("B");
    this->app->Run();
    const Log expected = {"frame A", "app frame", "leave A to 'B'",    "enter B from 'A'",
                          "frame B", "app frame", "leave B to 'Exit'"};
    EXPECT_EQ(expected, this->Calls());
}

TEST_F(AppStateMachine, ANameWithoutHandlerSimplyBecomesCurrent)
{
    this->Add("A");
    this->app->SetState("A");
    // "Nowhere" has no handler: A is left and nothing is entered, yet "Nowhere" becomes the
    // current state.
    this->app->SetState("Nowhere");
    const Log expected = {"attach A", "enter A from ''", "leave A to 'Nowhere'"};
    EXPECT_EQ(expected, this->Calls());
    EXPECT_STREQ("Nowhere", this->app->GetCurrentState().Get());
}

TEST_F(AppStateMachine, SettingTheCurrentStateLeavesAndReentersIt)
{
    this->Add("A");
    this->app->SetState("A");
    this->Calls();
    // Setting the current state again is not skipped: A is left to itself and entered from itself.
    this->app->SetState("A");
    const Log expected = {"leave A to 'A'", "enter A from 'A'"};
    EXPECT_EQ(expected, this->Calls());
}

TEST_F(AppStateMachine, HandlersAreFoundByExactNameFirstAddedFirst)
{
    // Duplicate names are kept and counted, but lookup returns the first added; it is
    // case-sensitive and finds nothing for an empty name.
    ScriptedHandler* first = this->Add("A");
    this->Add("A");
    ScriptedHandler* b = this->Add("B");
    EXPECT_EQ(first, this->app->FindStateHandlerByName("A"));
    EXPECT_EQ(b, this->app->FindStateHandlerByName("B"));
    EXPECT_EQ(nullptr, this->app->FindStateHandlerByName("a"));
    EXPECT_EQ(nullptr, this->app->FindStateHandlerByName(""));
    EXPECT_EQ(3, this->app->GetNumStateHandlers());
    this->app->SetState("B");
    EXPECT_EQ(b, this->app->GetCurrentStateHandler());
}

TEST_F(AppStateMachine, TheLoopPublishesEachFramesQueryCount)
{
    // A resource server and an SQLite server are created so the handler can run real queries
    // against a temporary database.
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->ks->New("nsqlite3server", "/sys/servers/sql");
    const std::string path = testenv::MakeTempDir("queries") + "/count.db3";
    nSqlDatabase* db = nSqlServer::Instance()->NewDatabase(path.c_str());
    ASSERT_NE(nullptr, db);
    auto runQueries = [db](int n) {
        for (int i = 0; i < n; i++)
        {
            nSqlQuery* query = db->CreateQuery("SELECT 1");
            query->Execute(true);
            query->Release();
        }
    };
    int seenInSecondFrame = -1;
    ScriptedHandler* a = this->Add("A");
    // The second frame reads 3, the first frame's count, and after Run the variable holds 5, not
    // 8: the count is published between frames and starts again for each frame.
    a->frames = {[&]() {
                     runQueries(3);
                     return nString("A");
                 },
                 [&]() {
                     seenInSecondFrame = static_cast<nEnv*>(this->ks->Lookup("/sys/var/profVeldoDBQuerysPerFrame"))->GetI();
                     runQueries(5);
                     return nString("Exit");
                 }};
    this->app->SetState("A");
    this->app->Run();
    EXPECT_EQ(3, seenInSecondFrame);
    EXPECT_EQ(5, static_cast<nEnv*>(this->ks->Lookup("/sys/var/profVeldoDBQuerysPerFrame"))->GetI());
    db->Release();
}

TEST_F(AppStateMachine, MisuseIsAnAssertion)
{
    // Each misuse must fail with the named assertion: Run or the current handler without a state,
    // a current state that has no handler, Close before Open, a second application while one
    // exists, and a null handler.
    EXPECT_OSTREL_FATAL(this->app->Run(), "curStateHandler");
    EXPECT_OSTREL_FATAL(this->app->GetCurrentStateHandler(), "this->curState.IsValid\\(\\)");
    this->app->SetState("Nowhere");
    EXPECT_OSTREL_FATAL(this->app->GetCurrentStateHandler(), "0 != curStateHandler");
    EXPECT_OSTREL_FATAL(this->app->Run(), "curStateHandler");
    EXPECT_OSTREL_FATAL(this->app->Close(), "this->isOpen");
    EXPECT_OSTREL_FATAL(apptest::TestApp second, "0 == Singleton");
    EXPECT_OSTREL_FATAL(this->app->AddStateHandler(nullptr), "handler");
}

TEST(AppSingleton, TheAccessorNeedsAnApplication)
{
    // Before any application exists the accessor fails; once one is built it returns that object.
    EXPECT_OSTREL_FATAL(Application::App::Instance(), "0 != App::Singleton");
    apptest::TestApp app;
    EXPECT_EQ(&app, Application::App::Instance());
}
