#ifndef N_SCRIPTSERVER_H
#define N_SCRIPTSERVER_H
//------------------------------------------------------------------------------
//  nScriptServer: base class of the script languages.
//  Placeholder until scripting is built: runs nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nScriptServer : public nRoot
{
public:
    nScriptServer() {}

protected:
    ~nScriptServer() override {}
};

#endif
