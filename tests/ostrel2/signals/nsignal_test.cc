/*
 * Tests signal emission and binding on a small kernel class whose commands log each call as
 * "name.command:args" into a shared vector. The fixture builds a fresh kernel per test, registers
 * the class, adds the OnHit signal and creates /emitter; the log is cleared in SetUp, so each test
 * compares only its own calls. Emit drives a signal the way a script would, by dispatching the
 * signal's own command on the emitter, while Call runs any script command and turns its first bool
 * or list output into text. Later tests add the signal server's timed posts and a
 * command-prototype binding invoked with a native argument list.
 */
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"
#include "kernel/ntimeserver.h"
#include "signals/nsignal.h"
#include "signals/nsignalbindingcmdproto.h"
#include "signals/nsignalbindingset.h"
#include "signals/nsignalserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

//------------------------------------------------------------------------------
//  A target class whose commands write what they receive into a call log.
//------------------------------------------------------------------------------
class nSigTarget : public nRoot
{
};

namespace
{
// Shared by every command function; SetUp clears it, so each test sees only its own calls.
std::vector<std::string> calls;

void Log(nObject* self, const std::string& what)
{
    // Prefixes each entry with the object's name, so "a.hit:4" means object a ran hit with 4.
    calls.push_back(std::string(static_cast<nRoot*>(self)->GetName()) + "." + what);
}

void n_hit(nObject* self, nCmd* cmd)
{
    Log(self, "hit:" + std::to_string(cmd->In()->GetI()));
}

void n_hitf(nObject* self, nCmd* cmd)
{
    // The float is truncated to an int before logging.
    Log(self, "hitf:" + std::to_string(int(cmd->In()->GetF())));
}

void n_note(nObject* self, nCmd* cmd)
{
    Log(self, "note:" + std::to_string(cmd->In()->GetI()));
}

void n_answer(nObject* self, nCmd* cmd)
{
    Log(self, "answer");
    // The doubled input goes to the output, giving this command a return value that plain signals
    // lack.
    cmd->Out()->SetI(cmd->In()->GetI() * 2);
}

void n_hitname(nObject* self, nCmd* cmd)
{
    const int i = cmd->In()->GetI();
    const char* s = cmd->In()->GetS();
    Log(self, "hitname:" + std::to_string(i) + ":" + s);
}

/// unbinds everything on the object while a signal of it is emitted
void n_dropall(nObject* self, nCmd* cmd)
{
    // The argument is read and thrown away.
    cmd->In();
    Log(self, "dropall");
    // Runs while the emission is still walking the bindings, to check that bindings removed
    // mid-emission are skipped.
    self->UnbindAll();
}

/// destroys the object while a signal of it is emitted
void n_kill(nObject* self, nCmd* cmd)
{
    cmd->In();
    Log(self, "kill");
    // The emitter frees itself partway through its own emission.
    self->Release();
}
}

N_IMPLEMENT_CLASS_CMDS(nSigTarget, "nroot")

void n_initcmds_nSigTarget(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_hit_i", N_FOURCC('H', 'I', 'T', '_'), n_hit);
    cl->AddCmd("v_hitf_f", N_FOURCC('H', 'I', 'T', 'F'), n_hitf);
    cl->AddCmd("v_note_i", N_FOURCC('N', 'O', 'T', 'E'), n_note);
    cl->AddCmd("i_answer_i", N_FOURCC('A', 'N', 'S', 'W'), n_answer);
    cl->AddCmd("v_hitname_is", N_FOURCC('H', 'I', 'T', 'N'), n_hitname);
    cl->AddCmd("v_dropall_i", N_FOURCC('D', 'R', 'O', 'P'), n_dropall);
    cl->AddCmd("v_kill_i", N_FOURCC('K', 'I', 'L', 'L'), n_kill);
    cl->EndCmds();
}

