#ifndef N_GUISERVER_H
#define N_GUISERVER_H
//------------------------------------------------------------------------------
//  nGuiServer: the GUI server at /sys/servers/gui.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nGuiServer : public nRoot
{
public:
    nGuiServer();
    static nGuiServer* Instance();

protected:
    ~nGuiServer() override;

private:
    static nGuiServer* Singleton;
};

#endif
