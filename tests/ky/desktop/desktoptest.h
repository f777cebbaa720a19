#ifndef TESTS_KY_DESKTOP_DESKTOPTEST_H
#define TESTS_KY_DESKTOP_DESKTOPTEST_H
//------------------------------------------------------------------------------
//  The fixture of the desktop tests: a desktop of its own (XDesktop) and the
//  game program started on it (GameProcess). Every wait is on a state, with
//  a timeout.
//------------------------------------------------------------------------------
// gtest before Xlib, whose macros (None, Bool) clash with gtest's names
#include <gtest/gtest.h>

#include "gameprocess.h"
#include "xdesktop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktoptest
{
// a Debug build on a busy machine loads its first level in seconds
const std::chrono::seconds LoadTimeout(120);
const std::chrono::seconds StateTimeout(30);
// how long a window must stay as it is: a window manager carries out a
// request it got before a moment later
const std::chrono::milliseconds SettleSpan(1000);

/// shown, not iconic, with the focus, in the mode
bool ShownInMode(const XDesktop::State& s, bool fullscreen);

/// A button's rectangle in the game's mode (back-buffer pixels), as the
/// menu's source lays it out.
struct ModeRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
/// The rectangle of the stage menu's button `node` ("stage1" .. "stage10",
/// "exit") in a mode of modeWidth x modeHeight; false when the menu's
/// source lacks it.
bool MenuButtonInMode(const std::string& node, int modeWidth, int modeHeight, ModeRect* rect);

/// Where a picture of the mode is drawn in a window area of another size:
/// scaled to fit, keeping its shape, centred.
XDesktop::Area FittedPicture(const XDesktop::Area& window, int modeWidth, int modeHeight);
}

/// A test on a desktop of its own, of the size the test says.
class DesktopTest : public ::testing::Test
{
protected:
    /// starts the desktop (the size before the first call)
    void StartDesktop(int screenWidth, int screenHeight);
    /// starts the game as the user of `home` and waits until its window
    /// shows its first level
    Window StartGame(GameProcess* game, const std::string& home, const std::vector<std::string>& args);
    /// StartGame, then waits until the window is shown in the mode with the
    /// focus; 0 when it is not
    Window StartGameShown(GameProcess* game, const std::vector<std::string>& args, bool fullscreen);
    /// Waits until the screen's pixels hold, reading them every few
    /// milliseconds; `shot` gets the last read.
    bool WaitForScreen(const std::function<bool(const XDesktop::Screenshot&)>& holds,
                       std::chrono::milliseconds timeout, XDesktop::Screenshot* shot);

    std::unique_ptr<XDesktop> desktop;
};

#endif
