#ifndef SCRIPT_COMMAND_H
#define SCRIPT_COMMAND_H
//------------------------------------------------------------------------------
//  Script::Command
//
//  A framework command known to the Tcl interpreter under its class name
//  (its type record's name). A derived class does its work in Execute() and
//  describes itself in GetHelp(); the base does nothing and fails.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

namespace Script
{
class Command : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Command)
public:
    Command();
    virtual ~Command();

    /// runs the command; a Tcl completion code (the base: 1, an error)
    virtual int Execute();
    /// one line on what the command does
    virtual nString GetHelp() const;

    /// the name in the interpreter: the class name
    const nString& GetName() const { return this->GetRtti()->GetName(); }
};
}
#endif
