#ifndef N_CMDPROTO_H
#define N_CMDPROTO_H
//------------------------------------------------------------------------------
//  nCmdProto: a script command's prototype, parsed from a string such as
//  "v_setname_s" (output types, name, input types) and identified by a
//  four-character code. It keeps one command object ready, typed by the
//  prototype, and hands out copies while that one is in use.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nhashnode.h"
#include "util/nstring.h"

class nCmd;
class nObject;

class nCmdProto : public nHashNode
{
public:
    /// an invalid prototype string is a fatal assertion
    nCmdProto(const char* protoDef, nFourCC id);
    virtual ~nCmdProto();
    /// run the command on an object
    virtual bool Dispatch(nObject* obj, nCmd* cmd) = 0;

    /// split a prototype string into output type letters, name and input
    /// type letters ('v' dropped); false when the string is not valid
    static bool Parse(const char* protoDef, nString& outTypes, nString& name, nString& inTypes);

    /// the cached command when free, else a copy of it
    nCmd* NewCmd();
    /// give back a command obtained from NewCmd()
    void RelCmd(nCmd* cmd);

    nFourCC GetId() const { return this->id; }
    const char* GetProtoDef() const { return this->protoDef.Get(); }
    int GetNumInArgs() const { return this->numInArgs; }
    int GetNumOutArgs() const { return this->numOutArgs; }
    int GetNumArgs() const { return this->numInArgs + this->numOutArgs; }
    bool IsLocked() const { return this->cmdLocked; }

private:
    nCmdProto(const nCmdProto&) = delete;
    nCmdProto& operator=(const nCmdProto&) = delete;

    nFourCC id;
    uchar numInArgs;
    uchar numOutArgs;
    bool cmdLocked;
    nCmd* cmdTemplate;
    nString protoDef;
};

//------------------------------------------------------------------------------
/// A prototype implemented by a plain procedure taking (object, command).
class nCmdProtoNative : public nCmdProto
{
public:
    typedef void (*CmdProc)(nObject* obj, nCmd* cmd);

    nCmdProtoNative(const char* protoDef, nFourCC id, CmdProc proc);
    bool Dispatch(nObject* obj, nCmd* cmd) override;

private:
    CmdProc cmd_proc;
};

#endif
