#ifndef TESTS_KY_KY_SHIPTEST_H
#define TESTS_KY_KY_SHIPTEST_H
//------------------------------------------------------------------------------
//  A physics world for the ship tests: a kernel, the message server, an
//  open physics server and a current level (no gravity). The material
//  table has Metal at density 1, so a body's mass is its volume; "physics"
//  is the game's export folder, so the game's composites load by name.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "message/server.h"
#include "physics/composite.h"
#include "physics/level.h"
#include "physics/server.h"
#include "support/ostrel2/engineworld.h"

#include <gtest/gtest.h>

#include <string>

class ShipPhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// one body of one Metal box of that size at the origin
    Ptr<Physics::Composite> BoxComposite(const vector3& size);
    /// one frame of exactly one step
    void Step();

    engineworld::World engine;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> server;
    Ptr<Physics::Level> level;
    double time = 0.0;
};
#endif
