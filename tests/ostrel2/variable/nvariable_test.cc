/*
 * Tests the variable module. nVariable is a typed value with a handle and its own copy of a string
 * or matrix. nVariableContext is a list of variables looked up by handle. nVariableServer maps
 * names to dense integer handles and optional four-character codes, and keeps a global context and
 * script commands. The server tests register the class with a new kernel server and create it at
 * /sys/servers/variable in SetUp. TearDown only deletes the kernel server.
 */
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"
#include "variable/nvariable.h"
#include "variable/nvariablecontext.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Declares the class so that N_ADD_MODULE in SetUp can register it with each test's kernel server.
N_DECLARE_CLASS(nVariableServer)

namespace
{
class VariableServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        N_ADD_MODULE(this->ks, "nvariableserver", nVariableServer);
        this->vs = static_cast<nVariableServer*>(this->ks->New("nvariableserver", "/sys/servers/variable"));
    }
    void TearDown() override { delete this->ks; }

    nKernelServer* ks = nullptr;
    nVariableServer* vs = nullptr;
};

// Shorthand for the server's name-to-fourcc conversion, used to build the codes in the tables
// below.
nFourCC Code(const char* text)
{
    return nVariableServer::StringToFourCC(text);
}
}

TEST(nVariableTest, TypedValuesAndOwnedCopies)
{
    nVariable empty;
    EXPECT_EQ(nVariable::InvalidHandle, empty.GetHandle());
    EXPECT_EQ(nVariable::Void, empty.GetType());

    EXPECT_EQ(3, nVariable(1, 3).GetInt());
    EXPECT_EQ(2.5f, nVariable(1, 2.5f).GetFloat());
    const vector4 v = nVariable(1, vector4(1, 2, 3, 4)).GetVector4();
    EXPECT_EQ(4.0f, v.w);
    nFloat4 f4 = {5, 6, 7, 8};
    EXPECT_EQ(7.0f, nVariable(1, f4).GetFloat4().z);
    matrix44 m;
    m.m[3][0] = 9.0f;
    EXPECT_EQ(9.0f, nVariable(1, m).GetMatrix().m[3][0]);

    // The source buffer is changed after construction, which shows whether the variable kept a
    // copy of its own.
    char text[] = "first";
    nVariable s(4, text);
    text[0] = 'X';
    EXPECT_STREQ("first", s.GetString()) << "the variable owns its copy";
    s.SetString("second");
    EXPECT_STREQ("second", s.GetString());

    nVariable copy(s);
    EXPECT_EQ(4, copy.GetHandle());
    EXPECT_STREQ("second", copy.GetString());
    // The pointers differ, so the copy constructor duplicated the string instead of sharing it.
    EXPECT_NE(s.GetString(), copy.GetString());
    nVariable mcopy;
    mcopy = nVariable(2, m);
    EXPECT_EQ(9.0f, mcopy.GetMatrix().m[3][0]);

    // Clear resets both the type to Void and the handle to InvalidHandle. After that, the object
    // takes a new value and handle by assignment.
    copy.Clear();
    EXPECT_EQ(nVariable::Void, copy.GetType());
    EXPECT_EQ(nVariable::InvalidHandle, copy.GetHandle());
    copy = nVariable(5, 1);
    EXPECT_EQ(1, copy.GetInt());
}

TEST(nVariableTest, TypeAndOwnershipAreAsserted)
{
    nVariable i(1, 3);
    EXPECT_OSTREL_FATAL(i.SetFloat(1.0f), "Float == this->type");
    EXPECT_OSTREL_FATAL(i.GetString(), "String == this->type");
    EXPECT_OSTREL_FATAL(i.GetVector4(), "Vector4 == this->type");
    nVariable s(1, "owned");
    // The assertion needs the string pointer to be empty. So assigning over a variable that still
    // holds a string is refused, and plain assignment does not release the old string.
    EXPECT_OSTREL_FATAL(s = nVariable(2, "other"), "0 == this->stringVal");
    EXPECT_OSTREL_FATAL(s.SetString(nullptr), "str");
    // This variable is built from the Matrix type with no matrix value, so reading its matrix
    // trips the storage assertion.
    nVariable m(nVariable::Matrix, 1);
    EXPECT_OSTREL_FATAL(m.GetMatrix(), "this->matrixVal");
}

