//------------------------------------------------------------------------------
//  Script test fixture and test classes.
//------------------------------------------------------------------------------
#include "scripttest.h"

#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/npersistserver.h"
#include "support/testenv.h"

// Makes the Tcl server class's init and new functions known here, for SetUp's AddModule call.
N_DECLARE_CLASS(nTclServer)
N_IMPLEMENT_CLASS_CMDS(nTestNode, "nroot")
N_IMPLEMENT_CLASS_CMDS(nTestValue, "nobject")

nTestNode::nTestNode() : isSet(false), i(0), f(0.0f), b(false), o(nullptr)
{
}

// Parent commands are saved first. setall is saved only once setall has been called on this node,
// so a fresh node adds nothing of its own.
bool nTestNode::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
    {
        return false;
    }
    if (this->isSet)
    {
        nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'T', 'A'));
        cmd->In()->SetI(this->i);
        cmd->In()->SetF(this->f);
        // An empty string is saved as null, the same form n_getall answers.
        cmd->In()->SetS(this->s.IsEmpty() ? nullptr : this->s.Get());
        cmd->In()->SetB(this->b);
        cmd->In()->SetO(this->o);
        ps->PutCmd(cmd);
    }
    return true;
}

// setvalue is always saved, even for the default 0.
bool nTestValue::SaveCmds(nPersistServer* ps)
{
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'V', 'A', 'L'));
    cmd->In()->SetI(this->value);
    ps->PutCmd(cmd);
    return true;
}

namespace
{
nTestNode* Node(nObject* obj)
{
    return static_cast<nTestNode*>(obj);
}

// Arguments are read in the prototype's order "ifsbo": int, float, string, bool, object. A null
// string is stored as an empty nString, which n_getall and SaveCmds turn back into null.
void n_setall(nObject* self, nCmd* cmd)
{
    nTestNode* n = Node(self);
    n->isSet = true;
    n->i = cmd->In()->GetI();
    n->f = cmd->In()->GetF();
    const char* str = cmd->In()->GetS();
    n->s = str ? str : "";
    n->b = cmd->In()->GetB();
    n->o = cmd->In()->GetO();
}

void n_getall(nObject* self, nCmd* cmd)
{
    nTestNode* n = Node(self);
    cmd->Out()->SetI(n->i);
    cmd->Out()->SetF(n->f);
    cmd->Out()->SetS(n->s.IsEmpty() ? nullptr : n->s.Get());
    cmd->Out()->SetB(n->b);
    cmd->Out()->SetO(n->o);
}

void n_getpair(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Node(self)->i);
    cmd->Out()->SetS(Node(self)->s.Get());
}

// Answers a three-element list whose last element is a two-element list, which Tcl shows as "1 {a
// b} {true null}".
void n_getlist(nObject*, nCmd* cmd)
{
    nArg* inner = new nArg[2];
    inner[0].SetB(true);
    inner[1].SetO(nullptr);
    nArg* outer = new nArg[3];
    outer[0].SetI(1);
    outer[1].SetS("a b");
    outer[2].SetL(inner, 2);
    cmd->Out()->SetL(outer, 3);
}

// Makes the child relative to self by making self the working object just for the New call, then
// restores the previous one.
void n_newchild(nObject* self, nCmd* cmd)
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(static_cast<nRoot*>(self));
    ks->New("ntestnode", cmd->In()->GetS());
    ks->PopCwd();
}

void n_setvalue(nObject* self, nCmd* cmd)
{
    static_cast<nTestValue*>(self)->value = cmd->In()->GetI();
}

void n_getvalue(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(static_cast<nTestValue*>(self)->value);
}
}

