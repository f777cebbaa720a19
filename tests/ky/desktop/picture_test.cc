//------------------------------------------------------------------------------
//  The game's picture on screens of other sizes and shapes than its mode:
//  full screen, and a window the player made larger. The picture keeps its
//  shape (scaled to fit, black bars beside it), and a click lands on what is
//  drawn under the pointer.
//------------------------------------------------------------------------------
// gtest before Xlib, whose macros (None, Bool) clash with gtest's names
#include "desktoptest.h"

#include <cstdlib>

namespace
{
using namespace desktoptest;

// the game's mode (its back buffer), the default of the program
const int ModeWidth = 1024;
const int ModeHeight = 768;

/// Whether the screenshot shows the picture filling `picture` edge to edge
/// and nothing else lit in `window` (the bars are black).
bool ShowsPictureIn(const XDesktop::Screenshot& shot, const XDesktop::Area& window, const XDesktop::Area& picture)
{
    const XDesktop::Area lit = shot.Lit(window);
    return std::abs(lit.x - picture.x) <= 1 && std::abs(lit.y - picture.y) <= 1 &&
           std::abs(lit.width - picture.width) <= 1 && std::abs(lit.height - picture.height) <= 1;
}

std::string Describe(const XDesktop::Area& a)
{
    return std::to_string(a.width) + " x " + std::to_string(a.height) + " at " + std::to_string(a.x) + ", " +
           std::to_string(a.y);
}

/// the screen point over the middle of the menu button `node` as the picture
/// in `picture` shows it
void MenuButtonOnScreen(const std::string& node, const XDesktop::Area& picture, int* x, int* y)
{
    ModeRect r;
    ASSERT_TRUE(MenuButtonInMode(node, ModeWidth, ModeHeight, &r)) << node;
    *x = picture.x + int((r.left + r.right) / 2 * picture.width / ModeWidth);
    *y = picture.y + int((r.top + r.bottom) / 2 * picture.height / ModeHeight);
}

/// what the log says of a menu button's event (a stage starts)
const std::string EventPrefix = "Window::HandleEvent: ";

std::string EventLine(const std::string& event)
{
    return EventPrefix + event + "\n";
}

/// how many button events the log holds
int EventsIn(const std::string& log)
{
    int n = 0;
    for (size_t at = log.find(EventPrefix); at != std::string::npos; at = log.find(EventPrefix, at + 1))
    {
        n++;
    }
    return n;
}

struct PlayerScreen
{
    int width;
    int height;
    /// the stage whose button is clicked: one whose place on a stretched
    /// picture is another button's
    const char* stage;
};

void PrintTo(const PlayerScreen& s, std::ostream* os)
{
    *os << s.width << " x " << s.height << ", " << s.stage;
}

class FullScreenOnAnotherScreen : public DesktopTest, public ::testing::WithParamInterface<PlayerScreen>
{
protected:
    void SetUp() override { this->StartDesktop(GetParam().width, GetParam().height); }
};

/// the desktop of a player whose screen is larger than the game's mode
class LargerDesktop : public DesktopTest
{
protected:
    void SetUp() override { this->StartDesktop(1280, 1024); }
};
}

TEST_P(FullScreenOnAnotherScreen, ThePictureKeepsItsShapeAndAClickStartsTheStageDrawnThere)
{
    GameProcess game;
    const Window w = this->StartGameShown(&game, {"-fullscreen"}, true);
    ASSERT_NE(0u, w);
    XDesktop::Area window;
    ASSERT_TRUE(desktop->ClientArea(w, &window));
    EXPECT_EQ(GetParam().width, window.width);
    EXPECT_EQ(GetParam().height, window.height);

    // 4:3 in the middle of the screen, black bars on the sides left over
    const XDesktop::Area picture = FittedPicture(window, ModeWidth, ModeHeight);
    XDesktop::Screenshot shot;
    EXPECT_TRUE(this->WaitForScreen([&](const XDesktop::Screenshot& sh) { return ShowsPictureIn(sh, window, picture); },
                                    StateTimeout, &shot))
        << "lit: " << Describe(shot.Lit(window)) << ", the picture fitted: " << Describe(picture);

    int x = 0;
    int y = 0;
    MenuButtonOnScreen(GetParam().stage, picture, &x, &y);
    desktop->Click(x, y);
    EXPECT_TRUE(game.WaitForLog(EventLine(GetParam().stage), LoadTimeout)) << game.Log();
    EXPECT_EQ(1, EventsIn(game.Log())) << "one click, one button: " << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenOnAnotherScreen,
                         ::testing::Values(PlayerScreen{1280, 1024, "stage9"}, PlayerScreen{1920, 1080, "stage1"}),
                         [](const ::testing::TestParamInfo<PlayerScreen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(LargerDesktop, AMaximisedWindowShowsThePictureInItsShapeAndAClickStartsTheStageDrawnThere)
{
    GameProcess game;
    const Window w = this->StartGameShown(&game, {}, false);
    ASSERT_NE(0u, w);
    desktop->Maximize(w);
    XDesktop::State s;
    ASSERT_TRUE(desktop->WaitFor(
        w, [](const XDesktop::State& st) { return st.viewable && st.width > ModeWidth && st.height > ModeHeight; },
        StateTimeout, &s))
        << s.Describe();
    XDesktop::Area window;
    ASSERT_TRUE(desktop->ClientArea(w, &window));

    const XDesktop::Area picture = FittedPicture(window, ModeWidth, ModeHeight);
    XDesktop::Screenshot shot;
    EXPECT_TRUE(this->WaitForScreen([&](const XDesktop::Screenshot& sh) { return ShowsPictureIn(sh, window, picture); },
                                    StateTimeout, &shot))
        << "the window: " << Describe(window) << ", lit: " << Describe(shot.Lit(window))
        << ", the picture fitted: " << Describe(picture);

    int x = 0;
    int y = 0;
    MenuButtonOnScreen("stage3", picture, &x, &y);
    desktop->Click(x, y);
    EXPECT_TRUE(game.WaitForLog(EventLine("stage3"), LoadTimeout)) << game.Log();
    EXPECT_EQ(1, EventsIn(game.Log())) << "one click, one button: " << game.Log();
}
