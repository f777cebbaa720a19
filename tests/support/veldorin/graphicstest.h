#ifndef TESTS_SUPPORT_VELDORIN_GRAPHICSTEST_H
#define TESTS_SUPPORT_VELDORIN_GRAPHICSTEST_H
//------------------------------------------------------------------------------
//  The graphics layer's tests: a foundation server opened on a small data
//  tree (its start-up procedure "OnGraphicsStartup" names the test render
//  path and notes itself in the log), "gfxlib:" on a fresh folder for the
//  object files a test writes, and an opened Graphics::Server on the null
//  device (the GL tests pick the GL device). The kernel log is captured.
//  A fixture that reads the engine's calls asks for the gfx double
//  (support/ostrel2/ntestgfxserver.h) with UsesGfxDouble().
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/server.h"
#include "gfx2/nlight.h"
#include "graphics/cameraentity.h"
#include "graphics/cell.h"
#include "graphics/celltreebuilder.h"
#include "graphics/entity.h"
#include "graphics/level.h"
#include "graphics/lightentity.h"
#include "graphics/resource.h"
#include "graphics/server.h"
#include "mathlib/bbox.h"
#include "mathlib/vector.h"
#include "support/capturelog.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// the gfx device the server opens on
    virtual const char* Device() const { return "null"; }
    /// whether the engine's gfx server is the gfx double
    virtual bool UsesGfxDouble() const { return false; }

    /// "gfxlib:<name>.o2": a transform node with that local box and the
    /// given script lines (run inside the node)
    void WriteResource(const std::string& name, const bbox3& localBox, const std::string& body = "");
    /// a level with a cell tree of that depth over the box, made current
    Graphics::Level* MakeLevel(int depth, const bbox3& box);
    /// a shape of the resource placed at the position, attached to the level
    Ptr<Graphics::Entity> AddShape(const char* resource, const vector3& position);
    /// a light of that type at the position, attached to the level
    Ptr<Graphics::LightEntity> AddLight(nLight::Type type, const vector3& position, float range,
                                        bool castShadows = false);
    /// the level's camera at eye, looking at the target
    void PlaceCamera(const vector3& eye, const vector3& target);
    /// one whole frame of the server; false when nothing was rendered
    bool Frame();
    /// the integer published at "/sys/var/<name>"
    static int Watched(const char* name);
    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();

    testenv::CaptureLog log;
    Foundation::Server* foundation = nullptr;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
    std::string home;
    std::string gfxlibDir;
    std::string dataDir;
    /// the display is a square of this many pixels
    int displaySize = 64;
};

/// a box from its minimum and maximum corners
bbox3 Box(const vector3& minCorner, const vector3& maxCorner);
/// an identity transform moved to the position
matrix44 At(const vector3& position);

#endif
