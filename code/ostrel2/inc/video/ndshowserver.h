#ifndef N_DSHOWSERVER_H
#define N_DSHOWSERVER_H
//------------------------------------------------------------------------------
//  nDShowServer: the video playback server at /sys/servers/video.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nDShowServer : public nRoot
{
public:
    nDShowServer();
    static nDShowServer* Instance();

protected:
    ~nDShowServer() override;

private:
    static nDShowServer* Singleton;
};

#endif
