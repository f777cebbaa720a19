//------------------------------------------------------------------------------
//  script/command.cc
//------------------------------------------------------------------------------
#include "script/command.h"

VL_IMPLEMENT_FACTORY(Script::Command, Foundation::RefCounted)

namespace Script
{
Command::Command()
{
}

Command::~Command()
{
}

int Command::Execute()
{
    // The server's command procedure hands this value to Tcl unchanged, so an override must return
    // a Tcl completion code, such as 0 for success.
    return 1;
}

nString Command::GetHelp() const
{
    return nString("NONE");
}
}