namespace
{
const nFourCC OnHitId = N_FOURCC('O', 'H', 'I', 'T');

class SignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        N_ADD_MODULE(this->ks, "nsigtarget", nSigTarget);
        this->cl = this->ks->FindClass("nsigtarget");
        // A class-level signal, so every object of nsigtarget, /emitter included, can emit it.
        ASSERT_TRUE(this->cl->AddSignal("v_OnHit_i", OnHitId));
        this->emitter = this->ks->New("nsigtarget", "/emitter");
        // Cleared after the objects are created, so the log holds only calls made by the test
        // body.
        calls.clear();
    }
    // Deleting the kernel tears down every object the test created.
    void TearDown() override { delete this->ks; }

    nRoot* Target(const char* name)
    {
        return this->ks->New("nsigtarget", (std::string("/targets/") + name).c_str());
    }

    /// emits "onhit" the way a script does: the signal's command dispatched on the emitter
    void Emit(nObject* obj, int value)
    {
        // The lookup uses the lower-cased name; "OnHit" would not be found.
        nSignal* signal = obj->GetClass()->FindSignalByName("onhit");
        ASSERT_NE(nullptr, signal);
        nCmd* cmd = signal->NewCmd();
        cmd->In()->SetI(value);
        obj->Dispatch(cmd);
        // The command is returned to the signal it came from.
        signal->RelCmd(cmd);
    }

    int NumBindings(nObject* obj, nFourCC id)
    {
        nSignalBindingSet* bs = obj->FindBindingSet(id);
        // An object that never had a binding for id has no set, which counts as zero.
        return bs ? bs->GetNumBindings() : 0;
    }

    nKernelServer* ks = nullptr;
    nClass* cl = nullptr;
    nRoot* emitter = nullptr;
};

/// runs a script command by name with its inputs filled by the callback;
/// answers the first output as text
template <class FILL> std::string Call(nObject* obj, const char* name, FILL fill)
{
    // Looked up on the object's class, so commands of its super classes are found as well.
    nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    if (!proto)
    {
        return "no such command";
    }
    nCmd* cmd = proto->NewCmd();
    fill(cmd);
    obj->Dispatch(cmd);
    std::string out;
    // Any other output type, an int for instance, leaves out empty.
    if (cmd->GetNumOutArgs() > 0)
    {
        nArg* arg = cmd->Out();
        if (arg->GetType() == nArg::Bool)
        {
            out = arg->GetB() ? "true" : "false";
        }
        else if (arg->GetType() == nArg::List)
        {
            nArg* list = nullptr;
            // GetL points list at the elements and returns their count; the names are joined with
            // single spaces.
            const int num = arg->GetL(list);
            for (int i = 0; i < num; i++)
            {
                out += (i ? " " : "") + std::string(list[i].GetS());
            }
        }
    }
    proto->RelCmd(cmd);
    return out;
}
}

TEST_F(SignalTest, NamesAreStoredInLowerCase)
{
    EXPECT_NE(nullptr, cl->FindSignalByName("onhit"));
    // Lookup is case-sensitive against the stored lower-case name, while GetProtoDef keeps the
    // case it was given.
    EXPECT_EQ(nullptr, cl->FindSignalByName("OnHit"));
    EXPECT_EQ(cl->FindSignalByName("onhit"), cl->FindSignalById(OnHitId));
    EXPECT_STREQ("v_OnHit_i", cl->FindSignalByName("onhit")->GetProtoDef());

    nRoot* a = Target("a");
    // Binding also takes the lower-case name; mixed case finds no signal.
    EXPECT_FALSE(emitter->BindSignal("OnHit", a, "hit", 0));
    EXPECT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    Emit(emitter, 4);
    EXPECT_EQ(std::vector<std::string>{"a.hit:4"}, calls);
}

