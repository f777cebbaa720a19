#ifndef N_ANIMEVENTHANDLER_H
#define N_ANIMEVENTHANDLER_H
//------------------------------------------------------------------------------
//  nAnimEventHandler: receives the animation events a character passes
//  while its clips play. The base only logs them; the framework derives the
//  handler that plays sounds and effects.
//
//  Counted outside the object tree: whoever stores a handler takes a
//  reference and gives it back when it replaces or drops it.
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"

class nAnimEventTrack;

class nAnimEventHandler : public nRefCounted
{
public:
    nAnimEventHandler();
    /// called once for every event of the track that was passed
    virtual void HandleEvent(const nAnimEventTrack& track, int eventIndex);

protected:
    ~nAnimEventHandler() override;
};

#endif
