/*
 * Helpers of the desktop tests: a check on a window's state as the window manager reports it, the
 * stage menu's button rectangles read from the menu's source, and the fixture's start-up steps.
 * StartGame starts the program, waits for its log to report the first level and then for a client
 * with the game's title. StartGameShown adds a wait for the shown state. Each wait ends at its
 * timeout if the state never comes.
 */
#include "desktoptest.h"

#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

namespace desktoptest
{
bool ShownInMode(const XDesktop::State& s, bool fullscreen)
{
    return s.viewable && s.normal && !s.iconic && s.focused && s.fullscreen == fullscreen;
}

bool MenuButtonInMode(const std::string& node, int modeWidth, int modeHeight, ModeRect* rect)
{
    // The menu lies in a plane where x runs from -2 (left) to 2 and y from
    // 1.5 (top) to -1.5; its buttons are boxes of the mesh "gui/button"
    // placed by their node's first "at".
    std::istringstream menu(testenv::ReadFile(testenv::SourceDir() + "/data/assets/menu.txt"));
    std::string line;
    double width = 0;
    double height = 0;
    bool inButtonMesh = false;
    bool inNode = false;
    // For a mode of 800x600 and a button box of 1 x 0.5 at 0,0: left (0-0.5+2)/4*800 = 300, right
    // 500, top (1.5-0.25)/3*600 = 250, bottom 350.
    while (std::getline(menu, line))
    {
        std::istringstream words(line);
        std::string word;
        words >> word;
        // only a "mesh" at the very start of a line opens a mesh; an indented one leaves the flag
        // as it is.
        if (word == "mesh" && line.find("mesh") == 0)
        {
            std::string name;
            words >> name;
            inButtonMesh = name == "gui/button";
        }
        else if (word == "box" && inButtonMesh)
        {
            // the first box after the button mesh is its size; clearing the flag keeps a later box
            // from overwriting it.
            words >> width >> height;
            inButtonMesh = false;
        }
        else if (word == "node")
        {
            std::string name;
            words >> name;
            // a later node clears the flag, so only an "at" of the node asked for counts, and the
            // first one returns.
            inNode = name == node;
        }
        else if (word == "at" && inNode)
        {
            std::string at;
            words >> at;
            // the position is one word "x,y,z"; commas become spaces so it reads as numbers.
            std::replace(at.begin(), at.end(), ',', ' ');
            std::istringstream xyz(at);
            double x = 0;
            double y = 0;
            xyz >> x >> y;
            // a node placed before the button mesh's box is read has no size yet.
            if (width <= 0 || height <= 0)
            {
                return false;
            }
            rect->left = (x - width / 2 + 2.0) / 4.0 * modeWidth;
            rect->right = (x + width / 2 + 2.0) / 4.0 * modeWidth;
            rect->top = (1.5 - (y + height / 2)) / 3.0 * modeHeight;
            rect->bottom = (1.5 - (y - height / 2)) / 3.0 * modeHeight;
            return true;
        }
    }
    // the node or its "at" was not in the menu.
    return false;
}

XDesktop::Area FittedPicture(const XDesktop::Area& window, int modeWidth, int modeHeight)
{
    // A window of 1280x1024 and a mode of 800x600 give scale min(1.6, 1.71) = 1.6, a picture of
    // 1280x960 at x 0, y 32; an odd leftover is halved downwards.
    const double scale = std::min(double(window.width) / modeWidth, double(window.height) / modeHeight);
    XDesktop::Area picture;
    picture.width = int(std::lround(modeWidth * scale));
    picture.height = int(std::lround(modeHeight * scale));
    picture.x = window.x + (window.width - picture.width) / 2;
    picture.y = window.y + (window.height - picture.height) / 2;
    return picture;
}
}

void DesktopTest::StartDesktop(int screenWidth, int screenHeight)
{
    this->desktop.reset(new XDesktop(screenWidth, screenHeight));
    std::string error;
    // a fatal assertion here returns only from this helper; the test body still runs on.
    ASSERT_TRUE(this->desktop->Start(&error)) << error;
}

Window DesktopTest::StartGame(GameProcess* game, const std::string& home, const std::vector<std::string>& args)
{
    std::string error;
    // EXPECT rather than ASSERT, since the helper must return a window; after a failure it goes on
    // and returns 0 when no client is found.
    EXPECT_TRUE(game->Start(this->desktop->DisplayName(), home, args, &error)) << error;
    EXPECT_TRUE(game->WaitForLog("On Load After...", desktoptest::LoadTimeout))
        << game->Ended() << "\n" << game->Log() << game->Output();
    Window w = 0;
    XDesktop::State s;
    // the window is 0 and the state unused: the check looks the client up by title each time and
    // leaves the last result in w.
    this->desktop->WaitFor(
        0,
        [&](const XDesktop::State&) {
            w = this->desktop->FindClient(GameProcess::WindowTitle);
            return w != 0;
        },
        desktoptest::StateTimeout, &s);
    EXPECT_NE(0u, w) << "windows: " << this->desktop->ClientTitles();
    return w;
}

Window DesktopTest::StartGameShown(GameProcess* game, const std::vector<std::string>& args, bool fullscreen)
{
    const Window w = this->StartGame(game, GameProcess::MakeHome(), args);
    XDesktop::State s;
    const bool shown = w != 0 && this->desktop->WaitFor(
                                     w, [fullscreen](const XDesktop::State& st) { return desktoptest::ShownInMode(st, fullscreen); },
                                     desktoptest::StateTimeout, &s);
    EXPECT_TRUE(shown) << s.Describe();
    // 0 lets the caller's ASSERT_NE stop the test when the window never showed as asked.
    return shown ? w : 0;
}

bool DesktopTest::WaitForScreen(const std::function<bool(const XDesktop::Screenshot&)>& holds,
                                std::chrono::milliseconds timeout, XDesktop::Screenshot* shot)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        *shot = this->desktop->TakeScreenshot();
        // a width of 0 is a screenshot that could not be read; it is never passed to the check.
        // One shot is taken even with a zero timeout.
        if (shot->width > 0 && holds(*shot))
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