TEST(nVariableTest, ContextFindsByHandle)
{
    nVariableContext ctx;
    // Adds handles 0, 2, … 18, each holding its loop index as a string. Handle 14 comes from h = 7
    // and holds "7". An odd handle such as 3 is never added, so looking it up returns null.
    for (int h = 0; h < 10; h++)
    {
        ctx.AddVariable(nVariable(h * 2, std::to_string(h).c_str()));
    }
    EXPECT_EQ(10, ctx.GetNumVariables());
    ASSERT_NE(nullptr, ctx.GetVariable(14));
    EXPECT_STREQ("7", ctx.GetVariable(14)->GetString());
    EXPECT_EQ(nullptr, ctx.GetVariable(3));
}

TEST(nVariableTest, StringToFourCC)
{
    struct Case
    {
        const char* text;
        const char* chars;
    };
    // the first character lands in the lowest byte
    const Case cases[] = {
        {"T1ME", "T1ME"}, {"ab", "ab  "}, {"a-b-c", "a b "}, {"", "    "}, {"abcdef", "abcd"}, {"_x.9", " x 9"},
    };
    for (const Case& c : cases)
    {
        const nFourCC code = nVariableServer::StringToFourCC(c.text);
        EXPECT_STREQ(c.chars, n_fourcc_to_string(code)) << c.text;
    }
    // The same rule in numbers: 'a' fills bits 0–7, 'b' fills bits 8–15, and spaces pad the top
    // two bytes.
    EXPECT_EQ(nFourCC('a') | (nFourCC('b') << 8) | (nFourCC(' ') << 16) | (nFourCC(' ') << 24), Code("ab"));
}

TEST_F(VariableServerTest, HandlesAreDenseAndStable)
{
    EXPECT_EQ(vs, nVariableServer::Instance());
    // An unknown name gets the next free handle, counting from 0 in order of first request. Asking
    // again for a known name returns its existing handle.
    EXPECT_EQ(0, vs->GetVariableHandle("one"));
    EXPECT_EQ(1, vs->GetVariableHandle("two"));
    EXPECT_EQ(2, vs->GetVariableHandle("three"));
    EXPECT_EQ(1, vs->GetVariableHandle("two"));
    EXPECT_EQ(3, vs->GetVariableHandle("One")) << "names compare case-sensitively";
    EXPECT_STREQ("three", vs->GetVariableName(2));
    EXPECT_STREQ("one", vs->GetVariableNameAt(0));
    // A name registered without a code reports fourcc 0.
    EXPECT_EQ(0u, vs->GetFourCCAt(2));

    // Declaring a new name with a code takes the next handle, here 4 after the four plain names.
    // Repeating the same name and code is accepted and returns that handle again.
    const int time = vs->DeclareVariable("time", Code("T1ME"));
    EXPECT_EQ(4, time);
    EXPECT_EQ(time, vs->DeclareVariable("time", Code("T1ME")));
    EXPECT_EQ(time, vs->GetVariableHandle("time"));
    EXPECT_EQ(5, vs->GetNumVariables());
    EXPECT_EQ(Code("T1ME"), vs->GetFourCCAt(time));
    EXPECT_OSTREL_FATAL(vs->GetVariableName(nVariable::InvalidHandle), "nVariable::InvalidHandle != h");
    // A zero code is refused outright.
    EXPECT_OSTREL_FATAL(vs->DeclareVariable("x", 0), "0 != varFourCC");
}

