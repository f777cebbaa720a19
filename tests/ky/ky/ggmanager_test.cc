//------------------------------------------------------------------------------
//  Managers::GGManager: the six labels, the player's bar and percentage,
//  the ship ahead shown and faded, the timed texts and their follow-ups,
//  the exit prompt over "Well Done!", and the menu where nothing runs out.
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "attr/attributes.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "ky/healthmsg.h"
#include "ky/healthproperty.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "msg/settransform.h"

namespace
{
// Checks the HUD manager through the running game at a fixed step of 1/16 s, so 16 frames make a
// second, 48 frames are 3 s and 80 are 5 s. Each test opens the game, takes the HUD from the
// fixture, and drives a per-frame script. The script sets levels, sends damage, shows texts or
// clicks keys, and checks labels, texts and requested states in a later frame. Async messages and
// linked input are only seen a frame after they are sent.
const double Frame = 1.0 / 16.0;

void ExpectColor(const vector4& expected, const vector4& actual)
{
    // Compares all four channels within 1e-5 and prints the actual colour when they differ.
    EXPECT_TRUE(expected.IsEqual(actual, 1e-5f))
        << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w;
}

// The label must be anchored at its bottom-left corner and sized by its brush, with v0 holding the
// smaller y. For a bottom of 0.98 and a brush 0.05 high, v0.y must be 0.93 and v1.y 0.98.
void ExpectRect(float left, float bottom, const char* brush, const rectangle& actual)
{
    const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(brush);
    EXPECT_GT(size.x, 0.0f) << brush;
    EXPECT_FLOAT_EQ(left, actual.v0.x);
    EXPECT_FLOAT_EQ(bottom - size.y, actual.v0.y);
    EXPECT_FLOAT_EQ(left + size.x, actual.v1.x);
    EXPECT_FLOAT_EQ(bottom, actual.v1.y);
}

// Sends an absolute health change without waiting. A negative amount is damage, and the tests read
// its result one frame later.
void Hurt(Game::Entity* entity, float amount)
{
    Ptr<Message::HealthMsg> msg = Message::HealthMsg::Create();
    msg->amount = amount;
    entity->SendAsync(msg);
}

class GGManagerTest : public StageTest
{
};
}

