#ifndef TESTS_SUPPORT_CMDCALL_H
#define TESTS_SUPPORT_CMDCALL_H
//------------------------------------------------------------------------------
//  A script command called by name with its arguments as text, the way a
//  script calls it, and its results as text: for tests of script commands
//  that need no interpreter.
//
//  Header only: the test support library links no engine, the programs
//  that include this do.
//------------------------------------------------------------------------------
#include "kernel/nclass.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace cmdcall
{
/// one output argument as text: ints and floats printed, objects by full
/// name ("null" for none), lists in brackets separated by blanks
inline std::string ArgText(nArg* arg)
{
    std::ostringstream s;
    switch (arg->GetType())
    {
    case nArg::Void:
        s << "void";
        break;
    case nArg::Int:
        s << arg->GetI();
        break;
    case nArg::Float:
        s << arg->GetF();
        break;
    case nArg::Bool:
        s << (arg->GetB() ? "true" : "false");
        break;
    case nArg::String:
        s << (arg->GetS() ? arg->GetS() : "(null)");
        break;
    case nArg::Object:
    {
        nObject* o = arg->GetO();
        s << (o ? static_cast<nRoot*>(o)->GetFullName().Get() : "null");
        break;
    }
    case nArg::List:
    {
        nArg* elements = nullptr;
        const int num = arg->GetL(elements);
        s << "[";
        for (int i = 0; i < num; i++)
        {
            s << (i ? " " : "") << ArgText(&elements[i]);
        }
        s << "]";
        break;
    }
    default:
        s << "?";
        break;
    }
    return s.str();
}

/// runs a command by name the way a script does: inputs are converted to
/// the prototype's types ('o' is a path looked up), every output is
/// rendered with ArgText and joined with blanks; "no such command" and
/// "wrong argument count" when it can't run
inline std::string Call(nObject* obj, const char* cmdName, const std::vector<std::string>& inputs = {})
{
    nCmdProto* proto = obj->GetClass()->FindCmdByName(cmdName);
    if (!proto)
    {
        return "no such command";
    }
    nString outTypes, name, inTypes;
    nCmdProto::Parse(proto->GetProtoDef(), outTypes, name, inTypes);
    if (size_t(inTypes.Length()) != inputs.size())
    {
        return "wrong argument count";
    }
    nCmd* cmd = proto->NewCmd();
    for (int i = 0; i < inTypes.Length(); i++)
    {
        const std::string& text = inputs[size_t(i)];
        nArg* arg = cmd->In();
        switch (inTypes[i])
        {
        case 'i':
            arg->SetI(atoi(text.c_str()));
            break;
        case 'f':
            arg->SetF(float(atof(text.c_str())));
            break;
        case 'b':
            arg->SetB(text == "true");
            break;
        case 's':
            arg->SetS(text.c_str());
            break;
        case 'o':
            arg->SetO(nKernelServer::Instance()->Lookup(text.c_str()));
            break;
        default:
            break;
        }
    }
    obj->Dispatch(cmd);
    std::string result;
    for (int i = 0; i < cmd->GetNumOutArgs(); i++)
    {
        result += (i ? " " : "") + ArgText(cmd->Out());
    }
    proto->RelCmd(cmd);
    return result;
}
}

#endif
