#ifndef N_GUIWINDOW_H
#define N_GUIWINDOW_H
//------------------------------------------------------------------------------
//  nGuiWindow: a widget that stacks child windows, routes input to the
//  topmost of them and gives it the focus, fades itself in when shown and
//  out when closed, and runs script commands when it has closed or when
//  Escape reaches it unhandled. The GUI server's root windows are windows.
//
//  Life: created hidden -> shown (the first frame drawn is transparent,
//  then the fade-in) -> Close() (fade-out) -> dismissed (close command) ->
//  hidden and released by the GUI server when it is a child of the root
//  window.
//
//  The window is drawn with its colour as the GUI server's global colour,
//  so its fade applies to its own widgets; child windows set their own.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "mathlib/vector4.h"

class nGuiWindow : public nGuiWidget
{
public:
    nGuiWindow();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;
    bool OnRButtonUp(const vector2& mousePos) override;
    void OnChar(uchar charCode) override;
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnShow() override;
    /// runs the fades and closing also while hidden
    void OnFrame() override;

    /// moves a child window to the end of the child list (drawn last,
    /// offered presses first) and gives it the focus
    virtual void BringToFront(nGuiWindow* window);
    /// the last child that is a shown window, or null
    virtual nGuiWindow* GetTopMostWindow();
    /// the window's colour for the current time
    virtual void UpdateColor();

    /// starts the fade-out; once only
    void Close();
    bool IsCloseRequested() const { return this->closeRequested; }
    void SetModal(bool b) { this->modal = b; }
    bool IsModal() const { return this->modal; }
    void SetDismissed(bool b) { this->dismissed = b; }
    bool IsDismissed() const { return this->dismissed; }
    void SetFadeInTime(double t) { this->fadeInTime = t; }
    double GetFadeInTime() const { return this->fadeInTime; }
    void SetFadeOutTime(double t) { this->fadeOutTime = t; }
    double GetFadeOutTime() const { return this->fadeOutTime; }
    void SetCloseCommand(const char* cmd) { this->closeCommand = cmd; }
    const char* GetCloseCommand() const { return this->closeCommand.Get(); }
    void SetEscapeCommand(const char* cmd) { this->escapeCommand = cmd; }
    const char* GetEscapeCommand() const { return this->escapeCommand.Get(); }
    const vector4& GetWindowColor() const { return this->windowColor; }

protected:
    ~nGuiWindow() override;

    nString closeCommand;
    nString escapeCommand;
    bool modal;
    bool dismissed;
    bool closeRequested;
    bool fadeInPending;
    double fadeInTime;
    double fadeOutTime;
    double fadeInStartTime;
    double closeRequestTime;
    vector4 windowColor;
};

#endif
