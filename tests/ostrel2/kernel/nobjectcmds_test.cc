/*
 * Tests the script commands of nroot, nenv and their nobject base through cmdcall::Call, which
 * runs a command by name with string arguments and returns its result as text. Lists come back as
 * "[a b]", objects as their full path or "null", booleans as "true" or "false", and void results
 * as "". Also checks nEnv's type lock and dispatch by four-character code through an nCmdProto,
 * whose NewCmd and RelCmd bracket each Dispatch.
 */
#include "kerneltest.h"

#include "kernel/nenv.h"
#include "support/cmdcall.h"
#include "support/testenv.h"

using cmdcall::Call;

TEST_F(KernelTest, GetCmdsListsOwnThenInheritedCommands)
{
    nRoot* obj = ks->New("nroot", "/obj");
    // Each signature reads out-types, name, in-types. So o_find_s takes a string and answers with
    // an object, as the find cases below show.
    EXPECT_EQ("[b_save_v o_getparent_v o_gethead_v o_gettail_v o_getsucc_v o_getpred_v l_getchildren_v "
              "v_setname_s s_getname_v s_getfullname_v s_getrelpath_o o_find_s v_sort_v i_gettreesize_v "
              "b_saveas_s o_clone_s i_getrefcount_v s_getclass_v l_getclasses_v b_isa_s b_isinstanceof_s "
              "l_getcmds_v i_getinstancesize_v b_bindsignal_sosi b_unbindsignal_sos b_unbindsignalobject_so "
              "b_unbindobject_o v_unbindall_v l_getsignals_v b_addsignal_ss]",
              Call(obj, "getcmds"));
    nRoot* env = ks->New("nenv", "/env");
    // Classes are listed from the object's own class up through its bases.
    EXPECT_EQ("[nenv nroot nobject]", Call(env, "getclasses"));
}

TEST_F(KernelTest, CommandsByNameWithTypedArguments)
{
    ks->New("nroot", "/t/b");
    ks->New("nroot", "/t/a");
    ks->New("nroot", "/t/c/d");
    ks->New("nenv", "/t/env");

    struct Case
    {
        const char* path;
        const char* cmd;
        std::vector<std::string> in;
        const char* out;
    };
    // The cases run in order on one tree and depend on each other. /t itself was made as an nroot
    // by the first New. Children are listed in creation order until sort orders them by name.
    // addsignal makes getsignals grow, and setname turns /t/a into /t/z for the last nRoot case.
    const Case cases[] = {
        // nObject
        {"/t", "getclass", {}, "nroot"},
        {"/t/env", "isa", {"nroot"}, "true"},
        {"/t/env", "isa", {"nnosuchclass"}, "false"},
        {"/t/env", "isinstanceof", {"nroot"}, "false"},
        {"/t/env", "isinstanceof", {"nenv"}, "true"},
        {"/t/env", "isinstanceof", {"nnosuchclass"}, "false"},
        {"/t", "getrefcount", {}, "1"},
        {"/t", "getsignals", {}, "[]"},
        {"/t", "addsignal", {"v_onhit_i", "HIT_"}, "true"},
        {"/t", "getsignals", {}, "[v_onhit_i]"},
        {"/t", "bindsignal", {"onhit", "/t/a", "sort", "1"}, "false"},
        // nRoot
        {"/t", "getchildren", {}, "[/t/b /t/a /t/c /t/env]"},
        {"/t/a", "getchildren", {}, "[]"},
        {"/t", "gethead", {}, "/t/b"},
        {"/t", "gettail", {}, "/t/env"},
        {"/t/b", "getsucc", {}, "/t/a"},
        {"/t/env", "getsucc", {}, "null"},
        {"/t/b", "getpred", {}, "null"},
        {"/t/a", "getparent", {}, "/t"},
        {"/", "getparent", {}, "null"},
        {"/t", "find", {"c"}, "/t/c"},
        {"/t", "find", {"."}, "/t"},
        {"/t", "find", {".."}, "/"},
        {"/", "find", {".."}, "null"},
        {"/t", "find", {"c/d"}, "null"},
        {"/t/c/d", "getfullname", {}, "/t/c/d"},
        {"/t/c/d", "getrelpath", {"/t/a"}, "../../a"},
        {"/t/a", "getname", {}, "a"},
        {"/t", "sort", {}, ""},
        {"/t", "getchildren", {}, "[/t/a /t/b /t/c /t/env]"},
        {"/t/a", "setname", {"z"}, ""},
        {"/t/z", "getname", {}, "z"},
        // nEnv
        {"/t/env", "gettype", {}, "void"},
        {"/t/env", "seti", {"3"}, ""},
        {"/t/env", "seti", {"-7"}, ""},
        {"/t/env", "geti", {}, "-7"},
        {"/t/env", "gettype", {}, "int"},
    };
    // Lookup must find each path; a missing one stops the test rather than calling into null.
    for (const Case& c : cases)
    {
        nRoot* obj = ks->Lookup(c.path);
        ASSERT_NE(nullptr, obj) << c.path;
        EXPECT_EQ(c.out, Call(obj, c.cmd, c.in)) << c.path << " " << c.cmd;
    }

    // "null" from a script or an object file: a message and an empty answer
    testing::internal::CaptureStdout();
    // The argument "null" resolves to no object, so getrelpath prints its message and answers with
    // nothing.
    EXPECT_EQ("", Call(ks->Lookup("/t/c/d"), "getrelpath", {"null"}));
    EXPECT_EQ("nRoot::getrelpath: '/t/c/d' got no object of the tree!\n", testing::internal::GetCapturedStdout());

    nRoot* tree = ks->Lookup("/t/c");
    // /t/c and its child /t/c/d are two nroot objects, so the tree size is twice nroot's instance
    // size.
    EXPECT_EQ(std::to_string(2 * ks->FindClass("nroot")->GetInstanceSize()), Call(tree, "gettreesize"));
    // getinstancesize reports the C++ size of the object's class.
    EXPECT_EQ(std::to_string(sizeof(nEnv)), Call(ks->Lookup("/t/env"), "getinstancesize"));
}