TEST_F(GGManagerTest, SixLabelsStandUnderTheRootWindowWithTheMessageLow)
{
    this->OpenGame(Frame);
    Managers::GGManager* hud = Hud();
    nGuiWindow* root = nGuiServer::Instance()->GetRootWindowPointer();
    // One row per label: its name under the root window, its class, the widget the HUD hands out,
    // its bottom-left anchor, the brush that sizes it, and whether it is enabled right after
    // opening.
    const struct
    {
        const char* name;
        const char* className;
        nGuiWidget* widget;
        float left;
        float bottom;
        const char* sizeBrush;
        bool enabled;
    } labels[] = {
        {"GGLabel", "nguilabel", hud->GetLogoLabel(), 0.12f, 0.88f, "leftlogo", false},
        {"GGTextLabel", "nguitextlabel", hud->GetTextLabel(), 0.27f, 0.88f, "leftlogo", false},
        {"playerHealthLabel", "nguicolorlabel", hud->GetPlayerHealthLabel(), 0.02f, 0.98f, "playerHealth", false},
        {"playerHealthTextLabel", "nguitextlabel", hud->GetPlayerHealthTextLabel(), 0.02f, 0.93f, "playerHealth",
         true},
        {"enemyHealthLabel", "nguicolorlabel", hud->GetEnemyHealthLabel(), 0.09f, 0.98f, "enemyHealth", false},
        {"enemyHealthTextLabel", "nguitextlabel", hud->GetEnemyHealthTextLabel(), 0.09f, 0.93f, "enemyHealth", true},
    };
    for (const auto& label : labels)
    {
        SCOPED_TRACE(label.name);
        ASSERT_NE(nullptr, label.widget);
        // Find by name must return the very widget the HUD holds.
        EXPECT_EQ(label.widget, root->Find(label.name));
        EXPECT_TRUE(label.widget->IsA(label.className));
        EXPECT_TRUE(label.widget->IsShown());
        // the message is enabled by the first text, none before
        EXPECT_EQ(label.enabled, label.widget->IsEnabled());
        ExpectRect(label.left, label.bottom, label.sizeBrush, label.widget->GetRect());
    }
    // The logo plate's default and highlight brushes are both the right-hand logo, while its size
    // in the table above comes from leftlogo.
    EXPECT_STREQ("rightlogo", hud->GetLogoLabel()->GetDefaultBrush());
    EXPECT_STREQ("rightlogo", hud->GetLogoLabel()->GetHighlightBrush());
    EXPECT_STREQ("playerHealth", hud->GetPlayerHealthLabel()->GetPressedBrush());
    EXPECT_STREQ("playerhealth", hud->GetPlayerHealthLabel()->GetTextureName());
    EXPECT_STREQ("enemyhealth", hud->GetEnemyHealthLabel()->GetTextureName());
    ExpectColor(vector4(1.0f, 0.0f, 0.0f, 1.0f), hud->GetPlayerHealthLabel()->GetColor());
    ExpectColor(vector4(0.0f, 0.0f, 1.0f, 1.0f), hud->GetEnemyHealthLabel()->GetColor());
    // The three text labels all start empty, unclipped and white, in the default font.
    for (nGuiTextLabel* text : {hud->GetTextLabel(), hud->GetPlayerHealthTextLabel(), hud->GetEnemyHealthTextLabel()})
    {
        EXPECT_STREQ("", text->GetText());
        EXPECT_STREQ("GuiDefault", text->GetFont());
        EXPECT_FALSE(text->GetClipping());
        ExpectColor(vector4(1.0f, 1.0f, 1.0f, 1.0f), text->GetColor());
    }
    EXPECT_EQ(nGuiTextLabel::Left, hud->GetTextLabel()->GetAlignment());
    EXPECT_EQ(nGuiTextLabel::Center, hud->GetPlayerHealthTextLabel()->GetAlignment());

    // a text enables the plate and its label until it runs out
    this->RunFrames(100, [&](int frame) {
        // Frame 1 runs on the menu reached at start. The stage is started here, and its text is
        // read in frame 2.
        if (1 == frame)
        {
            // the menu offers nothing to restart: no text, no plate
            EXPECT_FALSE(hud->GetLogoLabel()->IsEnabled());
            EXPECT_STREQ("", hud->GetTextLabel()->GetText());
            this->PlayOnTestLevel("stage1");
        }
        else if (2 == frame)
        {
            EXPECT_STREQ("Level 1: Training\nKill 10 enemies", hud->GetTextLabel()->GetText());
            EXPECT_TRUE(hud->GetTextLabel()->IsEnabled());
        }
        else if (82 == frame)
        {
            // The text set in frame 2 has run out 80 frames, or 5 s, later. The plate and the text
            // label are disabled again with it.
            EXPECT_FALSE(hud->IsTextShowing());
            EXPECT_FALSE(hud->GetLogoLabel()->IsEnabled());
            EXPECT_FALSE(hud->GetTextLabel()->IsEnabled());
            EXPECT_STREQ("", hud->GetTextLabel()->GetText());
            this->app->RequestState("Exit");
        }
    });
}

TEST_F(GGManagerTest, ThePlayersBarAndPercentageFollowItsHealth)
{
    this->OpenGame(Frame);
    Managers::GGManager* hud = Hud();
    this->RunFrames(10, [&](int frame) {
        if (1 == frame)
        {
            // The test level gives the player a health bar, which frame 2 reads at 100%.
            Levels()->SetLevel("test");
        }
        else if (2 == frame)
        {
            EXPECT_TRUE(hud->GetPlayerHealthLabel()->IsEnabled());
            EXPECT_STREQ("100%", hud->GetPlayerHealthTextLabel()->GetText());
            ExpectColor(vector4(1.0f, 0.0f, 0.0f, 1.0f), hud->GetPlayerHealthLabel()->GetColor());
            // An absolute -60 leaves 40 of 100. The text then reads 40%, and the red channel
            // scales with the fraction, from 1.0 to 0.4.
            Hurt(Named("Player"), -60.0f);
        }
        else if (3 == frame)
        {
            EXPECT_STREQ("40%", hud->GetPlayerHealthTextLabel()->GetText());
            ExpectColor(vector4(0.4f, 0.0f, 0.0f, 1.0f), hud->GetPlayerHealthLabel()->GetColor());
            this->app->RequestState("Exit");
        }
    });
}

