#ifndef N_D3D9WINDOWHANDLER_H
#define N_D3D9WINDOWHANDLER_H
//------------------------------------------------------------------------------
//  nD3D9WindowHandler: binds the application window to the Direct3D 9
//  server and answers the window events that need the device: the cursor,
//  repainting, Alt+Enter, minimising, closing and the mouse position in
//  full screen.
//------------------------------------------------------------------------------
#include "gfx2/nwin32windowhandler.h"

class nD3D9Server;

class nD3D9WindowHandler : public nWin32WindowHandler
{
public:
    explicit nD3D9WindowHandler(nD3D9Server* server);
    ~nD3D9WindowHandler() override;

    bool OnSetCursor() override;
    void OnPaint() override;
    /// switches between windowed and full screen by reopening the display
    void OnToggleFullscreenWindowed() override;
    void OnMinimized(bool minimized) override;
    bool OnClose() override;
    void OnMouseMoved(int x, int y) override;

private:
    nD3D9Server* d3d9Server;
};

#endif
