#ifndef TESTS_SUPPORT_OSTREL2_ENGINETEST_H
#define TESTS_SUPPORT_OSTREL2_ENGINETEST_H
//------------------------------------------------------------------------------
//  The engine test fixtures: a world per test, on the null device
//  (EngineTest) or on GL with the back buffer compared to reference
//  pictures (EngineGLTest). A test starts the world with the servers it
//  wants; TearDown stops it.
//------------------------------------------------------------------------------
#include "support/glpicture.h"
#include "support/ostrel2/engineworld.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (this->world.IsStarted())
        {
            this->world.Stop();
        }
    }

    engineworld::World world;
};

class EngineGLTest : public EngineTest
{
protected:
    EngineGLTest() { this->world.SetDevice(engineworld::DeviceKind::GL); }

    /// the back buffer's pixels, 0x00RRGGBB, row 0 first
    std::vector<uint32_t> Pixels() const { return testenv::ReadBackBuffer(this->world.Device()); }
    /// the back buffer, at the display's size, against the reference picture
    ::testing::AssertionResult Matches(const std::string& reference) const
    {
        return testenv::MatchesReference(this->world.Gfx(), reference);
    }
};
#endif
