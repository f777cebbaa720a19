//------------------------------------------------------------------------------
//  nGuiWindow
//------------------------------------------------------------------------------
#include "gui/nguiwindow.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "input/nkey.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"

// Current time from the kernel time server. Every fade start and close request in this file is
// stamped on this clock, so they can be compared directly.
N_IMPLEMENT_CLASS_CMDS(nGuiWindow, "nguiwidget")

namespace
{
double Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}

/// fades shorter than this are not run
const double minFadeTime = 0.01;
}

// A new window is hidden and has no fade or close pending. It is drawn opaque white until
// UpdateColor picks a skin colour.
nGuiWindow::nGuiWindow() :
    modal(false),
    dismissed(false),
    closeRequested(false),
    fadeInPending(false),
    fadeInTime(0.0),
    fadeOutTime(0.0),
    fadeInStartTime(0.0),
    closeRequestTime(0.0),
    windowColor(1.0f, 1.0f, 1.0f, 1.0f)
{
    n_assert(this->windowClass);
    this->shown = false;
}

nGuiWindow::~nGuiWindow()
{
}

//------------------------------------------------------------------------------
//  Stacking
//------------------------------------------------------------------------------

nGuiWindow* nGuiWindow::GetTopMostWindow()
{
    // Scans the children from last to first, so the answer is the shown child window nearest the
    // tail. BringToFront appends to the tail, which is what makes a window topmost. Returns null
    // when no child window is shown.
    for (nGuiWidget* child = this->LastChild(); child; child = PrevWidget(child))
    {
        if (IsWindow(child) && child->IsShown())
        {
            return static_cast<nGuiWindow*>(child);
        }
    }
    return nullptr;
}

void nGuiWindow::BringToFront(nGuiWindow* window)
{
    // Only a direct child window other than this one can be raised. Anything else is logged and
    // the order stays as it is.
    if (!window || !IsWindow(window) || (this != window->GetParent()) || (this == window))
    {
        n_log_print("nGuiWindow::BringToFront(): '%s' is no child window of '%s'\n",
                    window ? window->GetName() : "(null)", this->GetName());
        return;
    }
    // The old front window loses focus before the move, so only the raised window ends up holding
    // it.
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost && topMost->HasFocus())
    {
        topMost->OnLoseFocus();
    }
    // Unlinking and appending moves the window to the tail, which GetTopMostWindow reads as the
    // front.
    window->Remove();
    this->AddTail(window);
    window->OnObtainFocus();
}

//------------------------------------------------------------------------------
//  Input
//------------------------------------------------------------------------------

bool nGuiWindow::OnMouseMoved(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    return nGuiWidget::OnMouseMoved(mousePos);
}

bool nGuiWindow::OnButtonDown(const vector2& mousePos)
{
    // Only clicks inside this window are handled. Returning false lets the caller offer the click
    // elsewhere.
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (nullptr == topMost)
    {
        return nGuiWidget::OnButtonDown(mousePos);
    }
    // A click on the front window goes to it and counts as handled, whatever that window does with
    // it.
    if (topMost->Inside(mousePos))
    {
        topMost->OnButtonDown(mousePos);
        return true;
    }
    if (topMost->IsModal())
    {
        // a modal window swallows every click outside it
        return true;
    }
    // Searching from the front down, the first other shown window under the cursor is raised and
    // then gets the click. The click is reported handled whether or not a window was hit.
    for (nGuiWidget* child = this->LastChild(); child; child = PrevWidget(child))
    {
        if ((child != topMost) && IsWindow(child) && child->IsShown() && child->Inside(mousePos))
        {
            nGuiWindow* window = static_cast<nGuiWindow*>(child);
            this->BringToFront(window);
            window->OnButtonDown(mousePos);
            break;
        }
    }
    return true;
}

bool nGuiWindow::OnRButtonDown(const vector2& mousePos)
{
    if (!this->shown || !this->Inside(mousePos))
    {
        return false;
    }
    // Right-clicks go to the front window only, without checking that the cursor is over it.
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost)
    {
        topMost->OnRButtonDown(mousePos);
    }
    else
    {
        nGuiWidget::OnRButtonDown(mousePos);
    }
    return true;
}

bool nGuiWindow::OnButtonUp(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    // Unlike button-down, the release is not tested against Inside. A button let go outside the
    // window still reaches the front window that took the press.
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost)
    {
        topMost->OnButtonUp(mousePos);
    }
    else
    {
        nGuiWidget::OnButtonUp(mousePos);
    }
    return true;
}

bool nGuiWindow::OnRButtonUp(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost)
    {
        topMost->OnRButtonUp(mousePos);
    }
    else
    {
        nGuiWidget::OnRButtonUp(mousePos);
    }
    return true;
}

void nGuiWindow::OnChar(uchar charCode)
{
    if (!this->shown)
    {
        return;
    }
    // Typed characters, like key presses, follow the front child window rather than the cursor.
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost)
    {
        topMost->OnChar(charCode);
    }
    else
    {
        nGuiWidget::OnChar(charCode);
    }
}