TEST_F(SignalTest, AddSignalRefusesDuplicatesAndBadInput)
{
    struct Case
    {
        const char* protoDef;
        nFourCC id;
        bool result;
    };
    const Case cases[] = {
        {"v_onmiss_i", N_FOURCC('M', 'I', 'S', 'S'), true},
        {"v_onhit_f", N_FOURCC('O', 'T', 'H', 'R'), false},  // name taken
        {"v_ONHIT_f", N_FOURCC('O', 'T', 'H', 'R'), false},  // same name once lowered
        {"v_other_i", OnHitId, false},                       // id taken
        {"v_other_i", 0, false},                             // no id
        {"x_bad_i", N_FOURCC('B', 'A', 'D', '_'), false},     // unparsable
        {"v_nameonly", N_FOURCC('B', 'A', 'D', '_'), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, cl->AddSignal(c.protoDef, c.id)) << c.protoDef;
    }
    // OnHit from SetUp plus onmiss, the only case accepted above.
    EXPECT_EQ(2, cl->GetNumSignals());

    // the super class chain counts too, in both directions
    nClass* rootClass = ks->FindClass("nroot");
    EXPECT_TRUE(rootClass->AddSignal("v_ondie_v", N_FOURCC('D', 'I', 'E', '_')));
    // The sub class may not reuse a name or an id already held by its super class.
    EXPECT_FALSE(cl->AddSignal("v_ondie_i", N_FOURCC('D', 'I', 'E', '2')));
    EXPECT_FALSE(cl->AddSignal("v_ondie2_i", N_FOURCC('D', 'I', 'E', '_')));
    EXPECT_NE(nullptr, cl->FindSignalByName("ondie"));
    // The reverse lookup fails: a super class does not see its sub class's signals.
    EXPECT_EQ(nullptr, rootClass->FindSignalByName("onhit"));
    // Own signals come first in the order added, then the super class's.
    EXPECT_EQ("v_OnHit_i v_onmiss_i v_ondie_v", Call(emitter, "getsignals", [](nCmd*) {}));
    EXPECT_EQ("v_ondie_v", Call(ks->Lookup("/sys"), "getsignals", [](nCmd*) {}));
}

TEST_F(SignalTest, ScriptCommandsAddBindAndUnbind)
{
    nRoot* a = Target("a");
    auto addsignal = [&](const char* proto, const char* id) {
        return Call(a, "addsignal", [&](nCmd* cmd) {
            cmd->In()->SetS(proto);
            cmd->In()->SetS(id);
        });
    };
    EXPECT_EQ("true", addsignal("v_OnShot_i", "SHOT"));
    // A numeric id string is read as a number, so "12345" becomes id 12345.
    EXPECT_EQ("true", addsignal("v_onboom_i", "12345"));
    // An id of zero is refused, and so is "word5", which is neither four characters nor a number.
    EXPECT_EQ("false", addsignal("v_onzero_i", "0"));
    EXPECT_EQ("false", addsignal("v_onword_i", "word5"));
    EXPECT_EQ(cl->FindSignalByName("onboom"), cl->FindSignalById(12345));
    EXPECT_EQ(cl->FindSignalByName("onshot"), cl->FindSignalById(N_FOURCC('T', 'O', 'H', 'S')))
        << "four characters, the first in the lowest byte";

    auto bind = [&](const char* signal, const char* cmdName, int prio) {
        return Call(emitter, "bindsignal", [&](nCmd* cmd) {
            cmd->In()->SetS(signal);
            cmd->In()->SetO(a);
            cmd->In()->SetS(cmdName);
            cmd->In()->SetI(prio);
        });
    };
    EXPECT_EQ("true", bind("onshot", "hit", 1));
    EXPECT_EQ("false", bind("OnShot", "hit", 1));
    EXPECT_EQ("false", bind("onshot", "answer", 1));
    // The same target and command may be bound again at another priority; the second binding is
    // added, not merged.
    EXPECT_EQ("true", bind("onshot", "hit", 2));
    EXPECT_EQ("true", bind("onboom", "hit", 0));
    // No binding uses hitf, so nothing is removed.
    EXPECT_EQ("false", Call(emitter, "unbindsignal", [&](nCmd* cmd) {
                  cmd->In()->SetS("onshot");
                  cmd->In()->SetO(a);
                  cmd->In()->SetS("hitf");
              }));
    EXPECT_EQ("true", Call(emitter, "unbindsignal", [&](nCmd* cmd) {
                  cmd->In()->SetS("onshot");
                  cmd->In()->SetO(a);
                  cmd->In()->SetS("hit");
              }));
    // Unbinding by command name removed both hit bindings at once.
    EXPECT_EQ(0, NumBindings(emitter, N_FOURCC('T', 'O', 'H', 'S')));
    EXPECT_EQ("true", Call(emitter, "unbindobject", [&](nCmd* cmd) { cmd->In()->SetO(a); }));
    // The first call removed a's onboom binding; afterwards nothing is left to remove.
    EXPECT_EQ("false", Call(emitter, "unbindobject", [&](nCmd* cmd) { cmd->In()->SetO(a); }));
}

