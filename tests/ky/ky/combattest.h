#ifndef TESTS_KY_KY_COMBATTEST_H
#define TESTS_KY_KY_COMBATTEST_H
//------------------------------------------------------------------------------
//  The fight's tests: each runs in its own combat world (the game's sounds
//  included), the kernel log captured; frames are 1/64 s of game time
//  unless told.
//------------------------------------------------------------------------------
#include "support/capturelog.h"
#include "support/ky/combatworld.h"

#include <gtest/gtest.h>

#include <string>

class CombatTest : public ::testing::Test, protected combatworld::World
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();

    testenv::CaptureLog capture;
};
#endif