TEST_F(VariableServerTest, InconsistentDeclarationsEndTheProgram)
{
    // Sets up two names with codes and one name without a code, for the conflicts below.
    vs->DeclareVariable("time", Code("T1ME"));
    vs->DeclareVariable("pos", Code("POS"));
    vs->GetVariableHandle("plain");
    const char* tail = "!\nEither the name or the fourcc code is already used";
    struct Case
    {
        const char* name;
        const char* code;
        std::string message;
    };
    // Each case conflicts in one way: a known name with a new code, a new name with a used code, a
    // name given another name's code, and a plain name given a code. The message pads the code to
    // four characters, so 'POS' appears as 'POS '.
    const Case cases[] = {
        {"time", "T2ME", std::string("Inconsistent variable declaration: 'time'/'T2ME'") + tail},
        {"other", "T1ME", std::string("Inconsistent variable declaration: 'other'/'T1ME'") + tail},
        {"time", "POS", std::string("Inconsistent variable declaration: 'time'/'POS '") + tail},
        {"plain", "PLN", std::string("Inconsistent variable declaration: 'plain'/'PLN '") + tail},
    };
    for (const Case& c : cases)
    {
        EXPECT_OSTREL_FATAL(vs->DeclareVariable(c.name, Code(c.code)), c.message) << c.name;
    }
}

TEST_F(VariableServerTest, GlobalVariables)
{
    // Setting by name creates the handle and the global entry on first use. The second call
    // overwrites the value, so gravity keeps one entry. Gravity, wind, lives and title make the
    // four entries counted below.
    vs->SetFloatVariable("gravity", 9.5f);
    vs->SetFloatVariable("gravity", 9.8f);
    const int gravity = vs->GetVariableHandle("gravity");
    EXPECT_FLOAT_EQ(9.8f, vs->GetFloatVariable(gravity));
    vs->SetVectorVariable("wind", vector4(1, 2, 3, 4));
    EXPECT_EQ(3.0f, vs->GetVectorVariable(vs->GetVariableHandle("wind")).z);
    const int lives = vs->GetVariableHandle("lives");
    vs->SetIntVariable(lives, 3);
    EXPECT_EQ(3, vs->GetIntVariable(lives));
    const int title = vs->GetVariableHandle("title");
    vs->SetStringVariable(title, "first");
    vs->SetStringVariable(title, "second");
    EXPECT_STREQ("second", vs->GetStringVariable(title));
    EXPECT_EQ(4, vs->GetGlobalVariableContext().GetNumVariables());

    // The global 'lives' holds an Int, so a float write trips the type assertion in nVariable.
    EXPECT_OSTREL_FATAL(vs->SetFloatVariable(lives, 1.0f), "Float == this->type");
    // Getting a handle only registers the name and adds nothing to the global context, so every
    // getter below finds no entry. The float getter words its message differently from the others,
    // so that message is matched in full.
    const int missing = vs->GetVariableHandle("missing");
    EXPECT_OSTREL_FATAL(vs->GetFloatVariable(missing), "Variable  missing does not exist in global variable context!");
    EXPECT_OSTREL_FATAL(vs->GetIntVariable(missing), "Variable 'missing' does not exist in global variable context!");
    EXPECT_OSTREL_FATAL(vs->GetStringVariable(missing), "Variable 'missing' does not exist");
    EXPECT_OSTREL_FATAL(vs->GetVectorVariable(missing), "Variable 'missing' does not exist");
}

TEST_F(VariableServerTest, WholeGlobalVariablesReplaceOneOfTheSameHandle)
{
    const nVariable::Handle h = vs->GetVariableHandle("shared");
    vs->SetGlobalVariable(nVariable(h, "text"));
    // a new value of another type, over a variable that owns a string
    vs->SetGlobalVariable(nVariable(h, 2.5f));
    vs->SetGlobalVariable(nVariable(vs->GetVariableHandle("other"), 7));
    const nVariableContext& globals = vs->GetGlobalVariableContext();
    // There are two entries: the second set with the shared handle replaced the string entry
    // instead of adding a third. The stored type follows the new value.
    ASSERT_EQ(2, globals.GetNumVariables());
    EXPECT_EQ(nVariable::Float, globals.GetVariable(h)->GetType());
    EXPECT_EQ(2.5f, vs->GetFloatVariable(h));
    // Switching the same handle back to a string works too, and still leaves two entries.
    vs->SetGlobalVariable(nVariable(h, "again"));
    EXPECT_STREQ("again", vs->GetStringVariable(h));
    EXPECT_EQ(2, globals.GetNumVariables());
}

