#ifndef N_DSOUNDSERVER3_H
#define N_DSOUNDSERVER3_H
//------------------------------------------------------------------------------
//  nDSoundServer3: the audio server at /sys/servers/audio.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nDSoundServer3 : public nRoot
{
public:
    nDSoundServer3();
    static nDSoundServer3* Instance();

protected:
    ~nDSoundServer3() override;

private:
    static nDSoundServer3* Singleton;
};

#endif
