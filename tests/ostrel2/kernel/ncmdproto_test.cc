/*
 * Checks command prototypes and the command tables of classes. ParseText turns a prototype
 * definition into out types, name and in types joined by '|', or "invalid", so one table of cases
 * can cover Parse. Other tests cover the cached command a prototype hands out, typed and owned
 * arguments, reading inputs from a va_list, and lookup of commands up the class chain. Classes
 * registered here through the N_IMPLEMENT macros declare their commands in n_initcmds functions,
 * between BeginCmds and EndCmds.
 */
#include "kerneltest.h"

#include "kernel/nclass.h"
#include "kernel/ncmdproto.h"
#include "support/testenv.h"

#include <cstring>

namespace
{
// Handler for every prototype in these tests, which check parsing, argument layout and lookup but
// never dispatch a command.
void NoOp(nObject*, nCmd*)
{
}

std::string ParseText(const char* def)
{
    nString outTypes, name, inTypes;
    // A failed parse maps to the single marker "invalid", whatever the three outputs hold.
    if (!nCmdProto::Parse(def, outTypes, name, inTypes))
    {
        return "invalid";
    }
    // Parse drops 'v' letters, so "v_sort_v" becomes "|sort|" and "vv_x.y-Z_vi" becomes
    // "|x.y-Z|i".
    return std::string(outTypes.Get()) + "|" + name.Get() + "|" + inTypes.Get();
}
}

TEST(CmdProto, ParsesPrototypeStrings)
{
    struct Case
    {
        const char* def;
        const char* parsed;
    };
    // The name between the two '_' may hold '.', '-' and capitals, but type letters must be known
    // lower-case letters and there must be exactly two '_'.
    const Case cases[] = {
        {"v_sort_v", "|sort|"},
        {"ffff_getf4_v", "ffff|getf4|"},
        {"b_bindsignal_sosi", "b|bindsignal|sosi"},
        {"l_getcmds_v", "l|getcmds|"},
        {"v_setf4_ffff", "|setf4|ffff"},
        {"vv_x.y-Z_vi", "|x.y-Z|i"},
        {"V_sort_v", "invalid"},      // upper-case type letter
        {"v_sort_I", "invalid"},
        {"i1_sort_v", "invalid"},     // digit
        {"v_sort", "invalid"},        // no second '_'
        {"v_sort_v_i", "invalid"},    // a third '_'
        {"v__v", "invalid"},          // empty name
        {"vsort", "invalid"},
        {"", "invalid"},
        {"v_x_iiiiiiiiiiiiiiiii", "invalid"},  // 17 arguments do not fit a command
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.parsed, ParseText(c.def)) << c.def;
    }

    // A new command lists out arguments before in arguments, so for "b_bindsignal_sosi" arg 0 is
    // the bool result and args 1 to 4 are the inputs in order.
    nCmdProtoNative bind("b_bindsignal_sosi", N_FOURCC('B', 'I', 'S', 'I'), NoOp);
    EXPECT_EQ(1, bind.GetNumOutArgs());
    EXPECT_EQ(4, bind.GetNumInArgs());
    EXPECT_STREQ("bindsignal", bind.GetName());
    nCmd* cmd = bind.NewCmd();
    const nArg::Type expected[] = {nArg::Bool, nArg::String, nArg::Object, nArg::String, nArg::Int};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(expected[i], cmd->GetArg(i)->GetType()) << i;
    }
    bind.RelCmd(cmd);

    nCmdProtoNative sort("v_sort_v", N_FOURCC('S', 'O', 'R', 'T'), NoOp);
    EXPECT_EQ(0, sort.GetNumArgs());
    // An invalid definition is fatal in the constructor rather than reported through a return
    // value.
    EXPECT_OSTREL_FATAL(nCmdProtoNative bad("V_x_v", 1, NoOp),
                        "programmer says: Invalid prototype definition for nCmdProto\nexpression: 0\n");
}

