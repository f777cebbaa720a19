//------------------------------------------------------------------------------
//  nD3D9WindowHandler
//------------------------------------------------------------------------------
#include "gfx2/nd3d9windowhandler.h"
#include "gfx2/nd3d9server.h"

// Turns window events into actions on the D3D9 server it is given, which must be non-null. Cursor
// messages show or hide the device cursor to match the server's visibility setting. Paint presents
// the back buffer, but only in windowed mode and outside dialog box mode. Mouse moves place the
// device cursor, but only in fullscreen. Toggling the mode closes the display, sets the mode with
// its type flipped and opens the display again, in that order, so the new mode is only applied
// while the display is closed.
nD3D9WindowHandler::nD3D9WindowHandler(nD3D9Server* server) : d3d9Server(server)
{
    n_assert(this->d3d9Server);
}

nD3D9WindowHandler::~nD3D9WindowHandler()
{
}

// Returns true only when the cursor is set here for None or Custom visibility. A missing device or
// the System setting returns false.
bool nD3D9WindowHandler::OnSetCursor()
{
    n_assert(this->d3d9Server);
    platform::gfx::Device* device = this->d3d9Server->GetD3DDevice();
    if (!device)
    {
        return false;
    }
    switch (this->d3d9Server->GetCursorVisibility())
    {
    case nGfxServer2::None:
        device->ShowCursor(false);
        return true;
    case nGfxServer2::Custom:
        device->ShowCursor(true);
        return true;
    default:
        // the system draws its arrow
        device->ShowCursor(false);
        return false;
    }
}

void nD3D9WindowHandler::OnPaint()
{
    n_assert(this->d3d9Server);
    // In fullscreen the device is presented elsewhere, so a paint message does nothing here.
    if (this->displayMode.GetType() == nDisplayMode2::Fullscreen)
    {
        return;
    }
    platform::gfx::Device* device = this->d3d9Server->GetD3DDevice();
    if (device && !this->d3d9Server->InDialogBoxMode())
    {
        device->Present();
    }
}

void nD3D9WindowHandler::OnToggleFullscreenWindowed()
{
    n_assert(this->d3d9Server);
    // Works on a copy, so the handler's own displayMode stays unchanged until the server reopens
    // the display.
    nDisplayMode2 mode = this->displayMode;
    mode.SetType(mode.GetType() == nDisplayMode2::Fullscreen ? nDisplayMode2::Windowed : nDisplayMode2::Fullscreen);
    this->d3d9Server->CloseDisplay();
    this->d3d9Server->SetDisplayMode(mode);
    this->d3d9Server->OpenDisplay();
}

void nD3D9WindowHandler::OnMinimized(bool minimized)
{
    n_assert(this->d3d9Server);
    nWin32WindowHandler::OnMinimized(minimized);
}

bool nD3D9WindowHandler::OnClose()
{
    n_assert(this->d3d9Server);
    return true;
}

void nD3D9WindowHandler::OnMouseMoved(int x, int y)
{
    n_assert(this->d3d9Server);
    platform::gfx::Device* device = this->d3d9Server->GetD3DDevice();
    // The device cursor is positioned only in fullscreen.
    if (device && this->displayMode.GetType() == nDisplayMode2::Fullscreen)
    {
        device->SetCursorPosition(x, y);
    }
}