// Each prototype is outputs, name and inputs joined by underscores, one letter per argument (i, f,
// s, b, o, l; v for none). The four-character code is what SaveCmds and
// WriteMadeAndSelectedChildren pass to GetCmd.
void n_initcmds_nTestNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setall_ifsbo", N_FOURCC('S', 'E', 'T', 'A'), n_setall);
    cl->AddCmd("ifsbo_getall_v", N_FOURCC('G', 'E', 'T', 'A'), n_getall);
    cl->AddCmd("is_getpair_v", N_FOURCC('G', 'P', 'A', 'I'), n_getpair);
    cl->AddCmd("l_getlist_v", N_FOURCC('G', 'L', 'S', 'T'), n_getlist);
    cl->AddCmd("v_newchild_s", N_FOURCC('N', 'C', 'H', 'D'), n_newchild);
    cl->EndCmds();
}

void n_initcmds_nTestValue(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setvalue_i", N_FOURCC('S', 'V', 'A', 'L'), n_setvalue);
    cl->AddCmd("i_getvalue_v", N_FOURCC('G', 'V', 'A', 'L'), n_getvalue);
    cl->EndCmds();
}

//------------------------------------------------------------------------------
void ScriptTest::SetUp()
{
    // The kernel comes first, then the three modules, then the Tcl server at /sys/servers/script.
    // TearDown deletes only the kernel.
    this->ks = new nKernelServer;
    this->ks->AddModule("ntclserver", n_init_nTclServer, n_new_nTclServer);
    this->ks->AddModule("ntestnode", n_init_nTestNode, n_new_nTestNode);
    this->ks->AddModule("ntestvalue", n_init_nTestValue, n_new_nTestValue);
    this->tcl = static_cast<nTclServer*>(this->ks->New("ntclserver", "/sys/servers/script"));
    this->dir = testenv::MakeTempDir("script") + "/";
}

void ScriptTest::TearDown()
{
    delete this->ks;
}

// Errors are non-fatal only for this one Run, and the earlier setting is restored, so a test's own
// SetFailOnError choice survives Eval.
std::string ScriptTest::Eval(const std::string& script)
{
    const bool oldFail = this->tcl->GetFailOnError();
    this->tcl->SetFailOnError(false);
    nString result;
    const bool ok = this->tcl->Run(script.c_str(), result);
    this->tcl->SetFailOnError(oldFail);
    return ok ? std::string(result.Get()) : std::string("ERROR: ") + result.Get();
}

// The persist server is used only to get command objects; each is released through its prototype
// right after writing. Once ok is false, the later writes are skipped.
bool ScriptTest::WriteMadeAndSelectedChildren(nScriptServer* saver, const std::string& path, nTestNode* top)
{
    nPersistServer* ps = this->ks->GetPersistServer();
    nFile* file = saver->WriteBegin(path.c_str(), top);
    if (!file)
    {
        return false;
    }
    nTestNode* made = static_cast<nTestNode*>(top->Find("made"));
    nTestNode* kept = static_cast<nTestNode*>(top->Find("kept"));
    bool ok = (nullptr != made) && (nullptr != kept);

    nCmd* create = ps->GetCmd(top, N_FOURCC('N', 'C', 'H', 'D'));
    create->In()->SetS("made");
    // made is written as top's newchild "made" command, which creates and enters it.
    ok = ok && saver->WriteBeginNewObjectCmd(file, made, top, create);
    create->GetProto()->RelCmd(create);
    for (nTestNode* child : {made, kept})
    {
        if (child == kept)
        {
            // Only kept, which already exists, needs an explicit select.
            ok = ok && saver->WriteBeginSelObject(file, kept, top);
        }
        nCmd* set = ps->GetCmd(child, N_FOURCC('S', 'E', 'T', 'A'));
        set->In()->SetI(child->i);
        // The float is always 0.5 and the bool true, whatever the node holds.
        set->In()->SetF(0.5f);
        set->In()->SetS(child->GetName());
        set->In()->SetB(true);
        set->In()->SetO(nullptr);
        ok = ok && saver->WriteCmd(file, set);
        set->GetProto()->RelCmd(set);
        ok = ok && saver->WriteEndObject(file, child, top);
    }
    // WriteEnd is evaluated before ok, so the file is finished even after a failed write.
    return saver->WriteEnd(file) && ok;
}
