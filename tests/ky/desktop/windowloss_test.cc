//------------------------------------------------------------------------------
//  What other programs and the player's hands do to the game's window: a
//  burst of Alt+Enter presses, the window destroyed from outside, the
//  connection to the display cut. The game settles or ends cleanly, never
//  crashes.
//------------------------------------------------------------------------------
// gtest before Xlib, whose macros (None, Bool) clash with gtest's names
#include "desktoptest.h"

#include "platform/window/windowsystemerrors.h"

#include <X11/keysym.h>

#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace
{
using namespace desktoptest;
using std::chrono::milliseconds;

/// the desktop of a player whose screen is larger than the game's mode
class WindowLoss : public DesktopTest
{
protected:
    void SetUp() override { this->StartDesktop(1280, 1024); }

    /// starts the game on a stage and waits until its window shows it
    Window StartOnStage(GameProcess* game)
    {
        const Window w = this->StartGameShown(game, {"-level", "stage1"}, false);
        // the stage loads after the menu's first frame
        EXPECT_TRUE(WaitForLogCount(game, "On Load After...", 2)) << game->Log();
        return w;
    }

    /// the window's area shows a picture (not all black)
    bool WaitForStageDrawn(Window w, milliseconds timeout)
    {
        XDesktop::Area window;
        XDesktop::Screenshot shot;
        return desktop->ClientArea(w, &window) &&
               this->WaitForScreen([&](const XDesktop::Screenshot& sh) { return sh.Lit(window).width > 0; }, timeout,
                                   &shot);
    }

    static bool WaitForLogCount(GameProcess* game, const std::string& text, int count)
    {
        const auto end = std::chrono::steady_clock::now() + LoadTimeout;
        while (std::chrono::steady_clock::now() < end && game->Runs())
        {
            const std::string log = game->Log();
            int n = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            {
                n++;
            }
            if (n >= count)
            {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
};
}

TEST_F(WindowLoss, AfterABurstOfAltEnterTheStageIsDrawnAgainAndTheKeysPressedAfterItAreTaken)
{
    GameProcess game;
    const Window w = this->StartOnStage(&game);
    ASSERT_NE(0u, w);
    ASSERT_TRUE(this->WaitForStageDrawn(w, StateTimeout));

    // 40 presses at random moments, a few while a switch is being made
    const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gap(0, 300);
    for (int press = 0; press < 40; press++)
    {
        desktop->PressAltEnter();
        std::this_thread::sleep_for(milliseconds(gap(random)));
    }
    // Switches asked before the last press may still be under way; it
    // settles in one mode (which one is not the point: a press may come
    // while the window manager gives the focus elsewhere), shown with the
    // focus.
    const auto lastPress = std::chrono::steady_clock::now();
    XDesktop::State s;
    bool settled = false;
    while (!settled && std::chrono::steady_clock::now() < lastPress + StateTimeout)
    {
        auto shown = [](const XDesktop::State& st) { return ShownInMode(st, st.fullscreen); };
        if (!desktop->WaitFor(w, shown, StateTimeout, &s))
        {
            break;
        }
        const bool fullscreen = s.fullscreen;
        settled = desktop->Holds(w, [fullscreen](const XDesktop::State& st) { return ShownInMode(st, fullscreen); },
                                 SettleSpan, &s);
    }
    EXPECT_TRUE(settled) << "seed " << seed << ": " << s.Describe();
    EXPECT_TRUE(this->WaitForStageDrawn(w, StateTimeout)) << "seed " << seed;
    const auto drawn = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - lastPress);
    RecordProperty("drawn_after_ms", int(drawn.count()));
    printf("[ drawn    ] the stage drawn again %lld ms after the last press\n", static_cast<long long>(drawn.count()));

    // Esc asks, Y answers; Y again until the program ends (Y alone does
    // nothing without the question)
    desktop->PressKey(XK_Escape);
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 20 && !ended; tries++)
    {
        desktop->PressKey(XK_y);
        ended = game.WaitForExit(milliseconds(500), &status);
    }
    ASSERT_TRUE(ended) << "seed " << seed << ": Esc then Y did not end the game\n" << game.Log();
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status)) << status;
}

TEST_F(WindowLoss, AWindowDestroyedByAnotherProgramEndsTheGameAsACloseDoes)
{
    GameProcess game;
    const Window w = this->StartOnStage(&game);
    ASSERT_NE(0u, w);
    ASSERT_TRUE(this->WaitForStageDrawn(w, StateTimeout));

    desktop->DestroyWindow(w);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(StateTimeout, &status)) << game.Log();
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status))
        << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "status " + std::to_string(status))
        << "\n" << game.Log() << game.Output();
    EXPECT_NE(std::string::npos, game.Log().find("another program destroyed the window")) << game.Log();
}

TEST_F(WindowLoss, ALostDisplayEndsTheGameWithItsStatusAndTheLogSaysWhy)
{
    GameProcess game;
    const Window w = this->StartOnStage(&game);
    ASSERT_NE(0u, w);

    desktop->KillClient(w);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(StateTimeout, &status)) << game.Log();
    EXPECT_TRUE(WIFEXITED(status) && platform::window::DisplayLostExitStatus == WEXITSTATUS(status)) << status;
    const std::string log = game.Log();
    const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(std::string::npos, last.find("the connection to the display was lost")) << log;
}
