#ifndef N_DSOUNDSERVER3_H
#define N_DSOUNDSERVER3_H
//------------------------------------------------------------------------------
//  nDSoundServer3: the audio server at /sys/servers/audio.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nDSoundServer3 : public nRoot
{
    N_DECLARE_SINGLETON(nDSoundServer3)
public:
    nDSoundServer3();

protected:
    ~nDSoundServer3() override;

private:
};

#endif
