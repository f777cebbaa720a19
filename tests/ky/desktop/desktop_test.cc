//------------------------------------------------------------------------------
//  The game on a player's desktop: a virtual X server with a window manager,
//  the real program, and what the window manager says of its window. Every
//  wait is on a state, with a timeout.
//------------------------------------------------------------------------------
// gtest before Xlib, whose macros (None, Bool) clash with gtest's names
#include "desktoptest.h"

#include "platform/window/window.h"
#include "platform/window/windowsystemerrors.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>

namespace
{
using desktoptest::LoadTimeout;
using desktoptest::SettleSpan;
using desktoptest::ShownInMode;
using desktoptest::StateTimeout;

/// the desktop of a player whose screen is larger than the game's mode
class Desktop : public DesktopTest
{
protected:
    void SetUp() override { this->StartDesktop(1280, 1024); }
};
}

TEST_F(Desktop, AltEnterSwitchesTheModeAndTheWindowStaysShownWithTheFocus)
{
    GameProcess game;
    const Window w = this->StartGameShown(&game, {}, false);
    ASSERT_NE(0u, w);
    XDesktop::State s;

    bool fullscreen = false;
    for (int press = 1; press <= 20; press++)
    {
        fullscreen = !fullscreen;
        desktop->PressAltEnter();
        auto shown = [fullscreen](const XDesktop::State& st) { return ShownInMode(st, fullscreen); };
        ASSERT_TRUE(desktop->WaitFor(w, shown, StateTimeout, &s))
            << "press " << press << ": " << s.Describe() << "\n" << game.Log();
        ASSERT_TRUE(desktop->Holds(w, shown, SettleSpan, &s))
            << "press " << press << ", a moment later: " << s.Describe() << "\n" << game.Log();
        ASSERT_TRUE(game.Runs()) << game.Output();
    }
    EXPECT_EQ(std::string::npos, game.Log().find("refused a request")) << game.Log();
}

TEST_F(Desktop, AFatalErrorInFullScreenShowsItsBoxOverTheIconicGameWindow)
{
    GameProcess game;
    std::string error;
    ASSERT_TRUE(game.Start(desktop->DisplayName(), GameProcess::MakeHome(), {"-fullscreen", "-level", "nosuchlevel"},
                           &error))
        << error;
    // the box is captioned with the application's name
    Window box = 0;
    XDesktop::State s;
    desktop->WaitFor(
        0,
        [&](const XDesktop::State&) {
            box = desktop->FindClient("Kryvane Episode I - 1.0.0");
            return box != 0;
        },
        LoadTimeout, &s);
    ASSERT_NE(0u, box) << "windows: " << desktop->ClientTitles() << "\n" << game.Log() << game.Output();
    EXPECT_TRUE(desktop->WaitFor(box, [](const XDesktop::State& st) { return st.viewable && st.normal; },
                                 StateTimeout, &s))
        << "the box: " << s.Describe();

    const Window w = desktop->FindClient(GameProcess::WindowTitle);
    ASSERT_NE(0u, w) << "windows: " << desktop->ClientTitles();
    EXPECT_TRUE(desktop->WaitFor(w, [](const XDesktop::State& st) { return st.iconic && !st.viewable; },
                                 StateTimeout, &s))
        << "the game's window: " << s.Describe();

    // closing the box ends the program as a fatal error does
    desktop->Close(box);
    int status = 0;
    ASSERT_TRUE(game.WaitForExit(StateTimeout, &status)) << game.Log();
    EXPECT_TRUE(WIFEXITED(status) && 3 == WEXITSTATUS(status)) << status;
    EXPECT_NE(std::string::npos, game.Log().find("nosuchlevel")) << game.Log();
}

TEST_F(Desktop, ASecondStartRestoresAndRaisesTheIconicWindowOfTheFirstAndEnds)
{
    const std::string home = GameProcess::MakeHome();
    GameProcess first;
    const Window w = this->StartGame(&first, home, {});
    ASSERT_NE(0u, w);
    XDesktop::State s;
    ASSERT_TRUE(desktop->WaitFor(w, [](const XDesktop::State& st) { return ShownInMode(st, false); }, StateTimeout, &s))
        << s.Describe();
    desktop->Iconify(w);
    ASSERT_TRUE(desktop->WaitFor(w, [](const XDesktop::State& st) { return st.iconic && !st.viewable; }, StateTimeout,
                                 &s))
        << s.Describe();

    GameProcess second;
    std::string error;
    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(second.Start(desktop->DisplayName(), home, {}, &error)) << error;
    auto forward = [](const XDesktop::State& st) { return ShownInMode(st, false) && st.topmost; };
    EXPECT_TRUE(desktop->WaitFor(w, forward, StateTimeout, &s)) << s.Describe() << "\n" << first.Output();
    // a player who starts the game again sees the running one at once; how
    // soon is a figure of the machine's load, kept with the results, not a
    // bound of the test
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - launched);
    RecordProperty("front_after_ms", int(took.count()));
    printf("[ front    ] the first window in front %lld ms after the second start's launch\n",
           static_cast<long long>(took.count()));
    int status = 0;
    ASSERT_TRUE(second.WaitForExit(StateTimeout, &status)) << second.Output();
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status)) << status << " " << second.Output();
    EXPECT_TRUE(desktop->Holds(w, forward, SettleSpan, &s)) << "a moment later: " << s.Describe();
    EXPECT_TRUE(first.Runs());
}

TEST_F(Desktop, AnErrorOfTheWindowSystemIsKeptForTheLogAndTheProgramGoesOn)
{
    // this test program itself opens a window on the desktop
    setenv("DISPLAY", desktop->DisplayName().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    platform::window::WindowClass windowClass;
    windowClass.name = "desktop test window";
    platform::window::RegisterWindowClass(windowClass);
    std::string error;
    std::unique_ptr<platform::window::Window> window =
        platform::window::Window::Create(windowClass.name, "desktop test", 0, 0, &error);
    ASSERT_TRUE(window && !window->IsHeadless()) << error;
    platform::window::TakeWindowSystemErrors();

    // the focus asked for a window that is not shown: what SDL does when a
    // window manager offers the focus and hides the window right after
    Display* own = XOpenDisplay(desktop->DisplayName().c_str());
    ASSERT_NE(nullptr, own);
    const Window hidden = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 10, 10, 0, 0, 0);
    XSync(own, False);
    // Xlib has one error handler for the process: the window's catches this
    XSetInputFocus(own, hidden, RevertToNone, CurrentTime);
    XSync(own, False);
    XDestroyWindow(own, hidden);
    XCloseDisplay(own);

    const std::vector<std::string> errors = platform::window::TakeWindowSystemErrors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("BadMatch")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("X_SetInputFocus")) << errors[0];
    window.reset();
    platform::window::UnregisterWindowClass(windowClass.name);
}
