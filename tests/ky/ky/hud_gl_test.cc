//------------------------------------------------------------------------------
//  The HUD on GL (llvmpipe, one thread, 1024 x 768) over stage 1 as the game
//  shows it half a second after the load: the stage's title beside its
//  plate low on the screen, the player's red bar at 60 % with its
//  percentage, and the blue bar of the ship ahead at 40 %. The frame is
//  compared with a reference picture made by our own run and checked by eye.
//  The clock starts at the same time in every run (the post effect's grain
//  follows it), and so does the chase cameras' shared lag.
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "gfx2/nd3d9server.h"
#include "kernel/ntimeserver.h"
#include "ky/healthmsg.h"
#include "ky/healthproperty.h"
#include "mathlib/nmath.h"
#include "support/glpicture.h"
#include "support/testenv.h"


namespace
{
const int Width = 1024;
const int Height = 768;

class HudGL : public StageGLTest
{
};
}

TEST_F(HudGL, TheTitleAndBothHealthBarsStandLowOnTheScreen)
{
    this->OpenGame(1.0 / 32.0, "-w 1024 -h 768");
    n_srand(1);
    std::vector<uint32_t> pixels;
    this->RunFrames(40, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel("stage1");
        }
        else if (10 == frame)
        {
            Ptr<Message::HealthMsg> hurt = Message::HealthMsg::Create();
            hurt->amount = -40.0f;
            Named("Player")->SendAsync(hurt);
        }
        else if (16 == frame)
        {
            // as if a ship at 40 % were ahead: the display holds until a
            // ray finds nothing
            Hud()->GetEnemyHealthLabel()->Enable();
            Hud()->GetEnemyHealthLabel()->SetColor(vector4(0.0f, 0.0f, 0.4f, 1.0f));
            Hud()->GetEnemyHealthTextLabel()->SetText("40%");
        }
        else if (17 == frame)
        {
            pixels = testenv::ReadBackBuffer(nD3D9Server::Instance()->GetD3DDevice());
            EXPECT_STREQ("60%", Hud()->GetPlayerHealthTextLabel()->GetText());
            EXPECT_TRUE(Hud()->IsTextShowing());
            // the post effect's grain follows the clock: the same in every
            // run (the run's first step, then 17 frames)
            EXPECT_DOUBLE_EQ(ClockStart + 18.0 / 32.0, nTimeServer::Instance()->GetTime());
            this->app->RequestState("Exit");
        }
    });
    ASSERT_EQ(size_t(Width) * Height, pixels.size());
    const std::string reference = testenv::SourceDir() + "/tests/ky/ky/fixtures/hud.png";
    EXPECT_TRUE(testenv::MatchesReference(nD3D9Server::Instance(), pixels, Width, Height, reference));
}
