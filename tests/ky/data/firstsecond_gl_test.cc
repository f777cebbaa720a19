//------------------------------------------------------------------------------
//  The game's first second on GL (llvmpipe, one thread): the menu level
//  under its stage menu, and stages 1, 5 and 10 as they load from the
//  project's own data, each run for 25 frames of 0.04 s through the real
//  application, render path and user-interface layer. Each last frame is
//  compared with a reference picture made by our own run and checked by
//  eye: a sky, lit ships and scenery, the menu's buttons. The stages'
//  grading is set as the level manager sets it after a stage's load.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "game/entity.h"
#include "gfx2/nd3d9server.h"
#include "graphics/cameraentity.h"
#include "graphics/server.h"
#include "kernel/ntimeserver.h"
#include "levelapp.h"
#include "mathlib/nmath.h"
#include "managers/entitymanager.h"
#include "support/glpicture.h"
#include "support/testenv.h"
#include "ui/window.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
const int Width = 480;
const int Height = 360;
const char* const Args[] = {"invalid", "-w", "480", "-h", "360"};
const int Frames = 25;

/// the level's application, ended after its first second
class FirstSecondApp : public levelapp::LevelApp
{
public:
    explicit FirstSecondApp(const char* level) : LevelApp(level) {}
    void OnFrame() override
    {
        LevelApp::OnFrame();
        if (++this->frames == Frames)
        {
            this->RequestState("Exit");
        }
    }

private:
    int frames = 0;
};

/// a stage's row of the post-effect table, as the level manager sets it
struct Grading
{
    float saturation;
    vector4 balance;
    float bloomScale, brightPassThreshold, brightPassOffset;
    vector4 cameraFocus;
    float noiseIntensity, noiseScale, noiseFrequency;
};

void SetGrading(const Grading& g)
{
    nVariableServer* vars = nVariableServer::Instance();
    vars->SetFloatVariable("Saturation", g.saturation);
    vars->SetVectorVariable("Balance", g.balance);
    vars->SetFloatVariable("HdrBloomScale", g.bloomScale);
    vars->SetFloatVariable("HdrBrightPassThreshold", g.brightPassThreshold);
    vars->SetFloatVariable("HdrBrightPassOffset", g.brightPassOffset);
    vars->SetVectorVariable("CameraFocus", g.cameraFocus);
    // the grain changes with the time: none, so the picture is the same in every run
    vars->SetFloatVariable("NoiseIntensity", 0.0f);
    vars->SetFloatVariable("NoiseScale", g.noiseScale);
    vars->SetFloatVariable("NoiseFrequency", g.noiseFrequency);
}

class FirstSecondGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        setenv("LP_NUM_THREADS", "1", 1);
    }
    void TearDown() override { setenv("OSTREL_GFX_DEVICE", "null", 1); }

    /// runs the level's first second; the menu's screen when one is named
    std::vector<uint32_t> Run(const char* level, const Grading* grading, const char* screen)
    {
        FirstSecondApp app(level);
        app.SetProjectDirectory(testenv::SourceDir().c_str());
        app.SetCmdLineArgs(5, Args);
        EXPECT_TRUE(app.Open()) << level;
        if (!app.IsOpen())
        {
            return {};
        }
        if (grading)
        {
            SetGrading(*grading);
        }
        // the level's camera where its world camera stands, looking where it looks
        Ptr<Game::Entity> worldCamera = Managers::EntityManager::Instance()->GetEntityByName("WorldCamera", false);
        EXPECT_TRUE(worldCamera.isvalid()) << level;
        if (worldCamera.isvalid())
        {
            Graphics::Server::Instance()->GetCamera()->SetTransform(worldCamera->GetMatrix44(Attr::Transform));
        }
        Ptr<UI::Window> window;
        if (screen)
        {
            window = UI::Window::Create();
            window->SetResourceName(screen);
            window->Open();
        }
        nTimeServer::Instance()->LockDeltaT(0.04);
        // the ships the AI flies draw their choices from here on
        n_srand(1);
        app.Run();
        nTimeServer::Instance()->LockDeltaT(0.0);
        const std::vector<uint32_t> pixels = testenv::ReadBackBuffer(nD3D9Server::Instance()->GetD3DDevice());
        const std::string reference = testenv::SourceDir() + "/tests/ky/data/fixtures/" + level + ".png";
        EXPECT_TRUE(testenv::MatchesReference(nD3D9Server::Instance(), pixels, Width, Height, reference)) << level;
        if (window.isvalid())
        {
            window->Close();
        }
        app.Close();
        return pixels;
    }

    /// how many different colours the picture shows, and how many of its
    /// pixels are not black
    static void Count(const std::vector<uint32_t>& pixels, size_t& colours, size_t& lit)
    {
        std::set<uint32_t> seen(pixels.begin(), pixels.end());
        colours = seen.size();
        lit = 0;
        for (uint32_t p : pixels)
        {
            const int sum = int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
            lit += (sum > 24) ? 1 : 0;
        }
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[size_t(y * Height) * Width + size_t(x * Width)];
    }
};
}

TEST_F(FirstSecondGL, EachPictureShowsItsSceneNotABlankScreen)
{
    // the stage table's rows of stages 1, 5 and 10
    const Grading stage1 = {0.0f, vector4(1, 0.6f, 0, 1), 1, 1, 1, vector4(100, 346.63f, 0, 0), 0.02f, 10, 25};
    const Grading stage5 = {0.31f, vector4(1, 0.63f, 0.5f, 1), 1, 1, 1, vector4(100, 151, 0, 0), 0, 10, 25};
    const Grading stage10 = {0.49f, vector4(0.76f, 0.85f, 1, 1), 0.2f, 0.1f, 0.1f, vector4(100, 126.68f, 0, 0),
                             0.02f, 10, 25};
    const struct
    {
        const char* level;
        const Grading* grading;
        const char* screen;
    } cases[] = {
        {"stageMenu", nullptr, "gui/stagemenu"},
        {"stage1", &stage1, nullptr},
        {"stage5", &stage5, nullptr},
        {"stage10", &stage10, nullptr},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint32_t> pixels = this->Run(c.level, c.grading, c.screen);
        ASSERT_EQ(size_t(Width) * Height, pixels.size()) << c.level;
        size_t colours = 0, lit = 0;
        Count(pixels, colours, lit);
        // a sky of stars and gas clouds, lit shapes: many colours, much that is not black
        EXPECT_GT(colours, 200u) << c.level;
        EXPECT_GT(lit, pixels.size() / 4) << c.level;
    }
}
