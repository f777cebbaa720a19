#ifndef N_DSHOWSERVER_H
#define N_DSHOWSERVER_H
//------------------------------------------------------------------------------
//  nDShowServer: the video playback server at /sys/servers/video.
//  Placeholder until its subsystem is built: a named singleton whose
//  per-frame trigger plays nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nDShowServer : public nRoot
{
    N_DECLARE_SINGLETON(nDShowServer)
public:
    nDShowServer();
    /// advances video playback once per frame
    virtual void Trigger();

protected:
    ~nDShowServer() override;

private:
};

#endif
