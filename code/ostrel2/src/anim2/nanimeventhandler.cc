//------------------------------------------------------------------------------
//  nAnimEventHandler
//------------------------------------------------------------------------------
#include "anim2/nanimeventhandler.h"
#include "anim2/nanimeventtrack.h"

// The handler holds no state here, so construction and destruction have nothing to do.
nAnimEventHandler::nAnimEventHandler()
{
}

nAnimEventHandler::~nAnimEventHandler()
{
}

// The base handler does nothing but log the track's name and the event's time, printed with %f.
void nAnimEventHandler::HandleEvent(const nAnimEventTrack& track, int eventIndex)
{
    n_assert2(eventIndex >= 0 && eventIndex < track.GetNumEvents(), "the event must belong to the track");
    n_log_print("nAnimEventHandler::HandleEvent(%s, %f)\n", track.GetName().Get(),
                track.GetEvent(eventIndex).GetTime());
}
