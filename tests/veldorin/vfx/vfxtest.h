#ifndef TESTS_VELDORIN_VFX_VFXTEST_H
#define TESTS_VELDORIN_VFX_VFXTEST_H
//------------------------------------------------------------------------------
//  The visual-effects layer's tests: a foundation server on a small data
//  tree whose gfx server is the gfx double (it notes the texts drawn), the
//  message, graphics and visual-effects layers opened as the application
//  opens them, "gfxlib:" on a fresh folder with the object file "fx/flash"
//  and a font "GuiDefault". Frames move the VFX server's clock. The effect
//  table, when a test writes one, is read when the layers open.
//------------------------------------------------------------------------------
#include "foundation/server.h"
#include "graphics/level.h"
#include "support/capturelog.h"
#include "support/testenv.h"
#include "support/veldorin/graphicstest.h"
#include "support/veldorin/testworld.h"
#include "support/workbook.h"
#include "vfx/server.h"

#include <gtest/gtest.h>

#include <string>

class nTestGfxServer;

namespace vfxtest
{
class VfxTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// "data:tables/effects.xml" of the rows
    void WriteTable(const workbook::Sheet& rows);
    /// opens the layers; the server's clock stands at 10 s
    void OpenLayers();
    /// a level over a box of 200 units with its camera at eye looking along -z
    Graphics::Level* MakeLevel(const vector3& eye = vector3(0.0f, 0.0f, 50.0f));
    VFX::Server* Vfx() const;
    nTestGfxServer* Gfx() const;

    /// the clock moves to the time, then the effect messages and the
    /// effects' frame
    void FrameAt(double t);
    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();

    testenv::CaptureLog log;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Ptr<Graphics::Level> level;
    std::string dataDir;
};
}
#endif
