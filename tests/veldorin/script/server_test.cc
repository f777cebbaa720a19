//------------------------------------------------------------------------------
//  Script::Server: holding the engine's interpreter and the framework's
//  commands in it.
//------------------------------------------------------------------------------
#include "script/scriptclasses.h"
#include "foundation/factory.h"
#include "foundation/server.h"
#include "file/nfileserver2.h"
#include "script/nscriptserver.h"
#include "script/server.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"

#include <gtest/gtest.h>

namespace ScriptTest
{
/// counts its calls
class Counter : public Script::Command
{
    VL_DECLARE_FACTORY(Counter)
public:
    int Execute() override
    {
        // The count shows whether the interpreter actually reached Execute.
        numCalls++;
        // Zero lets the script run succeed; the base command returns 1 and its run fails.
        return 0;
    }
    // The count is static, so it is shared by every instance and carries over between tests; tests
    // reset it before counting.
    static int numCalls;
};
int Counter::numCalls = 0;
}
VL_IMPLEMENT_FACTORY(ScriptTest::Counter, Script::Command)

namespace
{
class ScriptServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script classes go into the factory before the foundation server is created.
        ScriptClasses(Foundation::Factory::Instance());
        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Script Test");
        // The "home" assign is pointed at a freshly made test directory before Open runs.
        nFileServer2::Instance()->SetAssign("home", datatree::MakeHome().c_str());
        this->foundation->Open();
    }
    void TearDown() override
    {
        this->foundation->Close();
        delete this->foundation;
    }

    /// runs script text through the engine script server; errors only print
    bool Run(const char* text)
    {
        nScriptServer* engine = this->foundation->GetScriptServer();
        // Fail-on-error is off only for this one run, so a failing script returns false instead of
        // stopping; it is turned back on right after.
        engine->SetFailOnError(false);
        nString result;
        const bool ok = engine->Run(text, result);
        engine->SetFailOnError(true);
        return ok;
    }

    Foundation::Server* foundation = nullptr;
};
}

TEST_F(ScriptServerTest, HoldsTheInterpreterWhileOpen)
{
    Ptr<Script::Server> server = Script::Server::Create();
    // Create makes the singleton, but the interpreter exists only between Open and Close.
    EXPECT_EQ(server.get(), Script::Server::Instance());
    EXPECT_FALSE(server->IsOpen());
    EXPECT_EQ(nullptr, server->GetInterp());
    server->Open();
    EXPECT_TRUE(server->IsOpen());
    EXPECT_NE(nullptr, server->GetInterp());
    server->Close();
    EXPECT_FALSE(server->IsOpen());
    EXPECT_EQ(nullptr, server->GetInterp());
    // Closing the framework server leaves the engine script server usable.
    EXPECT_TRUE(this->Run("set x 1")) << "the engine script server keeps working";
}

TEST_F(ScriptServerTest, CommandsLiveInTheInterpreterUntilClose)
{
    EXPECT_TRUE(Foundation::Factory::Instance()->Has("Script::Command"));
    Ptr<Script::Command> base = Script::Command::Create();
    // The base command fails when executed and has "NONE" as its help text.
    EXPECT_EQ(1, base->Execute());
    EXPECT_STREQ("NONE", base->GetHelp().Get());

    Ptr<Script::Server> server = Script::Server::Create();
    server->Open();
    server->RegisterCommand(ScriptTest::Counter::Create());
    EXPECT_TRUE(server->CommandExists("ScriptTest::Counter"));
    // Command names match case-sensitively and only with the full namespace.
    EXPECT_FALSE(server->CommandExists("scripttest::counter"));
    EXPECT_FALSE(server->CommandExists("Counter"));

    // The static counter is reset here because earlier tests may have moved it.
    ScriptTest::Counter::numCalls = 0;
    EXPECT_TRUE(this->Run("ScriptTest::Counter"));
    EXPECT_EQ(1, ScriptTest::Counter::numCalls);

    server->Close();
    // Close removes every registered command, so running the name afterwards fails and the counter
    // stays at 1.
    EXPECT_EQ(0, server->GetNumCommands());
    EXPECT_FALSE(this->Run("ScriptTest::Counter")) << "gone from the interpreter";
    EXPECT_EQ(1, ScriptTest::Counter::numCalls);
}

TEST_F(ScriptServerTest, UnregisteringTakesOneCommandOut)
{
    Ptr<Script::Server> server = Script::Server::Create();
    server->Open();
    server->RegisterCommand(ScriptTest::Counter::Create());
    server->RegisterCommand(Script::Command::Create());
    // Only the named command is removed; the base command stays registered.
    server->UnregisterCommand("ScriptTest::Counter");
    EXPECT_FALSE(server->CommandExists("ScriptTest::Counter"));
    EXPECT_TRUE(server->CommandExists("Script::Command"));
    EXPECT_FALSE(this->Run("ScriptTest::Counter"));
    EXPECT_FALSE(this->Run("Script::Command")) << "the base command fails when run";
    server->Close();
}

TEST_F(ScriptServerTest, MisuseIsFatal)
{
    // Each block must end in a fatal error whose text matches the pattern; the parentheses are
    // escaped because the patterns are regular expressions.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Script::Server> server = Script::Server::Create();
            server->Open();
            server->Open();
        },
        "!this->IsOpen\\(\\)");
    // Dropping the last reference while the server is still open is fatal.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Script::Server> server = Script::Server::Create();
            server->Open();
            server = 0;
        },
        "!this->IsOpen\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Script::Server> server = Script::Server::Create();
            server->Close();
        },
        "this->IsOpen\\(\\)");
    // Unregistering a name that was never registered on this server is fatal, even though the
    // class exists in the factory.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Script::Server> server = Script::Server::Create();
            server->Open();
            server->UnregisterCommand("Script::Command");
        },
        "this->CommandExists\\(name\\)");
    // A second Create while the first server lives fails the singleton check.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Script::Server> first = Script::Server::Create();
            Ptr<Script::Server> second = Script::Server::Create();
        },
        "0 == Singleton");
}
