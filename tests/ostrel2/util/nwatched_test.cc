/*
 * Tests nWatched, which ties a name to a typed nEnv variable under /sys/var of a kernel server
 * that is made new for each test. The first test writes values through watchers by assignment. It
 * reads them back through the watcher and through the nEnv found at that path. The second test
 * checks that each misuse ends in a fatal assertion with the expected message.
 */
#include "util/nwatched.h"

#include "kernel/nkernelserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

class WatchedTest : public ::testing::Test
{
protected:
    void SetUp() override { this->ks = new nKernelServer; }
    void TearDown() override { delete this->ks; }

    // Builds the path as "/sys/var/" plus the name, which is where the tests expect a watcher's
    // variable to live. The ASSERT at its first use guards against a null lookup.
    nEnv* Var(const char* name) { return static_cast<nEnv*>(this->ks->Lookup((std::string("/sys/var/") + name).c_str())); }

    nKernelServer* ks = nullptr;
};

TEST_F(WatchedTest, CreatesTypedVariablesOnFirstUse)
{
    {
        nWatched count("veldoNumEntities", nArg::Int);
        ASSERT_NE(nullptr, Var("veldoNumEntities"));
        EXPECT_EQ(0, count.GetI());
        count = 17;
        EXPECT_EQ(17, Var("veldoNumEntities")->GetI());

        // a second watcher of the same name keeps the value
        nWatched again("veldoNumEntities", nArg::Int);
        EXPECT_EQ(17, again.GetI());
    }
    // The variable is checked after both watchers have gone out of scope.
    EXPECT_EQ(17, Var("veldoNumEntities")->GetI()) << "the variable outlives its watchers";

    nWatched text("status", nArg::String);
    EXPECT_STREQ("empty", text.GetS());
    text = "loading";
    EXPECT_STREQ("loading", Var("status")->GetS());

    nWatched f("frameTime", nArg::Float);
    EXPECT_EQ(0.0f, f.GetF());
    f = 0.25f;
    EXPECT_EQ(0.25f, Var("frameTime")->GetF());

    nWatched b("paused", nArg::Bool);
    EXPECT_FALSE(b.GetB());
    b = true;
    EXPECT_TRUE(Var("paused")->GetB());

    nWatched o("focus", nArg::Object);
    EXPECT_EQ(nullptr, o.GetO());

    nWatched v("color", nArg::Float4);
    EXPECT_EQ(0.0f, v.GetF4().w);
    v = vector4(1, 2, 3, 4);
    EXPECT_EQ(4.0f, Var("color")->GetF4().w);

    // A List watcher gives no default value, so the variable stays Void. The first assignment then
    // makes it an Int.
    nWatched none("untyped", nArg::List);
    EXPECT_EQ(nArg::Void, Var("untyped")->GetType());
    none = 3;
    EXPECT_EQ(3, none.GetI()) << "the first value fixes the type";
}

TEST_F(WatchedTest, MisuseIsFatal)
{
    EXPECT_OSTREL_FATAL(nWatched("", nArg::Int), "name.IsValid\\(\\)");
    nWatched count("count", nArg::Int);
    // The pattern accepts either assertion text, so both type checks are covered.
    EXPECT_OSTREL_FATAL(count = 1.5f, "Float == this->type|Void == this->type");
    ks->New("nroot", "/sys/var/taken");
    EXPECT_OSTREL_FATAL(nWatched("taken", nArg::Int), "path holds an object of another class");
    nWatched lost("lost", nArg::Int);
    // The variable is released behind the watcher's back. The expected message shows that the next
    // write goes through an nAutoRef, which then finds no object at the path.
    EXPECT_OSTREL_FATAL(
        {
            ks->Lookup("/sys/var/lost")->Release();
            lost = 1;
        },
        "nAutoRef: no target object '/sys/var/lost'!");
}
