//------------------------------------------------------------------------------
//  FeedbackLoop and AngleFeedbackLoop: fixed steps towards the goal, the
//  half second caught up after a stall, time running backwards, and angles
//  that turn the shorter way round.
//------------------------------------------------------------------------------
#include "util/anglefeedbackloop.h"
#include "util/feedbackloop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// the state after n steps from state towards goal, as the loop computes it
float Steps(float state, float goal, float gain, int n)
{
    for (int i = 0; i < n; i++)
    {
        state += (state - goal) * gain * 0.001f;
    }
    return state;
}
}

TEST(FeedbackLoop, StepsTowardsTheGoalAtAFixedRate)
{
    FeedbackLoop loop;
    EXPECT_EQ(0.0, loop.GetTime());
    EXPECT_EQ(0.001f, loop.GetStepSize());
    EXPECT_EQ(-1.0f, loop.GetGain());

    loop.Reset(10.0, 0.001f, -25.0f, vector3(1, 2, 3));
    EXPECT_EQ(vector3(1, 2, 3), loop.GetGoal());
    EXPECT_EQ(vector3(1, 2, 3), loop.GetState());
    loop.SetGoal(vector3(11, 2, -7));
    // one frame of 1/60 s: 17 steps
    loop.Update(10.0 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(Steps(1, 11, -25.0f, 17), loop.GetState().x);
    EXPECT_FLOAT_EQ(2.0f, loop.GetState().y);
    EXPECT_FLOAT_EQ(Steps(3, -7, -25.0f, 17), loop.GetState().z);
    EXPECT_GE(loop.GetTime(), 10.0 + 1.0 / 60.0);

    // a time before the loop's only moves the loop's time back
    const vector3 before = loop.GetState();
    loop.Update(5.0);
    EXPECT_EQ(before, loop.GetState());
    EXPECT_EQ(5.0, loop.GetTime());
}

TEST(FeedbackLoop, AfterAStallOnlyHalfASecondIsCaughtUp)
{
    FeedbackLoop late;
    late.Reset(1.0, 0.001f, -1.0f, vector3(0, 0, 0));
    late.SetGoal(vector3(10, 0, 0));
    late.Update(3.0);
    EXPECT_FLOAT_EQ(Steps(0, 10, -1.0f, 500), late.GetState().x);
    EXPECT_NEAR(3.0, late.GetTime(), 0.001);

    // the same as an update half a second on
    FeedbackLoop onTime;
    onTime.Reset(1.0, 0.001f, -1.0f, vector3(0, 0, 0));
    onTime.SetGoal(vector3(10, 0, 0));
    onTime.Update(1.5);
    EXPECT_EQ(onTime.GetState(), late.GetState());
}

TEST(AngleFeedbackLoop, TurnsTheShorterWayRound)
{
    // from 0.1 to 6.2: down through 0, never past pi
    AngleFeedbackLoop loop;
    loop.Reset(0.0, 0.001f, -6.0f, 0.1f);
    loop.SetGoal(6.2f);
    loop.Update(0.01);
    EXPECT_LT(loop.GetState(), 0.1f);
    float farthest = 0.0f;
    for (int frame = 1; frame <= 300; frame++)
    {
        loop.Update(0.01 * frame);
        const float state = loop.GetState();
        ASSERT_TRUE(state >= 0.0f && state < 6.2831853f) << state;
        farthest = std::fmax(farthest, std::fmin(state, 6.2831853f - state));
    }
    EXPECT_LE(farthest, 0.1f) << "it stays between 6.2 and 0.1 by way of 0";
    EXPECT_NEAR(6.2f, loop.GetState(), 1e-3f);

    // and from 6.2 to 0.1 the other way, up through 2pi
    loop.Reset(0.0, 0.001f, -6.0f, 6.2f);
    loop.SetGoal(0.1f);
    loop.Update(0.01);
    EXPECT_GT(loop.GetState(), 6.2f);
}

TEST(AngleFeedbackLoop, RestsOnTheGoalOnceClose)
{
    AngleFeedbackLoop loop;
    loop.Reset(0.0, 0.001f, -6.0f, 1.0f);
    // a goal outside [0, 2pi) is approached as its wrapped angle and taken
    // as given once reached
    loop.SetGoal(1.0f + 6.2831853f);
    loop.Update(0.2);
    EXPECT_EQ(1.0f + 6.2831853f, loop.GetState());
    EXPECT_EQ(0.2, loop.GetTime());

    // a huge angle wraps without looping for ever
    loop.Reset(0.0, 0.001f, -6.0f, -1e30f);
    loop.SetGoal(0.5f);
    loop.Update(0.5);
    EXPECT_TRUE(loop.GetState() >= 0.0f && loop.GetState() < 6.2831853f);
}
