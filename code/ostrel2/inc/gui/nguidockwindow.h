#ifndef N_GUIDOCKWINDOW_H
#define N_GUIDOCKWINDOW_H
//------------------------------------------------------------------------------
//  nGuiDockWindow: the launcher bar of the system GUI, twelve image buttons
//  in one row at the top centre of the screen, without a frame. Each
//  button opens a new tool window of its class under the GUI server's
//  current root window (every click one more), hides the system GUI or
//  asks the application to quit. A button whose window class is not
//  registered does nothing.
//
//  The buttons exist only while the dock is shown.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"

class nGuiButton;
class nScriptServer;

class nGuiDockWindow : public nGuiClientWindow
{
public:
    enum
    {
        NumButtons = 12,
    };

    nGuiDockWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the button's object name, left to right
    static const char* ButtonName(int index);
    /// the window class it opens, or null for the hide and quit buttons
    static const char* WindowClass(int index);
    /// null while hidden
    nGuiButton* GetButton(int index) const;

protected:
    ~nGuiDockWindow() override;

    /// the button's action on release
    void Activate(int index);

    nAutoRef<nScriptServer> refScriptServer;
    nRef<nGuiButton> refButtons[NumButtons];
};

#endif
