//------------------------------------------------------------------------------
//  nCmdProto: prototype parsing and the cached command object.
//------------------------------------------------------------------------------
#include "kernel/ncmdproto.h"
#include "kernel/ncmd.h"

#include <cstring>

namespace
{
// The letters accepted here are the same ones nArg::Reset turns into types.
bool IsArgLetter(char c)
{
    return c == 'b' || c == 'f' || c == 'i' || c == 'l' || c == 'o' || c == 's';
}

/// reads type letters up to 'stop' (0 for the end of the string); 'v' adds
/// nothing; returns the position of the stop character or null when invalid
const char* ReadTypes(const char* p, char stop, nString& types)
{
    // Hitting '_' or the end of the string before the stop character makes the section invalid, so
    // the input section may contain no '_'. A 'v' is skipped, so "v" means no arguments.
    for (; *p != stop; ++p)
    {
        if (*p == 0 || *p == '_')
        {
            return nullptr;
        }
        if (*p == 'v')
        {
            continue;
        }
        if (!IsArgLetter(*p))
        {
            return nullptr;
        }
        types.AppendRange(p, 1);
    }
    return p;
}

nString ProtoName(const char* protoDef)
{
    nString outTypes, name, inTypes;
    nCmdProto::Parse(protoDef, outTypes, name, inTypes);
    return name;
}
}

// Format is outtypes_name_intypes; for example, "i_getcount_v" gives out "i", name "getcount" and
// no inputs, and "v_setpos_ff" gives no outputs and inputs "ff". The name ends at the next '_', so
// it can contain none and must not be empty. On any failure all three strings stay empty.
bool nCmdProto::Parse(const char* protoDef, nString& outTypes, nString& name, nString& inTypes)
{
    outTypes.Clear();
    name.Clear();
    inTypes.Clear();
    if (!protoDef)
    {
        return false;
    }
    const char* p = ReadTypes(protoDef, '_', outTypes);
    if (!p)
    {
        return false;
    }
    const char* nameStart = p + 1;
    const char* nameEnd = strchr(nameStart, '_');
    if (!nameEnd || nameEnd == nameStart)
    {
        return false;
    }
    if (!ReadTypes(nameEnd + 1, 0, inTypes))
    {
        return false;
    }
    // a command has 16 argument slots in all
    if (outTypes.Length() + inTypes.Length() > N_MAXNUM_ARGS)
    {
        return false;
    }
    name.Set(nameStart, int(nameEnd - nameStart));
    return true;
}

// The base node needs its name in the initializer list, so the prototype is parsed once there by
// ProtoName and again in the body. An invalid prototype yields an empty name.
nCmdProto::nCmdProto(const char* protoDef, nFourCC fourcc) :
    nHashNode(ProtoName(protoDef).Get()),
    id(fourcc),
    numInArgs(0),
    numOutArgs(0),
    cmdLocked(false),
    cmdTemplate(nullptr)
{
    nString outTypes, name, inTypes;
    if (!Parse(protoDef, outTypes, name, inTypes))
    {
        n_assert2(0, "Invalid prototype definition for nCmdProto");
    }
    this->protoDef = protoDef;
    this->numOutArgs = uchar(outTypes.Length());
    this->numInArgs = uchar(inTypes.Length());

    // The template command gets each slot reset to its declared type: inputs after the outputs,
    // outputs from slot 0. SetFromVaList and the command procedures rely on these types being set.
    this->cmdTemplate = new nCmd(this);
    for (int i = 0; i < this->numInArgs; i++)
    {
        this->cmdTemplate->GetArg(this->numOutArgs + i)->Reset(inTypes[i]);
    }
    for (int i = 0; i < this->numOutArgs; i++)
    {
        this->cmdTemplate->GetArg(i)->Reset(outTypes[i]);
    }
    // Rewind puts the argument cursors back to their start after the slots were filled by index.
    this->cmdTemplate->Rewind();
}

nCmdProto::~nCmdProto()
{
    delete this->cmdTemplate;
}

// The first caller gets the shared template and locks it. A nested call made while it is locked
// gets a heap copy instead. Either way the command must go back through RelCmd.
nCmd* nCmdProto::NewCmd()
{
    if (!this->cmdLocked)
    {
        this->cmdLocked = true;
        this->cmdTemplate->Rewind();
        return this->cmdTemplate;
    }
    // nested use of the same command gets its own copy
    return new nCmd(*this->cmdTemplate);
}

// Releasing the template only unlocks it and leaves its argument values in place; a copy is
// cleared and deleted.
void nCmdProto::RelCmd(nCmd* cmd)
{
    n_assert(cmd);
    if (cmd == this->cmdTemplate)
    {
        n_assert(cmdLocked);
        this->cmdLocked = false;
    }
    else
    {
        cmd->ClearArgs();
        delete cmd;
    }
}

//------------------------------------------------------------------------------
nCmdProtoNative::nCmdProtoNative(const char* protoDef, nFourCC fourcc, CmdProc proc) :
    nCmdProto(protoDef, fourcc),
    cmd_proc(proc)
{
}

// Runs the native procedure on the object with the filled command and always reports success.
bool nCmdProtoNative::Dispatch(nObject* obj, nCmd* cmd)
{
    n_assert(this->cmd_proc);
    this->cmd_proc(obj, cmd);
    return true;
}