TEST(CmdProto, CachedCommandAndCopies)
{
    nCmdProtoNative proto("i_geti_v", N_FOURCC('G', 'E', 'T', 'I'), NoOp);
    // The first NewCmd hands out the prototype's cached command and locks it.
    nCmd* first = proto.NewCmd();
    first->Out()->SetI(7);
    // While the cached command is locked, NewCmd answers a separate copy, which carries the values
    // already set on the cached one.
    nCmd* second = proto.NewCmd();
    EXPECT_NE(first, second) << "the cached command is in use";
    EXPECT_EQ(7, second->GetArg(0)->GetI()) << "a copy carries the values";
    proto.RelCmd(second);
    proto.RelCmd(first);
    EXPECT_FALSE(proto.IsLocked());
    EXPECT_EQ(first, proto.NewCmd()) << "the cached command is free again";
    proto.RelCmd(first);
    // Releasing the cached command a second time fails the lock check.
    EXPECT_OSTREL_FATAL(proto.RelCmd(first), "expression: cmdLocked\n");
}

TEST(CmdProto, ArgumentsAreTypedAndOwned)
{
    // The test never frees these arrays; once SetL is called, list is expected to own them, nested
    // list included.
    nArg list;
    nArg* elements = new nArg[3];
    elements[0].SetS("one");
    elements[1].SetI(2);
    elements[2].SetL(new nArg[1], 1);
    list.SetL(elements, 3);

    nArg copy;
    copy.SetI(5);
    // Copy onto an Int argument replaces its type, and the copy gets its own element array and its
    // own strings, as the pointer checks show.
    copy.Copy(list);
    nArg* copied = nullptr;
    ASSERT_EQ(3, copy.GetL(copied));
    EXPECT_NE(elements, copied) << "a list is copied element by element";
    EXPECT_STREQ("one", copied[0].GetS());
    EXPECT_NE(elements[0].GetS(), copied[0].GetS());
    EXPECT_EQ(2, copied[1].GetI());

    nArg s;
    s.SetS("text");
    // SetS receives the very pointer it already holds, and the text must survive the call.
    s.SetS(s.GetS());
    EXPECT_STREQ("text", s.GetS()) << "setting a string to itself keeps it";
    // A null string stays null instead of becoming an empty one.
    s.SetS(nullptr);
    EXPECT_EQ(nullptr, s.GetS());

    nArg i;
    i.SetI(1);
    // A setter accepts only a Void argument or one of its own type, while a getter demands the
    // exact type; the regex escapes the parentheses and bars of the message.
    EXPECT_OSTREL_FATAL(i.SetF(1.0f), "expression: \\(Void == this->type\\) \\|\\| \\(Float == this->type\\)");
    EXPECT_OSTREL_FATAL(i.GetS(), "expression: String == this->type");
}

namespace
{
// Wraps the variadic arguments in a va_list, since CopyInArgsFrom reads the inputs from one in
// prototype order.
void FillFromVaList(nCmd* cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    cmd->CopyInArgsFrom(args);
    va_end(args);
}
}

TEST(CmdProto, InputsFromVariadicArguments)
{
    nKernelServer ks;
    // In types "ifsbo": int, float, string, bool and object.
    nCmdProtoNative proto("v_x_ifsbo", 1, NoOp);
    nCmd* cmd = proto.NewCmd();
    nRoot* root = ks.GetRoot();
    // a float travels as a double, a pointer with its full width
    FillFromVaList(cmd, 42, 2.5f, "text", true, root);
    // Rewind puts the read position back, so the In() calls below start from the first input.
    cmd->Rewind();
    EXPECT_EQ(42, cmd->In()->GetI());
    EXPECT_FLOAT_EQ(2.5f, cmd->In()->GetF());
    EXPECT_STREQ("text", cmd->In()->GetS());
    EXPECT_TRUE(cmd->In()->GetB());
    EXPECT_EQ(root, cmd->In()->GetO());
    proto.RelCmd(cmd);
}

namespace
{
// A three-level chain in which nCmdBase and nCmdLeaf declare commands and nCmdSilent, registered
// without the CMDS form, declares none.
class nCmdBase : public nRoot
{
};
class nCmdLeaf : public nCmdBase
{
};
class nCmdSilent : public nCmdLeaf
{
};
// Classes whose command tables must fail the id collision check when their modules are added.
class nCollide : public nRoot
{
};
class nCollideWithRoot : public nRoot
{
};
}