TEST_F(VariableServerTest, ScriptCommands)
{
    // Runs one script command. It finds the command's prototype by name on the server's class and
    // lets fill push the in-args. Then it dispatches the command and turns each out-arg into
    // "value|": floats are cut to int, a null string shows as "(null)" and other types as "?".
    // Finally it hands the command back to its prototype.
    auto call = [&](const char* name, auto fill) {
        nCmdProto* proto = vs->GetClass()->FindCmdByName(name);
        EXPECT_NE(nullptr, proto) << name;
        nCmd* cmd = proto->NewCmd();
        fill(cmd);
        vs->Dispatch(cmd);
        std::string out;
        for (int i = 0; i < cmd->GetNumOutArgs(); i++)
        {
            nArg* arg = cmd->Out();
            switch (arg->GetType())
            {
            case nArg::Int:
                out += std::to_string(arg->GetI());
                break;
            case nArg::Float:
                out += std::to_string(int(arg->GetF()));
                break;
            case nArg::String:
                out += arg->GetS() ? arg->GetS() : "(null)";
                break;
            default:
                out += "?";
                break;
            }
            out += "|";
        }
        proto->RelCmd(cmd);
        return out;
    };
    // "time" is the first name, so its handle is 0. The lowercase code "t1me" reappears unchanged
    // through getvariableat below.
    EXPECT_EQ("0|", call("declarevariable", [](nCmd* c) {
                  c->In()->SetS("time");
                  c->In()->SetS("t1me");
              }));
    call("setintvariable", [](nCmd* c) {
        c->In()->SetS("lives");
        c->In()->SetI(3);
    });
    call("setfloatvariable", [](nCmd* c) {
        c->In()->SetS("speed");
        c->In()->SetF(7.0f);
    });
    call("setstringvariable", [](nCmd* c) {
        c->In()->SetS("title");
        c->In()->SetS("kryvane");
    });
    call("setvectorvariable", [](nCmd* c) {
        c->In()->SetS("wind");
        for (int i = 1; i <= 4; i++)
        {
            c->In()->SetF(float(i));
        }
    });
    // Five names are known: time, lives, speed, title and wind.
    EXPECT_EQ("5|", call("getnumvariables", [](nCmd*) {}));
    EXPECT_EQ("time|t1me|", call("getvariableat", [](nCmd* c) { c->In()->SetI(0); }));
    // 'lives' was created without a code, so the code part of the output is empty.
    EXPECT_EQ("lives||", call("getvariableat", [](nCmd* c) { c->In()->SetI(1); }));
    EXPECT_EQ("3|", call("getintvariable", [](nCmd* c) { c->In()->SetS("lives"); }));
    EXPECT_EQ("7|", call("getfloatvariable", [](nCmd* c) { c->In()->SetS("speed"); }));
    EXPECT_EQ("kryvane|", call("getstringvariable", [](nCmd* c) { c->In()->SetS("title"); }));
    EXPECT_EQ("1|2|3|4|", call("getvectorvariable", [](nCmd* c) { c->In()->SetS("wind"); }));
    EXPECT_OSTREL_FATAL(call("getintvariable", [](nCmd* c) { c->In()->SetS("never"); }),
                        "Variable 'never' does not exist in global variable context!");
    // Index 5 is one past the last of the five names.
    EXPECT_OSTREL_FATAL(call("getvariableat", [](nCmd* c) { c->In()->SetI(5); }), "index");
}
