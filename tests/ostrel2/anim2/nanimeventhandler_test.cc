/*
 * Checks the base event handler: it prints the track name and the chosen event's time in call
 * order, and it refuses an index past the track's events. Its reference count starts from the
 * single AddRef.
 */
#include "anim2/nanimeventhandler.h"
#include "anim2/nanimeventtrack.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

TEST(AnimEventHandlerTest, BaseHandlerLogsTheTrackAndEventTime)
{
    nAnimEventTrack track;
    track.SetName("footsteps");
    track.SetNumEvents(2);
    EXPECT_EQ(2, track.GetNumEvents());
    // Events made by SetNumEvents start with a scale of one on every axis and, as the printed
    // output shows, a time of 0.
    EXPECT_EQ(vector3(1, 1, 1), track.GetEvent(0).GetScale());
    nAnimEvent event;
    event.SetTime(0.25f);
    track.SetEvent(1, event);

    nAnimEventHandler* handler = new nAnimEventHandler;
    handler->AddRef();
    testing::internal::CaptureStdout();
    handler->HandleEvent(track, 1);
    handler->HandleEvent(track, 0);
    EXPECT_EQ("nAnimEventHandler::HandleEvent(footsteps, 0.250000)\n"
              "nAnimEventHandler::HandleEvent(footsteps, 0.000000)\n",
              testing::internal::GetCapturedStdout());
    // Index 2 equals the event count, one past the last event.
    EXPECT_OSTREL_FATAL(handler->HandleEvent(track, 2), "the event must belong to the track");

    // the holder's release lowers the count, the next one deletes
    EXPECT_EQ(1, handler->GetRefCount());
    EXPECT_EQ(0, handler->Release());
    EXPECT_EQ(0, handler->GetRefCount());
    handler->Release();
}
