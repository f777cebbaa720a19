//------------------------------------------------------------------------------
//  nWindowHandler
//------------------------------------------------------------------------------
#include "gfx2/nwindowhandler.h"

// The window starts closed, not minimized and with no quit requested; refInputServer holds only
// the input server's path here.
nWindowHandler::nWindowHandler() :
    refInputServer("/sys/servers/input"),
    windowOpen(false),
    windowMinimized(false),
    quitRequested(false),
    skipMsgLoop(false)
{
}

nWindowHandler::~nWindowHandler()
{
    // The window must already be closed when the handler is destroyed.
    n_assert(!this->windowOpen);
}

bool nWindowHandler::OnSetCursor()
{
    return false;
}

void nWindowHandler::OnPaint()
{
}

void nWindowHandler::OnToggleFullscreenWindowed()
{
}

void nWindowHandler::OnMinimized(bool minimized)
{
    // Only records the flag; nothing is redrawn or paused here.
    this->windowMinimized = minimized;
}

bool nWindowHandler::OnClose()
{
    return false;
}

void nWindowHandler::OnMouseMoved(int /*x*/, int /*y*/)
{
}

void nWindowHandler::SetWindowTitle(const char* title)
{
    n_assert(title);
    // The title is stored in displayMode; no open window is renamed by this call.
    this->displayMode.SetWindowTitle(title);
}