bool nGuiWindow::OnKeyDown(int key)
{
    if (!this->shown)
    {
        return false;
    }
    nGuiWindow* topMost = this->GetTopMostWindow();
    bool handled = topMost ? topMost->OnKeyDown(key) : nGuiWidget::OnKeyDown(key);
    // Escape falls back to this window's escape command only when nothing handled the key and a
    // command is set. Example: a front child window with no escape command of its own lets its
    // parent run the parent's command.
    if (!handled && (N_KEY_ESC == key) && !this->escapeCommand.IsEmpty())
    {
        this->RunCommand(this->escapeCommand);
        handled = true;
    }
    return handled;
}

void nGuiWindow::OnKeyUp(int key)
{
    if (!this->shown)
    {
        return;
    }
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost)
    {
        topMost->OnKeyUp(key);
    }
    else
    {
        nGuiWidget::OnKeyUp(key);
    }
}

//------------------------------------------------------------------------------
//  Showing, fading and closing
//------------------------------------------------------------------------------

void nGuiWindow::OnShow()
{
    nGuiWidget::OnShow();
    // The fade-in start is stamped on the first Render rather than here. A window shown some time
    // before it is first drawn still fades in over the full time.
    this->fadeInPending = true;
}

void nGuiWindow::Close()
{
    // Only the first request is stamped, so calling Close again during the fade-out does not
    // restart it.
    if (!this->closeRequested)
    {
        this->closeRequested = true;
        this->closeRequestTime = Now();
    }
}

// Uses the skin's active colour when the window has focus or is the GUI root, otherwise the
// inactive one, and then scales alpha by fade progress.
void nGuiWindow::UpdateColor()
{
    const double now = Now();
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    if (skin)
    {
        const bool active = this->HasFocus() || (guiServer->GetRootWindowPointer() == this);
        this->windowColor = active ? skin->GetActiveWindowColor() : skin->GetInactiveWindowColor();
    }
    else
    {
        this->windowColor = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    }

    if (this->fadeInPending && (this->fadeInTime > 0.0))
    {
        // the first frame after showing is fully transparent
        this->windowColor.w = 0.0f;
        return;
    }
    // Fade-out takes precedence over fade-in, and alpha falls linearly from the skin value.
    // Example: fadeOutTime 0.5 and 0.2 s since Close give f = 0.4, so alpha is multiplied by 0.6.
    if (this->closeRequested)
    {
        if ((this->fadeOutTime > minFadeTime) && (now > this->closeRequestTime))
        {
            const double f = n_clamp((now - this->closeRequestTime) / this->fadeOutTime, 0.0, 1.0);
            this->windowColor.w *= float(1.0 - f);
        }
    }
    else if ((this->fadeInTime > minFadeTime) && ((this->fadeInStartTime + this->fadeInTime) > now))
    {
        // Example: fadeInTime 1.0 and 0.25 s since the first draw multiply alpha by 0.25. Once
        // fadeInTime has passed, the skin alpha is used unchanged.
        const double f = n_clamp((now - this->fadeInStartTime) / this->fadeInTime, 0.0, 1.0);
        this->windowColor.w *= float(f);
    }
}

bool nGuiWindow::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The window colour becomes the global colour for the background and for every child drawn by
    // nGuiWidget::Render. The caller's colour is restored afterwards so siblings are unaffected.
    this->UpdateColor();
    nGuiServer* guiServer = nGuiServer::Instance();
    const vector4 globalColor = guiServer->GetGlobalColor();
    guiServer->SetGlobalColor(this->windowColor);
    guiServer->DrawBrush(this->GetScreenSpaceRect(), this->defaultBrush);
    // Cleared after the first draw, which UpdateColor made fully transparent, so the fade-in is
    // timed from this frame.
    if (this->fadeInPending)
    {
        this->fadeInStartTime = Now();
        this->fadeInPending = false;
    }
    nGuiWidget::Render();
    guiServer->SetGlobalColor(globalColor);
    return true;
}

void nGuiWindow::OnFrame()
{
    // Keeps focus on the front child window, for instance after the one in front of it was hidden.
    nGuiWindow* topMost = this->GetTopMostWindow();
    if (topMost && !topMost->HasFocus())
    {
        topMost->OnObtainFocus();
    }
    const double now = Now();
    if (now < this->fadeInStartTime)
    {
        // the clock went back: end the fade-in
        this->fadeInStartTime = now - this->fadeInTime;
    }
    // Once fadeOutTime has passed since Close, the window is marked dismissed and its close
    // command runs. Pulling closeRequestTime back to now keeps a clock that went back from
    // lengthening the fade.
    if (this->closeRequested)
    {
        if (now < this->closeRequestTime)
        {
            this->closeRequestTime = now;
        }
        if (now > (this->closeRequestTime + this->fadeOutTime))
        {
            this->dismissed = true;
            this->RunCommand(this->closeCommand);
        }
    }
    nGuiWidget::OnFrame();
}
