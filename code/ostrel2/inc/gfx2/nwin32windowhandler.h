#ifndef N_WIN32WINDOWHANDLER_H
#define N_WIN32WINDOWHANDLER_H
//------------------------------------------------------------------------------
//  nWin32WindowHandler: creates and destroys the application window, runs
//  its message pump once per frame and turns window messages into input
//  events of the engine's input server.
//
//  The window is a platform window (a real one on a display, else
//  headless); its id is the window handle the engine publishes in
//  "/sys/env/hwnd", and "/sys/env/parent_hwnd" names the window of a host
//  program to open inside. Messages wait in the handler's message queue,
//  which tests of headless windows fill.
//
//  Life: OpenWindow (minimised, no size) -> ApplyWindowStyle -> the device
//  is created -> RestoreWindow (shown and placed) ... MinimizeWindow when
//  the device closes ... CloseWindow.
//------------------------------------------------------------------------------
#include "gfx2/nwindowhandler.h"
#include "platform/window/accelerator.h"
#include "platform/window/message.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"

#include <memory>

class nWin32WindowHandler : public nWindowHandler
{
public:
    enum
    {
        /// the command of the Alt+Enter accelerator
        ToggleFullscreenCommand = 1001,
    };

    nWin32WindowHandler();
    ~nWin32WindowHandler() override;

    void OnMinimized(bool minimized) override;

    /// true; the window starts minimised and without size
    bool OpenWindow();
    void CloseWindow();
    /// the style of the display mode's type, before the device is made
    void ApplyWindowStyle();
    /// shows and places the window after the device is made
    void RestoreWindow();
    void MinimizeWindow();
    /// the display mode's icon on the open window: the image
    /// "textures:icons/<icon name>.png"; a name without an image leaves the
    /// icon as it is (and says so in the log)
    void ApplyIcon();
    /// pumps every waiting message, then switches the mode once when the
    /// Alt+Enter presses among them ask for the other one; false once the
    /// user asked to close
    bool ProcessWindowMessages();
    void SetWindowTitle(const char* title);

    /// the window's id, 0 without a window
    uint32_t GetHwnd() const;
    uint32_t GetParentHwnd() const { return this->parentHwnd; }
    /// the platform window, null without one
    platform::window::Window* GetWindow() const { return this->hWnd.get(); }
    platform::window::MessageQueue& GetMessageQueue() { return this->msgQueue; }

    /// the engine key code of a virtual key, N_KEY_NONE for keys it lacks
    static int TranslateKey(uint32_t virtualKey);
    /// the window procedure: dispatches a message to the handler of its
    /// window, or to the default processing when the window has none
    static int WndProc(platform::window::MessageQueue& queue, const platform::window::Message& msg);

protected:
    /// handles one message of this handler's window
    int HandleMessage(const platform::window::Message& msg);
    void LinkKeyEvent(nInputEvent::Type type, int key);
    void LinkMouseEvent(nInputEvent::Type type, int button, int x, int y);
    /// writes the errors the window system reported since the last pump
    void LogWindowSystemErrors();

    std::unique_ptr<platform::window::Window> hWnd;
    uint32_t parentHwnd;
    std::unique_ptr<platform::window::AcceleratorTable> accelTable;
    platform::window::MessageQueue msgQueue;
    uint32_t windowedStyle;
    uint32_t fullscreenStyle;
    uint32_t childStyle;
    /// the Alt+Enter presses of this pump ask for the other mode
    bool toggleAsked = false;
};

#endif
