//------------------------------------------------------------------------------
//  The menu screen over the menu level: open with the pointer shown while
//  the menu is loaded, a click on a stage's button loads that stage (the
//  screen closes, the pointer hides, the stage's title shows), "Exit" ends
//  the game, and an event that names no level changes nothing; a button the
//  pointer rests on shows its tooltip in the box the start-up made.
//------------------------------------------------------------------------------
#include "ky/ky/gameapptest.h"
#include "ky/ky/stagetest.h"

#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "kernel/nkernelserver.h"
#include "ky/ggmanager.h"
#include "ky/levelmanager.h"
#include "managers/setupmanager.h"
#include "ui/event.h"
#include "ui/server.h"
#include "ui/window.h"

#include <map>
#include <string>

namespace
{
nGfxServer2::CursorVisibility Pointer()
{
    return nGfxServer2::Instance()->GetCursorVisibility();
}
}

TEST_F(GameAppTest, AClickOnAStageButtonOfTheMenuLoadsThatStage)
{
    this->Open();
    UI::Window* menu = UI::Server::Instance()->GetFirstWindow();
    ASSERT_NE(nullptr, menu);
    EXPECT_STREQ("gui/stagemenu", menu->GetResourceName().Get());
    // every stage has its button, and the screen has its way out
    for (const char* button : {"stage1", "stage5", "stage10", "exit"})
    {
        const vector2 centre = MenuButtonCentre(button);
        EXPECT_TRUE(centre.x > 0.0f && centre.x < 1.0f && centre.y > 0.0f && centre.y < 1.0f) << button;
    }

    const vector2 stage2 = MenuButtonCentre("stage2");
    std::string trace;
    this->Run([&](int frame) {
        switch (frame)
        {
        case 1:
            // the application hid the pointer after the menu loaded; the
            // screen shows it again
            EXPECT_EQ(nGfxServer2::System, Pointer());
            MouseMove(stage2.x, stage2.y);
            MouseClick(stage2.x, stage2.y);
            break;
        case 2:
            EXPECT_STREQ("stage2", this->app->GetRequestedState().Get());
            EXPECT_STREQ("stage2", Managers::LevelManager::Instance()->GetLevelName().Get());
            // the menu's text was cleared as a restart clears it, so its
            // running period cannot cut the stage's title short
            EXPECT_DOUBLE_EQ(0.01, Managers::GGManager::Instance()->GetDisplayTime());
            break;
        case 3:
            EXPECT_STREQ("stage2", this->app->GetCurrentState().Get());
            EXPECT_STREQ("stage2", Managers::SetupManager::Instance()->GetCurrentLevel().Get());
            EXPECT_FALSE(UI::Server::Instance()->HasWindow());
            EXPECT_EQ(nGfxServer2::None, Pointer());
            EXPECT_STREQ("Level 2: First Invasion\nKill'em All!", Managers::GGManager::Instance()->GetText().Get());
            this->app->RequestState("Exit");
            break;
        default: break;
        }
        trace += std::to_string(frame);
    });
    EXPECT_EQ("123", trace);
}

TEST_F(GameAppTest, TheMenusExitButtonEndsTheGameAndAnEventNamingNoLevelIsIgnored)
{
    this->Open();
    const vector2 exit = MenuButtonCentre("exit");
    std::string trace;
    this->Run([&](int frame) {
        if (1 == frame)
        {
            // a screen whose event names no level loads nothing
            Ptr<UI::Event> event = UI::Event::Create();
            event->SetEventName("stage99");
            UI::Server::Instance()->PutEvent(event);
            EXPECT_TRUE(this->app->GetRequestedState().IsEmpty());
            MouseClick(exit.x, exit.y);
        }
        trace += std::to_string(frame);
    });
    EXPECT_EQ("12", trace);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
    EXPECT_STREQ("stageMenu", Managers::SetupManager::Instance()->GetCurrentLevel().Get());
    this->Finish();
    EXPECT_NE(std::string::npos, Log().find("MenuEventHandler: the event 'stage99' names no level")) << Log();
}

// The data's tooltips show in the start-up's tooltip box once the pointer
// has rested a tenth of a second of GUI time on a button (frames of 1/32 s;
// a moved pointer is read in the next frame)
TEST_F(StageTest, AMenuButtonShowsItsTooltipWhileThePointerRestsOnIt)
{
    this->OpenGame(1.0 / 32.0);
    const std::string tipPath = std::string(nGuiServer::Instance()->GetRootPath()) + "/Tooltip";
    auto* tip = static_cast<nGuiTextLabel*>(nKernelServer::Instance()->Lookup(tipPath.c_str()));
    ASSERT_NE(nullptr, tip) << tipPath;
    const vector2 stage1 = MenuButtonCentre("stage1");
    const vector2 exit = MenuButtonCentre("exit");
    // after the frame: the text shown, "" when the box is hidden
    const std::map<int, std::string> expected = {{9, "Kill 10 enemies"}, {12, ""}, {18, "Leave the game"}};
    int checked = 0;
    this->RunFrames(20, [&](int frame) {
        if (1 == frame)
        {
            MouseMove(stage1.x, stage1.y);
        }
        else if (10 == frame)
        {
            MouseMove(exit.x, exit.y);
        }
        const auto it = expected.find(frame);
        if (it != expected.end())
        {
            EXPECT_EQ(it->second, tip->IsShown() ? std::string(tip->GetText()) : std::string()) << "frame " << frame;
            checked++;
        }
        if (18 == frame)
        {
            this->app->RequestState("Exit");
        }
    });
    EXPECT_EQ(3, checked);
}