TEST_F(GGManagerTest, TheShipAheadShowsItsHealthAndFadesAfterTurningAway)
{
    this->OpenGame(Frame);
    Managers::GGManager* hud = Hud();
    int turned = 0;
    int textGone = 0;
    int barGone = 0;
    this->RunFrames(200, [&](int frame) {
        nGuiColorLabel* bar = hud->GetEnemyHealthLabel();
        // Both are read fresh each frame, after the previous frame's update, for the branches
        // below.
        const char* text = hud->GetEnemyHealthTextLabel()->GetText();
        if (1 == frame)
        {
            Levels()->SetLevel("test");
        }
        else if (3 == frame)
        {
            // the cube ahead has no health: nothing to show
            EXPECT_FALSE(bar->IsEnabled());
            EXPECT_STREQ("", text);
            // a damaged ship of the cube's kind in front of it
            Ptr<Game::Entity> target =
                Managers::FactoryManager::Instance()->CreateEntityByCategory("Prop", Game::Entity::LivePool);
            Ptr<Properties::HealthProperty> health = Properties::HealthProperty::Create();
            target->AttachProperty(health);
            // A health of 40 is what frame 5 expects to see as 40% and as a blue channel of 0.4.
            health->health = 40;
            target->SetString(Attr::Physics, "cube");
            target->SetString(Attr::Graphics, "examples/cube");
            matrix44 ahead;
            // Placed 30 units down -z, where frame 5 expects the bar to show it.
            ahead.SetTranslation(vector3(0.0f, 0.0f, -30.0f));
            target->SetMatrix44(Attr::Transform, ahead);
            Managers::EntityManager::Instance()->AttachEntity(target);
        }
        else if (5 == frame)
        {
            EXPECT_TRUE(bar->IsEnabled());
            EXPECT_STREQ("40%", text);
            ExpectColor(vector4(0.0f, 0.0f, 0.4f, 1.0f), bar->GetColor());
            // the player turns its back on the cube
            matrix44 away;
            // A half turn about y makes the player face the other way. The message is sent
            // synchronously, so the turn is already in place for the next frame.
            away.RotateY(N_PI);
            Ptr<Message::SetTransform> turn = Message::SetTransform::Create();
            turn->transform = away;
            Named("Player")->SendSync(turn);
            turned = frame;
        }
        else if (turned)
        {
            // The zero checks keep only the earliest frame in which the text emptied and the bar
            // was disabled. The exit is asked for once the bar is gone.
            if (!textGone && 0 == strcmp("", text))
            {
                textGone = frame;
            }
            if (!barGone && !bar->IsEnabled())
            {
                barGone = frame;
                this->app->RequestState("Exit");
            }
        }
    });
    // the colour's length falls from 1.08 below 0.5 in the 15th frame,
    // below 0.01 in the 92nd
    EXPECT_EQ(turned + 15, textGone);
    // With the turn in frame 5, the text must first be empty in frame 20 and the bar first
    // disabled in frame 97.
    EXPECT_EQ(turned + 92, barGone);
}