// The string names the super class; the CMDS form also pulls in the matching n_initcmds function.
N_IMPLEMENT_CLASS_CMDS(nCmdBase, "nroot")
N_IMPLEMENT_CLASS_CMDS(nCmdLeaf, "ncmdbase")
N_IMPLEMENT_CLASS(nCmdSilent, "ncmdleaf")
N_IMPLEMENT_CLASS_CMDS(nCollide, "nroot")
N_IMPLEMENT_CLASS_CMDS(nCollideWithRoot, "nroot")

void n_initcmds_nCmdBase(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_basecmd_v", N_FOURCC('B', 'A', 'S', 'E'), NoOp);
    cl->EndCmds();
}

void n_initcmds_nCmdLeaf(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_leafcmd_v", N_FOURCC('L', 'E', 'A', 'F'), NoOp);
    cl->EndCmds();
}

void n_initcmds_nCollide(nClass* cl)
{
    cl->BeginCmds();
    // Two commands with the same id in one table.
    cl->AddCmd("v_first_v", N_FOURCC('S', 'A', 'M', 'E'), NoOp);
    cl->AddCmd("v_second_v", N_FOURCC('S', 'A', 'M', 'E'), NoOp);
    cl->EndCmds();
}

void n_initcmds_nCollideWithRoot(nClass* cl)
{
    cl->BeginCmds();
    // This id is also used by nroot's setname, so the clash is with an inherited command rather
    // than one in the same table.
    cl->AddCmd("v_rename_s", N_FOURCC('S', 'N', 'A', 'M'), NoOp);
    cl->EndCmds();
}

TEST_F(KernelTest, CommandLookupThroughTheClassChain)
{
    // Each super class is registered before its subclass, since a class is linked to its super
    // class by name when its module is added.
    ks->AddModule("ncmdbase", n_init_nCmdBase, n_new_nCmdBase);
    ks->AddModule("ncmdleaf", n_init_nCmdLeaf, n_new_nCmdLeaf);
    ks->AddModule("ncmdsilent", n_init_nCmdSilent, n_new_nCmdSilent);
    nClass* silent = ks->FindClass("ncmdsilent");
    ASSERT_NE(nullptr, silent);
    EXPECT_EQ(nullptr, silent->GetCmdList());

    // a class without commands uses its nearest ancestor's table
    for (nFourCC id : {N_FOURCC('L', 'E', 'A', 'F'), N_FOURCC('B', 'A', 'S', 'E'), N_FOURCC('S', 'N', 'A', 'M'),
                       N_FOURCC('G', 'C', 'L', 'S')})
    {
        // The ids come from each level of the chain, leaf, base and the classes above, and a
        // lookup by name must give the same prototype.
        nCmdProto* proto = silent->FindCmdById(id);
        ASSERT_NE(nullptr, proto) << n_fourcc_to_string(id);
        EXPECT_EQ(proto, silent->FindCmdByName(proto->GetName()));
    }
    EXPECT_EQ(nullptr, silent->FindCmdById(N_FOURCC('N', 'O', 'N', 'E')));
    EXPECT_EQ(nullptr, silent->FindCmdByName("nosuchcmd"));
    // Lookup only climbs towards the root; a super class never sees its subclasses' commands.
    EXPECT_EQ(nullptr, ks->FindClass("nroot")->FindCmdByName("leafcmd"));

    // a four-cc prints with its lowest byte first
    EXPECT_STREQ("MANS", n_fourcc_to_string(silent->FindCmdByName("setname")->GetId()));
    EXPECT_TRUE(silent->IsA("ncmdbase"));
    EXPECT_FALSE(ks->FindClass("ncmdbase")->IsA("ncmdleaf"));
}

TEST_F(KernelTest, CommandIdCollisionIsFatal)
{
    // Collisions are fatal at registration, and the message names both commands and the shared id
    // in hex.
    EXPECT_OSTREL_FATAL(ks->AddModule("ncollide", n_init_nCollide, n_new_nCollide),
                        "Command id collision in class 'ncollide'\ncmd 'first' and cmd 'second' both have id "
                        "'0x53414d45'\n");
    EXPECT_OSTREL_FATAL(ks->AddModule("ncollidewithroot", n_init_nCollideWithRoot, n_new_nCollideWithRoot),
                        "Command id collision in class 'ncollidewithroot'\ncmd 'rename' and cmd 'setname' both have "
                        "id '0x534e414d'\n");
}