TEST_F(SignalTest, BindingsRunByPriorityNewestFirstAmongEquals)
{
    nRoot* a = Target("a");
    nRoot* b = Target("b");
    nRoot* c = Target("c");
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 2));
    ASSERT_TRUE(emitter->BindSignal("onhit", b, "hit", 1));
    ASSERT_TRUE(emitter->BindSignal("onhit", c, "hit", 1));
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "note", -5));
    Emit(emitter, 9);
    // Lower priority runs first (-5, 1, 1, 2), and of the two at priority 1 the one bound later,
    // c, runs before b.
    const std::vector<std::string> expected = {"a.note:9", "c.hit:9", "b.hit:9", "a.hit:9"};
    EXPECT_EQ(expected, calls);

    // a native emission passes the same arguments
    calls.clear();
    // EmitArgs passes 3 as a variadic argument instead of going through a command.
    EXPECT_TRUE(cl->FindSignalByName("onhit")->EmitArgs(emitter, 3));
    const std::vector<std::string> native = {"a.note:3", "c.hit:3", "b.hit:3", "a.hit:3"};
    EXPECT_EQ(native, calls);
}

TEST_F(SignalTest, BindingNeedsAMatchingCommand)
{
    ASSERT_TRUE(cl->AddSignal("v_onnamed_is", N_FOURCC('N', 'A', 'M', 'D')));
    nRoot* a = Target("a");
    struct Case
    {
        const char* signal;
        const char* cmdName;
        bool result;
    };
    const Case cases[] = {
        {"onhit", "hit", true},
        {"onhit", "hitf", false},      // i against f
        {"onhit", "answer", false},    // an output the signal lacks
        {"onhit", "hitname", false},   // one argument too many
        {"onhit", "nosuchcmd", false}, // no prototype to compare
        {"onnosuch", "hit", false},    // no such signal
        {"onnamed", "hitname", true},
        {"onnamed", "hit", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, emitter->BindSignal(c.signal, a, c.cmdName, 0)) << c.signal << " " << c.cmdName;
    }
    // Of the onhit cases only the first succeeded.
    EXPECT_EQ(1, NumBindings(emitter, OnHitId));

    nSignal* named = cl->FindSignalByName("onnamed");
    nCmd* cmd = named->NewCmd();
    cmd->In()->SetI(2);
    cmd->In()->SetS("two");
    emitter->Dispatch(cmd);
    named->RelCmd(cmd);
    EXPECT_EQ(std::vector<std::string>{"a.hitname:2:two"}, calls);

    EXPECT_TRUE(nSignal::IsCompatible("v_x_i", "v_y_i"));
    // A "v" input list and an empty one are treated as the same.
    EXPECT_TRUE(nSignal::IsCompatible("f_x_v", "f_y_"));
    EXPECT_FALSE(nSignal::IsCompatible("v_x_i", nullptr));
    // Input order matters: "if" and "fi" differ.
    EXPECT_FALSE(nSignal::IsCompatible("v_x_if", "v_x_fi"));
}

TEST_F(SignalTest, DeadTargetIsDroppedWhenEmitted)
{
    nRoot* a = Target("a");
    nRoot* b = Target("b");
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", b, "hit", 1));
    a->Release();
    // Releasing the target leaves its binding in place; nothing is removed until an emission
    // notices it.
    EXPECT_EQ(2, NumBindings(emitter, OnHitId)) << "kept until the next emission";
    Emit(emitter, 1);
    // Only b runs; the emission drops a's dead binding, leaving one.
    EXPECT_EQ(std::vector<std::string>{"b.hit:1"}, calls);
    EXPECT_EQ(1, NumBindings(emitter, OnHitId));
}

