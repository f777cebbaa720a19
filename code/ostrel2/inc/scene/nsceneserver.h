#ifndef N_SCENESERVER_H
#define N_SCENESERVER_H
//------------------------------------------------------------------------------
//  nSceneServer: the scene frame server at /sys/servers/scene.
//  Placeholder until its subsystem is built: a named singleton whose frame
//  operations draw nothing and only note that they were called.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"

class nSceneServer : public nRoot
{
    N_DECLARE_SINGLETON(nSceneServer)
public:
    nSceneServer();

    /// starts a frame seen through the view; false when it cannot be drawn
    virtual bool BeginScene(const matrix44& viewMatrix);
    /// ends the frame's attachment phase
    virtual void EndScene();
    virtual void RenderScene();
    virtual void PresentScene();

protected:
    ~nSceneServer() override;

private:
};

#endif
