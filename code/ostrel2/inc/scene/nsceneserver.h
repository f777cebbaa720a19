#ifndef N_SCENESERVER_H
#define N_SCENESERVER_H
//------------------------------------------------------------------------------
//  nSceneServer: the scene frame server at /sys/servers/scene.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nSceneServer : public nRoot
{
public:
    nSceneServer();
    static nSceneServer* Instance();

protected:
    ~nSceneServer() override;

private:
    static nSceneServer* Singleton;
};

#endif