TEST_F(KernelTest, EnvValuesOfEveryType)
{
    struct Case
    {
        const char* setter;
        std::vector<std::string> in;
        const char* getter;
        const char* out;
        const char* type;
    };
    // Each setter runs on a fresh nenv, /vars/v0 to /vars/v5, since a value's type cannot change
    // once set. setf4 takes four arguments, and getf4 answers with them separated by spaces.
    const Case cases[] = {
        {"seti", {"12"}, "geti", "12", "int"},
        {"setf", {"0.5"}, "getf", "0.5", "float"},
        {"setb", {"true"}, "getb", "true", "bool"},
        {"sets", {"hello world"}, "gets", "hello world", "string"},
        {"seto", {"/sys"}, "geto", "/sys", "object"},
        {"setf4", {"1", "2", "3.5", "4"}, "getf4", "1 2 3.5 4", "float4"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        std::string path = "/vars/v" + std::to_string(n++);
        nRoot* env = ks->New("nenv", path.c_str());
        EXPECT_EQ("", Call(env, c.setter, c.in)) << c.setter;
        EXPECT_EQ(c.out, Call(env, c.getter)) << c.getter;
        EXPECT_EQ(c.type, Call(env, "gettype")) << c.setter;
    }
    // the first setter fixes the type
    nRoot* env = ks->Lookup("/vars/v0");
    // /vars/v0 holds an int, so setf and gets both fail their type assertion. The escapes make the
    // parentheses and || literal in the regex.
    EXPECT_OSTREL_FATAL(Call(env, "setf", {"1.0"}), "expression: \\(Void == this->type\\) \\|\\| \\(Float == this->type\\)");
    EXPECT_OSTREL_FATAL(Call(env, "gets"), "expression: String == this->type");
}

TEST_F(KernelTest, CommandsByFourCC)
{
    nRoot* env = ks->New("nenv", "/e");
    nClass* cl = env->GetClass();
    // Commands can also be found by a four-character id. The returned prototype makes the nCmd and
    // must take it back with RelCmd.
    nCmdProto* seti = cl->FindCmdById(N_FOURCC('S', 'E', 'T', 'I'));
    ASSERT_NE(nullptr, seti);
    nCmd* cmd = seti->NewCmd();
    // The argument goes into the command's In() slot before Dispatch runs it on the object.
    cmd->In()->SetI(99);
    env->Dispatch(cmd);
    seti->RelCmd(cmd);

    nCmdProto* name = cl->FindCmdById(N_FOURCC('G', 'F', 'N', 'M'));
    nCmdProto* geti = cl->FindCmdById(N_FOURCC('G', 'E', 'T', 'I'));
    ASSERT_NE(nullptr, name);
    ASSERT_NE(nullptr, geti);
    cmd = geti->NewCmd();
    env->Dispatch(cmd);
    // The result is read from Out() before RelCmd hands the command back.
    EXPECT_EQ(99, cmd->Out()->GetI());
    geti->RelCmd(cmd);
    cmd = name->NewCmd();
    env->Dispatch(cmd);
    // This command answers with the object's full path, "/e".
    EXPECT_STREQ("/e", cmd->Out()->GetS());
    name->RelCmd(cmd);
}
