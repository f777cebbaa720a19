#ifndef TESTS_VELDORIN_UI_UITEST_H
#define TESTS_VELDORIN_UI_UITEST_H
//------------------------------------------------------------------------------
//  The user-interface layer's tests: a foundation server on a small data
//  tree (the test render path, the null device), "gfxlib:" and "data:" on
//  fresh folders, and the application's own set-up of the input, graphics,
//  engine GUI and user-interface layers with the mappings "mousePosition",
//  "mouseLMB" and "mouseRMB". Raw mouse events are linked as the window
//  handler links them; Frame() runs the input step, which ends with the
//  windows' update. The kernel log is captured.
//
//  Screens are written as object files from nodes:
//      Node("canvas", Gui("Canvas") + Box(-2, -1.5, 2, 1.5), Node(...) + ...)
//  In the UI plane x runs from -2 to 2 across the screen and y from 1.5
//  down to -1.5.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/server.h"
#include "input/server.h"
#include "support/capturelog.h"
#include "support/veldorin/testworld.h"
#include "ui/event.h"
#include "ui/eventhandler.h"
#include "ui/server.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest
{
/// a transform node (or a node of the class) with its own lines and its
/// children's, as object-file lines
std::string Node(const std::string& name, const std::string& lines, const std::string& children = "",
                 const char* className = "ntransformnode");
/// marks the node as an element of the type
std::string Gui(const char* type);
/// a button's attributes (an empty event or tool tip is left out)
std::string Control(bool enabled, const char* event, const char* toolTip = "");
/// the node's local box from its corners in the UI plane
std::string Box(float x0, float y0, float x1, float y1);

/// notes the names of the events it is given
class NotingHandler : public UI::EventHandler
{
    VL_DECLARE_CLASS(NotingHandler)
public:
    void HandleEvent(UI::Event* e) override;
    std::vector<std::string> names;
};
}

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// "gfxlib:<name>.o2" holding a transform node with the lines
    void WriteScreen(const std::string& name, const std::string& lines);
    /// a window of the resource, opened; its events go to `handler`
    Ptr<UI::Window> OpenWindow(const char* resourceName);
    /// the element bound to the node of that name, depth first; null when none
    static UI::Element* FindElement(UI::Element* root, const char* nodeName);

    void MoveMouse(float x, float y);
    /// a button of the window's mouse (0 left, 1 right) at a position
    void Press(int button, float x, float y);
    void Release(int button, float x, float y);
    /// the input step of one frame
    void Frame();
    /// the rendering of a game frame over an empty level: the graphics
    /// server's begin, the user-interface layer's render, the level's
    void RenderFrame();
    /// the log since the last call; a line of an undefined assign in it
    /// fails the test
    std::string TakeLog();

    testenv::CaptureLog capture;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    UI::Server* server = nullptr;
    Input::Server* input = nullptr;
    Ptr<uitest::NotingHandler> handler;
    std::vector<Ptr<UI::Window>> windows;
    std::string gfxlibDir;
    std::string dataDir;
};

#endif
