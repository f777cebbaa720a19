//------------------------------------------------------------------------------
//  The game's first second on GL (llvmpipe, one thread, 1024 x 768 as the
//  program's window), played as the player plays it: the program starts on
//  the menu, and a click on a stage's button of the menu starts stage 1, 5
//  or 10. The menu's 25th
//  frame of 0.04 s, and each stage's 25th frame after its load, are
//  compared with reference pictures made by our own run and checked by eye:
//  the menu's buttons over its scene with the HUD's restart text; each
//  stage's sky and scenery, the player's ship behind which its camera
//  flies, and the HUD with the stage's title and the player's health.
//  Each run starts the chase cameras' shared lag afresh, so a picture does
//  not depend on the levels or tests before it.
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "gfx2/nd3d9server.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "ky/healthproperty.h"
#include "ky/stagetable.h"
#include "managers/focusmanager.h"
#include "mathlib/nmath.h"
#include "support/glpicture.h"
#include "support/testenv.h"
#include "ui/server.h"

#include <cstring>
#include <set>
#include <string>

namespace
{
const int Width = 1024;
const int Height = 768;
const double FrameTime = 0.04;
const int Frames = 25;

class FirstSecondGL : public StageGLTest
{
protected:
    /// the HUD and the screen as the level's first second leaves them
    void ExpectHud(const char* level)
    {
        const bool menu = (0 == strcmp("stageMenu", level));
        EXPECT_EQ(menu, UI::Server::Instance()->HasWindow()) << level;
        EXPECT_EQ(menu ? nGfxServer2::System : nGfxServer2::None, nGfxServer2::Instance()->GetCursorVisibility())
            << level;
        // the message and its plate; the menu has none
        EXPECT_EQ(!menu, Hud()->IsTextShowing()) << level;
        EXPECT_EQ(!menu, Hud()->GetLogoLabel()->IsEnabled()) << level;
        if (menu)
        {
            EXPECT_STREQ("", Hud()->GetTextLabel()->GetText()) << level;
            return;
        }
        const StageTable::Stage* stage = StageTable::Find(level);
        ASSERT_NE(nullptr, stage) << level;
        EXPECT_STREQ(stage->title, Hud()->GetTextLabel()->GetText()) << level;
        EXPECT_TRUE(Hud()->GetPlayerHealthLabel()->IsEnabled()) << level;
        // the player's health as it stands after its first second
        Ptr<Game::Entity> player = Named("Player");
        ASSERT_TRUE(player.isvalid()) << level;
        auto* health = static_cast<Properties::HealthProperty*>(player->FindProperty(&Properties::HealthProperty::RTTI));
        ASSERT_NE(nullptr, health) << level;
        EXPECT_GT(health->health, 80) << level;
        EXPECT_EQ(std::to_string(health->health) + "%", Hud()->GetPlayerHealthTextLabel()->GetText()) << level;
        EXPECT_EQ(Named("Player").get(), Managers::FocusManager::Instance()->GetCameraFocusEntity()) << level;
    }

    /// the level's 25th frame: the menu as the program starts, a stage as
    /// a click on its button of the menu starts it
    std::vector<uint32_t> Run(const char* level)
    {
        this->OpenGame(FrameTime, "-w 1024 -h 768");
        // the ships the AI flies draw their choices from here on
        n_srand(1);
        const bool menu = (0 == strcmp("stageMenu", level));
        const vector2 button = menu ? vector2() : MenuButtonCentre(level);
        int shown = 0;
        std::vector<uint32_t> pixels;
        this->RunFrames(4 * Frames, [&](int frame) {
            if (!menu && 1 == frame)
            {
                MouseMove(button.x, button.y);
                MouseClick(button.x, button.y);
            }
            if (this->app->GetCurrentState() != level || ++shown < Frames)
            {
                return;
            }
            pixels = testenv::ReadBackBuffer(nD3D9Server::Instance()->GetD3DDevice());
            this->ExpectHud(level);
            this->app->RequestState("Exit");
        });
        EXPECT_EQ(Frames, shown) << level;
        if (!pixels.empty())
        {
            const std::string reference = testenv::SourceDir() + "/tests/ky/ky/fixtures/" + level + ".png";
            EXPECT_TRUE(testenv::MatchesReference(nD3D9Server::Instance(), pixels, Width, Height, reference))
                << level;
        }
        this->Finish();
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
};
}

TEST_F(FirstSecondGL, EachPictureShowsItsSceneNotABlankScreen)
{
    for (const char* level : {"stageMenu", "stage1", "stage5", "stage10"})
    {
        const std::vector<uint32_t> pixels = this->Run(level);
        ASSERT_EQ(size_t(Width) * Height, pixels.size()) << level;
        size_t colours = 0, lit = 0;
        Count(pixels, colours, lit);
        // a sky of stars and gas clouds, lit shapes: many colours, much that is not black
        EXPECT_GT(colours, 200u) << level;
        EXPECT_GT(lit, pixels.size() / 4) << level;
    }
}
