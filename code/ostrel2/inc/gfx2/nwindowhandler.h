#ifndef N_WINDOWHANDLER_H
#define N_WINDOWHANDLER_H
//------------------------------------------------------------------------------
//  nWindowHandler: the device-independent state of the application window:
//  the display mode the window and the device follow, whether a window is
//  open or minimised, whether the user asked to close it, and whether the
//  message pump runs at all (a host program may pump for us).
//
//  The six virtual operations are what the window's messages call; the
//  device handler answers those that need the device.
//------------------------------------------------------------------------------
#include "gfx2/ndisplaymode2.h"
#include "input/ninputserver.h"
#include "kernel/nautoref.h"

class nWindowHandler
{
public:
    nWindowHandler();
    virtual ~nWindowHandler();
    nWindowHandler(const nWindowHandler&) = delete;
    nWindowHandler& operator=(const nWindowHandler&) = delete;

    /// true when the cursor was set (the system arrow is not wanted)
    virtual bool OnSetCursor();
    virtual void OnPaint();
    /// Alt+Enter
    virtual void OnToggleFullscreenWindowed();
    virtual void OnMinimized(bool minimized);
    /// true when a close request of a top-level window ends the program
    virtual bool OnClose();
    virtual void OnMouseMoved(int x, int y);

    void SetDisplayMode(const nDisplayMode2& mode) { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    void SetWindowTitle(const char* title);
    bool IsWindowOpen() const { return this->windowOpen; }
    bool IsWindowMinimized() const { return this->windowMinimized; }
    /// once set, stays set
    bool IsQuitRequested() const { return this->quitRequested; }
    void SetSkipMsgLoop(bool skip) { this->skipMsgLoop = skip; }
    bool GetSkipMsgLoop() const { return this->skipMsgLoop; }

protected:
    nAutoRef<nInputServer> refInputServer;
    nDisplayMode2 displayMode;
    bool windowOpen;
    bool windowMinimized;
    bool quitRequested;
    bool skipMsgLoop;
};

#endif