TEST_F(SignalTest, UnbindOperations)
{
    nRoot* a = Target("a");
    nRoot* b = Target("b");
    ASSERT_TRUE(cl->AddSignal("v_onmiss_i", N_FOURCC('M', 'I', 'S', 'S')));
    // With no binding set at all, the call has nothing to remove and returns false.
    EXPECT_FALSE(emitter->UnbindObject(a)) << "an emitter without bindings";
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "dropall", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", b, "hit", 0));
    ASSERT_TRUE(emitter->BindSignal("onmiss", a, "hit", 0));

    EXPECT_FALSE(emitter->UnbindSignal("onnosuch", a, "hit"));
    EXPECT_FALSE(emitter->UnbindSignal("onhit", a, "hitf"));
    // Both identical hit bindings go in one call; dropall and b's binding remain.
    EXPECT_TRUE(emitter->UnbindSignal("onhit", a, "hit")) << "removes both";
    EXPECT_EQ(2, NumBindings(emitter, OnHitId));
    // Removes a's remaining onhit binding (dropall) whatever its command.
    EXPECT_TRUE(emitter->UnbindTargetObject("onhit", a));
    EXPECT_FALSE(emitter->UnbindTargetObject("onhit", a));
    EXPECT_TRUE(emitter->UnbindObject(b));
    EXPECT_EQ(0, NumBindings(emitter, OnHitId));
    // Only onhit was emptied; a's onmiss binding survives until UnbindAll.
    EXPECT_EQ(1, NumBindings(emitter, N_FOURCC('M', 'I', 'S', 'S')));
    emitter->UnbindAll();
    EXPECT_FALSE(emitter->HasBindings());

    // a target's bindings on an emitter die with the emitter
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    emitter->Release();
    // The emitter is released while it still holds a binding to a.
    EXPECT_EQ(nullptr, ks->Lookup("/emitter"));
}

TEST_F(SignalTest, BoundCommandsMayUnbindOrDestroyTheEmitter)
{
    nRoot* a = Target("a");
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", emitter, "dropall", 1));
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 2));
    Emit(emitter, 5);
    // Priority 0 runs first, then dropall at 1 unbinds everything, so the priority 2 hit never
    // runs.
    const std::vector<std::string> dropped = {"a.hit:5", "emitter.dropall"};
    EXPECT_EQ(dropped, calls) << "bindings removed during the emission don't run";
    EXPECT_EQ(0, NumBindings(emitter, OnHitId));

    calls.clear();
    ASSERT_TRUE(emitter->BindSignal("onhit", emitter, "kill", 0));
    ASSERT_TRUE(emitter->BindSignal("onhit", a, "hit", 1));
    Emit(emitter, 6);
    // kill at priority 0 frees the emitter, and the hit at priority 1 is not run.
    EXPECT_EQ(std::vector<std::string>{"emitter.kill"}, calls);
    EXPECT_EQ(nullptr, ks->Lookup("/emitter"));
}

TEST_F(SignalTest, SignalServerKeepsPostedCommandsByDueTime)
{
    // Creating the server at this path makes it the instance.
    nSignalServer* server = static_cast<nSignalServer*>(ks->New("nsignalserver", "/sys/servers/signal"));
    EXPECT_EQ(server, nSignalServer::Instance());
    // With the delta locked at 0.5, each time-server Trigger moves frame time on by half a second,
    // starting at 10.0.
    nTimeServer::Instance()->LockDeltaT(0.5);
    nTimeServer::Instance()->SetTime(10.0);
    nTimeServer::Instance()->EnableFrameTime();

    nRoot* a = Target("a");
    nRoot* b = Target("b");
    nCmdProto* hit = cl->FindCmdByName("hit");
    auto post = [&](double delay, nRoot* target, int value) {
        nCmd* cmd = hit->NewCmd();
        cmd->In()->SetI(value);
        return server->PostCmd(delay, target, cmd);
    };
    EXPECT_TRUE(post(1.0, a, 3));
    // Due times come out as 11, 10.5, 10.5 and 12.
    EXPECT_TRUE(post(0.5, a, 2));
    EXPECT_TRUE(post(0.5, b, 1));
    EXPECT_TRUE(post(2.0, b, 4));
    EXPECT_EQ(4, server->GetNumPending());

    server->Trigger();
    // Frame time is still 10.0, so nothing is due yet.
    EXPECT_TRUE(calls.empty());
    nTimeServer::Instance()->Trigger();
    server->Trigger();
    const std::vector<std::string> due = {"b.hit:1", "a.hit:2"};
    // At 10.5 both half-second posts run, b's first because it was posted later; a's post due at
    // 11 waits.
    EXPECT_EQ(due, calls) << "equal due times: the later post first";

    b->Release();
    nTimeServer::Instance()->Trigger();
    nTimeServer::Instance()->Trigger();
    nTimeServer::Instance()->Trigger();
    // Frame time is now 12.0, so a's post due at 11 runs and b's post due at 12 is dropped because
    // b has been released.
    server->Trigger();
    const std::vector<std::string> all = {"b.hit:1", "a.hit:2", "a.hit:3"};
    EXPECT_EQ(all, calls) << "the command of a dead target is dropped";
    EXPECT_EQ(0, server->GetNumPending());

    // the pool holds 512 entries; the ones left pending go with the server
    for (int i = 0; i < nSignalServer::NumPostEntries; i++)
    {
        ASSERT_TRUE(post(100.0, a, i));
    }
    nCmd* extra = hit->NewCmd();
    // With every entry taken the post is refused, and the caller still holds the command and must
    // release it.
    EXPECT_FALSE(server->PostCmd(1.0, a, extra));
    hit->RelCmd(extra);
    server->Release();
    // After the server is gone, Instance hits the singleton assertion.
    EXPECT_OSTREL_FATAL(nSignalServer::Instance(), "0 != Singleton");
}