TEST_F(GGManagerTest, ATextShownOverAnotherEndsWithTheRunningPeriod)
{
    this->OpenGame(Frame);
    Managers::GGManager* hud = Hud();
    int shown = 0;
    int requested = 0;
    this->RunFrames(200, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel("test");
        }
        else if (90 == frame)
        {
            // the menu's text ran out: a new period begins
            EXPECT_FALSE(hud->IsTextShowing());
            // No next level comes with this text, so only the second text can ask for a state.
            hud->ShowText("10 More To Go!", 5.0, nString(), false);
            // Here shown is frame 90, so the second text comes in frame 138. The state request
            // must then come in frame 170, and not in frame 218, when the second text's own 5 s
            // would end.
            shown = frame;
        }
        else if (shown && frame == shown + 48)
        {
            // 3 s later
            hud->ShowText("Well Done!", 5.0, "test", false);
        }
        else if (shown && !requested && this->app->GetRequestedState() == "test")
        {
            // The first frame that finds "test" requested. The nonzero requested keeps later
            // frames from overwriting it, and by then the HUD must show no text.
            requested = frame;
            EXPECT_FALSE(hud->IsTextShowing());
            this->app->RequestState("Exit");
        }
    });
    // 5 s after the first text: "Well Done!" stayed 2 s
    EXPECT_EQ(shown + 80, requested);
}

TEST_F(GGManagerTest, TheExitPromptOverWellDoneDropsTheNextStageUntilItIsShownAgain)
{
    this->OpenGame(Frame);
    Managers::GGManager* hud = Hud();
    this->RunFrames(200, [&](int frame) {
        switch (frame)
        {
        case 1: this->PlayOnTestLevel("stage1"); break;
        case 2:
            // Ten kills, the count that stage1's text asks for, end the stage. The next frame
            // shows "Well Done!" with stage2 to follow.
            for (int i = 0; i < 10; i++)
            {
                Levels()->AddKill();
            }
            break;
        case 3:
            EXPECT_STREQ("Well Done!", hud->GetText().Get());
            EXPECT_STREQ("stage2", hud->GetNextLevel().Get());
            // Read by frame 4, where the prompt replaces the text and clears the next level.
            KeyClick("esc");
            break;
        case 4:
            EXPECT_TRUE(hud->IsExitPromptUp());
            EXPECT_STREQ("Press 'Y' to exit game", hud->GetText().Get());
            EXPECT_TRUE(hud->GetNextLevel().IsEmpty());
            break;
        case 5:
            // the level manager shows its text again: the stage follows
            EXPECT_STREQ("Well Done!", hud->GetText().Get());
            EXPECT_STREQ("stage2", hud->GetNextLevel().Get());
            EXPECT_TRUE(hud->IsExitPromptUp());
            // Y at the prompt is read in frame 6, which has "Exit" requested.
            KeyClick("y");
            break;
        case 6: EXPECT_STREQ("Exit", this->app->GetRequestedState().Get()); break;
        default: break;
        }
    });
    // The run stops after frame 6, the frame that asked for the exit, far short of the frame
    // limit.
    EXPECT_EQ(6, this->app->frames);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
}

TEST_F(GGManagerTest, OnTheMenuNoTextRunsOut)
{
    // the menu asked for by name, and the menu reached at start, which has
    // no level name
    for (const char* level : {"stageMenu", ""})
    {
        // Each pass opens the game again, and its frame count must come out at 151 both times.
        this->OpenGame(Frame);
        Managers::GGManager* hud = Hud();
        this->RunFrames(200, [&](int frame) {
            if (1 == frame)
            {
                // An empty name means no SetLevel call at all, so the game stays on the menu it
                // reached at start.
                if (*level)
                {
                    Levels()->SetLevel(level);
                }
            }
            else if (2 == frame)
            {
                KeyClick("esc");
            }
            else if (3 == frame)
            {
                // The escape clicked in frame 2 is read by frame 3, which must show the prompt.
                EXPECT_TRUE(hud->IsExitPromptUp()) << level;
            }
            else if (150 == frame)
            {
                // 9 s on: the prompt is still up, and no health shows
                EXPECT_TRUE(hud->IsExitPromptUp()) << level;
                EXPECT_STREQ("Press 'Y' to exit game", hud->GetText().Get()) << level;
                EXPECT_FALSE(hud->GetPlayerHealthLabel()->IsEnabled()) << level;
                // Y in frame 150 is read in frame 151, which asks for the exit, hence 151 frames
                // in all.
                KeyClick("y");
            }
        });
        EXPECT_EQ(151, this->app->frames) << level;
    }
}
