#ifndef N_DSOUNDSERVER3_H
#define N_DSOUNDSERVER3_H
//------------------------------------------------------------------------------
//  nDSoundServer3: the device audio server at /sys/servers/audio.
//  Placeholder until its subsystem is built: the abstract audio server's
//  behaviour, playing nothing.
//------------------------------------------------------------------------------
#include "audio3/naudioserver3.h"
#include "kernel/nsingleton.h"

class nDSoundServer3 : public nAudioServer3
{
    N_DECLARE_SINGLETON(nDSoundServer3)

public:
    nDSoundServer3();

protected:
    ~nDSoundServer3() override;
};

#endif