namespace
{
/// invokes the binding with a native argument list, as Emit receives one
bool InvokeWith(nSignalBinding* binding, ...)
{
    va_list args;
    // The va_list is built from the arguments after binding, as a native Emit passes them.
    va_start(args, binding);
    const bool result = binding->Invoke(args);
    va_end(args);
    return result;
}
}

TEST_F(SignalTest, ABindingRunsItsTargetsCommandWithTheArgumentsItIsGiven)
{
    nRoot* a = Target("a");
    nSignalBindingCmdProto hitName(a, "hitname", 0);
    nCmdProto* proto = a->GetClass()->FindCmdByName("hitname");
    ASSERT_NE(nullptr, proto);
    // The integer and the string fill the command's "is" inputs in order.
    EXPECT_TRUE(InvokeWith(&hitName, 7, "seven"));
    EXPECT_EQ(std::vector<std::string>{"a.hitname:7:seven"}, calls);
    EXPECT_STREQ("v_hitname_is", hitName.GetProtoDef());
    EXPECT_TRUE(hitName.IsBoundWithObject(a));
    EXPECT_FALSE(hitName.IsBoundWithObject(this->emitter));
    EXPECT_TRUE(hitName.IsBoundWithCmdProto(proto));
    EXPECT_FALSE(hitName.IsBoundWithCmdProto(a->GetClass()->FindCmdByName("hit")));
    EXPECT_TRUE(hitName.IsBoundWithCmdName("hitname"));
    EXPECT_TRUE(hitName.IsBoundWithCmdId(N_FOURCC('H', 'I', 'T', 'N')));
    EXPECT_FALSE(hitName.IsBoundWithCmdId(N_FOURCC('H', 'I', 'T', '_')));
    // Passing a null prototype trips the assertion instead of returning false.
    EXPECT_OSTREL_FATAL(hitName.IsBoundWithCmdProto(nullptr), "expression: cmdp\n");

    // a command the class lacks: bound to nothing, runs nothing
    calls.clear();
    nSignalBindingCmdProto none(a, "nosuchcommand", 0);
    // The target still exists, so the binding counts as valid even though it found no command.
    EXPECT_TRUE(none.IsValid());
    EXPECT_FALSE(InvokeWith(&none, 7));
    // Without a command there is no prototype, so GetProtoDef answers null.
    EXPECT_EQ(nullptr, none.GetProtoDef());
    EXPECT_FALSE(none.IsBoundWithCmdId(N_FOURCC('H', 'I', 'T', 'N')));

    // a target that is gone: the binding is no longer valid and runs nothing
    a->Release();
    // Releasing the target invalidates the binding, and invoking it then logs nothing.
    EXPECT_FALSE(hitName.IsValid());
    EXPECT_FALSE(InvokeWith(&hitName, 8, "eight"));
    EXPECT_TRUE(calls.empty());
}
