#ifndef N_DSHOWSERVER_H
#define N_DSHOWSERVER_H
//------------------------------------------------------------------------------
//  nDShowServer: the video playback server at /sys/servers/video.
//  Placeholder until its subsystem is built: a named singleton whose
//  per-frame trigger plays nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nDShowServer : public nRoot
{
public:
    nDShowServer();
    static nDShowServer* Instance();
    /// advances video playback once per frame
    virtual void Trigger();

protected:
    ~nDShowServer() override;

private:
    static nDShowServer* Singleton;
};

#endif
