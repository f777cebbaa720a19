//------------------------------------------------------------------------------
//  nGuiWidget
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"

#include <cmath>

N_IMPLEMENT_CLASS_CMDS(nGuiWidget, "nroot")

nClass* nGuiWidget::widgetClass = nullptr;
nClass* nGuiWidget::windowClass = nullptr;

namespace
{
/// two presses closer than this in GUI time are a double click
const double doubleClickTime = 0.2;
}

nGuiWidget::nGuiWidget() :
    lastButtonDownTime(0.0),
    toolTipStartTime(0.0),
    shown(true),
    enabled(true),
    sticky(false),
    hasFocus(false),
    toolTipActive(false),
    rect(0.0f, 0.0f, 1.0f, 1.0f),
    minSize(0.0f, 0.0f),
    maxSize(1.0f, 1.0f),
    blinking(false),
    blinkStarted(0.0),
    blinkTimeOut(0.0),
    blinkRate(1.0)
{
    // Fills the shared class pointers before this widget uses any tree helper.
    LookupClasses();
}

nGuiWidget::~nGuiWidget()
{
}

//------------------------------------------------------------------------------
//  Tree helpers
//------------------------------------------------------------------------------

void nGuiWidget::LookupClasses()
{
    nKernelServer* ks = nKernelServer::Instance();
    widgetClass = ks->FindClass("nguiwidget");
    windowClass = ks->FindClass("nguiwindow");
}

bool nGuiWidget::IsWidget(nRoot* obj)
{
    // Null objects and unresolved classes both give false, so the walks up the tree end at the
    // first non-widget parent.
    return obj && widgetClass && obj->IsA(widgetClass);
}

bool nGuiWidget::IsWindow(nRoot* obj)
{
    return obj && windowClass && obj->IsA(windowClass);
}

nGuiWidget* nGuiWidget::NextWidget(nRoot* obj)
{
    // The scan starts after obj itself and skips siblings that are not widgets; obj must not be
    // null.
    for (nRoot* cur = obj->GetSucc(); cur; cur = cur->GetSucc())
    {
        if (IsWidget(cur))
        {
            return static_cast<nGuiWidget*>(cur);
        }
    }
    return nullptr;
}

nGuiWidget* nGuiWidget::PrevWidget(nRoot* obj)
{
    for (nRoot* cur = obj->GetPred(); cur; cur = cur->GetPred())
    {
        if (IsWidget(cur))
        {
            return static_cast<nGuiWidget*>(cur);
        }
    }
    return nullptr;
}

nGuiWidget* nGuiWidget::FirstChild() const
{
    nRoot* head = this->GetHead();
    if (nullptr == head)
    {
        return nullptr;
    }
    // The head child may be some other object; then the first widget after it is used.
    return IsWidget(head) ? static_cast<nGuiWidget*>(head) : NextWidget(head);
}

nGuiWidget* nGuiWidget::LastChild() const
{
    nRoot* tail = this->GetTail();
    if (nullptr == tail)
    {
        return nullptr;
    }
    return IsWidget(tail) ? static_cast<nGuiWidget*>(tail) : PrevWidget(tail);
}

void nGuiWidget::PutEvent(nGuiEvent::Type type)
{
    nGuiServer::Instance()->PutEvent(nGuiEvent(this, type));
}

void nGuiWidget::RunCommand(const nString& cmd)
{
    // Empty commands are never sent to the server.
    if (!cmd.IsEmpty())
    {
        nGuiServer::Instance()->RunCommand(this, cmd.Get());
    }
}

//------------------------------------------------------------------------------
//  Drawing and input
//------------------------------------------------------------------------------

bool nGuiWidget::IsEnabled() const
{
    return this->enabled;
}

bool nGuiWidget::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // Children are drawn first to last, so later children draw over earlier ones.
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        child->Render();
    }
    return true;
}

bool nGuiWidget::OnMouseMoved(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    // Disabled children, and so their whole subtrees, get no mouse moves.
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        if (child->IsEnabled())
        {
            child->OnMouseMoved(mousePos);
        }
    }
    return true;
}

bool nGuiWidget::OnButtonDown(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    // the last child is drawn on top: it is offered the press first
    bool handled = false;
    // Children are offered the press from last to first and the first that takes it ends the loop;
    // the widget still posts its own press below when the mouse is inside, even if a child took
    // it.
    for (nGuiWidget* child = this->LastChild(); child; child = PrevWidget(child))
    {
        if (child->IsEnabled() && child->OnButtonDown(mousePos))
        {
            handled = true;
            break;
        }
    }
    if (this->Inside(mousePos))
    {
        this->PutEvent(nGuiEvent::ButtonDown);
        this->RunCommand(this->buttonDownCommand);
        const double t = nGuiServer::Instance()->GetTime();
        const double sinceLast = t - this->lastButtonDownTime;
        // sinceLast must be above zero, so two presses at the same GUI time do not count: presses
        // at 1.00 and 1.15 give 0.15 and a double click, presses at 1.00 and 1.25 do not.
        if (sinceLast > 0.0 && sinceLast < doubleClickTime)
        {
            this->OnDoubleClick(mousePos);
        }
        // Stored on every press inside, so a third quick press double-clicks with the second.
        this->lastButtonDownTime = t;
    }
    return handled;
}

bool nGuiWidget::OnButtonUp(const vector2& mousePos)
{
    if (this->shown)
    {
        // The release is posted and passed to every enabled child whether or not the mouse is
        // inside, and false is always returned.
        this->PutEvent(nGuiEvent::ButtonUp);
        for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
        {
            if (child->IsEnabled())
            {
                child->OnButtonUp(mousePos);
            }
        }
    }
    return false;
}

bool nGuiWidget::OnRButtonDown(const vector2& mousePos)
{
    if (!this->shown)
    {
        return false;
    }
    this->PutEvent(nGuiEvent::RButtonDown);
    bool handled = false;
    // Unlike the left button, every enabled child is offered the right press, none stops the loop
    // and no inside test is made; true comes back if any child took it.
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        if (child->IsEnabled() && child->OnRButtonDown(mousePos))
        {
            handled = true;
        }
    }
    return handled;
}

bool nGuiWidget::OnRButtonUp(const vector2& mousePos)
{
    if (this->shown)
    {
        this->PutEvent(nGuiEvent::RButtonUp);
        for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
        {
            if (child->IsEnabled())
            {
                child->OnRButtonUp(mousePos);
            }
        }
    }
    return false;
}

void nGuiWidget::OnDoubleClick(const vector2& /*mousePos*/)
{
    if (this->shown)
    {
        this->PutEvent(nGuiEvent::DoubleClick);
    }
}

void nGuiWidget::OnChar(uchar charCode)
{
    if (this->shown)
    {
        this->PutEvent(nGuiEvent::Char);
        for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
        {
            if (child->IsEnabled())
            {
                child->OnChar(charCode);
            }
        }
    }
}

bool nGuiWidget::OnKeyDown(int key)
{
    if (!this->shown)
    {
        return false;
    }
    this->PutEvent(nGuiEvent::KeyDown);
    bool handled = false;
    // As with the right button, every enabled child sees the key and the result is true if any of
    // them took it.
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        if (child->IsEnabled() && child->OnKeyDown(key))
        {
            handled = true;
        }
    }
    return handled;
}

void nGuiWidget::OnKeyUp(int key)
{
    if (this->shown)
    {
        this->PutEvent(nGuiEvent::KeyUp);
        for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
        {
            if (child->IsEnabled())
            {
                child->OnKeyUp(key);
            }
        }
    }
}

void nGuiWidget::OnShow()
{
    // The show command runs before the Show event and before the children; only children whose own
    // flag is set are shown, so a hidden child stays hidden.
    this->RunCommand(this->showCommand);
    this->PutEvent(nGuiEvent::Show);
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        if (child->shown)
        {
            child->OnShow();
        }
    }
}

void nGuiWidget::OnHide()
{
    // Unlike OnShow, no event is posted here.
    this->RunCommand(this->hideCommand);
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        if (child->shown)
        {
            child->OnHide();
        }
    }
}

void nGuiWidget::OnFrame()
{
    if (!this->shown)
    {
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    // The first frame with the mouse inside starts the timer, and each later frame past the delay
    // shows the tooltip again: with a delay of 0.5 and a start at 10.0, it shows from the first
    // frame after 10.5. Leaving the widget resets the timer.
    if (this->Inside(guiServer->GetMousePos()) && !this->tooltip.IsEmpty())
    {
        // real time, so the tooltip shows while the GUI time stands still
        const double now = nKernelServer::Instance()->GetTimeServer()->GetTime();
        if (this->toolTipActive)
        {
            if ((guiServer->GetToolTipDelay() + this->toolTipStartTime) < now)
            {
                guiServer->ShowToolTip(this->tooltip.Get(), vector4(0.0f, 0.0f, 0.0f, 1.0f));
            }
        }
        else
        {
            this->toolTipStartTime = now;
            this->toolTipActive = true;
        }
    }
    else
    {
        this->toolTipActive = false;
    }
    // A timeout of zero blinks until SetBlinking turns it off; otherwise blinking stops on the
    // first frame at or after start plus timeout, for example at 6.0 for a start at 4.0 and a
    // timeout of 2.0.
    if (this->blinking && (this->blinkTimeOut > 0.0) &&
        (guiServer->GetTime() >= (this->blinkStarted + this->blinkTimeOut)))
    {
        this->SetBlinking(false, 0.0);
    }
    this->RunCommand(this->frameCommand);
    // Every child gets the frame, enabled or not; hidden ones return at their own check.
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        child->OnFrame();
    }
}

void nGuiWidget::OnAction()
{
    this->RunCommand(this->command);
    this->PutEvent(nGuiEvent::Action);
}

void nGuiWidget::OnEnable()
{
    this->PutEvent(nGuiEvent::Enabled);
}

void nGuiWidget::OnDisable()
{
    this->PutEvent(nGuiEvent::Disabled);
}

void nGuiWidget::SetRect(const rectangle& r)
{
    this->rect = r;
}

void nGuiWidget::OnEvent(const nGuiEvent& /*event*/)
{
}

void nGuiWidget::OnObtainFocus()
{
    this->hasFocus = true;
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        child->OnObtainFocus();
    }
}

void nGuiWidget::OnLoseFocus()
{
    this->hasFocus = false;
    for (nGuiWidget* child = this->FirstChild(); child; child = NextWidget(child))
    {
        child->OnLoseFocus();
    }
}

bool nGuiWidget::Inside(const vector2& p)
{
    if (!this->shown)
    {
        return false;
    }
    // Only this widget's own shown flag is tested, not its parents'.
    return this->GetScreenSpaceRect().Inside(p);
}

rectangle nGuiWidget::TransformRectToScreen(const rectangle& r)
{
    rectangle screen = r;
    // The loop starts at this widget, so r is taken relative to this widget's own rect, and it
    // stops at the first parent that is not a widget: with this widget at (0.2, 0.2) in a parent
    // at (0.1, 0.1), the point (0.05, 0.05) of r lands at (0.35, 0.35).
    for (nRoot* cur = this; IsWidget(cur); cur = cur->GetParent())
    {
        const vector2& offset = static_cast<nGuiWidget*>(cur)->rect.v0;
        screen.v0 += offset;
        screen.v1 += offset;
    }
    return screen;
}

rectangle nGuiWidget::GetScreenSpaceRect()
{
    rectangle screen = this->rect;
    // Starts at the parent because rect is already in the parent's space: a rect of (0.2, 0.2,
    // 0.3, 0.3) under a parent at (0.1, 0.1) gives (0.3, 0.3, 0.4, 0.4) on screen.
    for (nRoot* cur = this->GetParent(); IsWidget(cur); cur = cur->GetParent())
    {
        const vector2& offset = static_cast<nGuiWidget*>(cur)->rect.v0;
        screen.v0 += offset;
        screen.v1 += offset;
    }
    return screen;
}

//------------------------------------------------------------------------------
//  Non-virtual operations
//------------------------------------------------------------------------------

void nGuiWidget::Show()
{
    // OnShow runs before the flag is set, so overrides still see the old value; Hide likewise
    // calls OnHide while the widget still counts as shown.
    this->OnShow();
    this->shown = true;
}

void nGuiWidget::Hide()
{
    this->OnHide();
    this->shown = false;
}

void nGuiWidget::Enable()
{
    // Here the flag is set first, so OnEnable and OnDisable see the new state.
    this->enabled = true;
    this->OnEnable();
}

void nGuiWidget::Disable()
{
    this->enabled = false;
    this->OnDisable();
}

void nGuiWidget::SetButtonDownCommand(const char* cmd)
{
    n_assert(cmd);
    this->buttonDownCommand = cmd;
}

void nGuiWidget::SetTooltip(const char* str)
{
    n_assert(str);
    this->tooltip = str;
}

void nGuiWidget::SetBlinking(bool b, double timeOut)
{
    this->blinking = b;
    // The start time is reset on every call, turning blinking off included, and the timeout counts
    // from it.
    this->blinkStarted = nGuiServer::Instance()->GetTime();
    this->blinkTimeOut = timeOut;
}

void nGuiWidget::SetBrush(nGuiBrush& brush, const char* name)
{
    // A loaded brush is unloaded so the resource of its old name is not kept under the new one.
    brush.SetName(name);
    if (brush.IsLoaded())
    {
        brush.Unload();
    }
}

const char* nGuiWidget::BrushName(const nGuiBrush& brush)
{
    // An empty name comes back as null, so a widget with no brush set reports none.
    return brush.GetName().IsEmpty() ? nullptr : brush.GetName().Get();
}

void nGuiWidget::SetDefaultBrush(const char* name)
{
    SetBrush(this->defaultBrush, name);
}

const char* nGuiWidget::GetDefaultBrush() const
{
    return BrushName(this->defaultBrush);
}

void nGuiWidget::SetPressedBrush(const char* name)
{
    SetBrush(this->pressedBrush, name);
}

const char* nGuiWidget::GetPressedBrush() const
{
    return BrushName(this->pressedBrush);
}

void nGuiWidget::SetHighlightBrush(const char* name)
{
    SetBrush(this->highlightBrush, name);
}

const char* nGuiWidget::GetHighlightBrush() const
{
    return BrushName(this->highlightBrush);
}

void nGuiWidget::SetDisabledBrush(const char* name)
{
    SetBrush(this->disabledBrush, name);
}

const char* nGuiWidget::GetDisabledBrush() const
{
    return BrushName(this->disabledBrush);
}

nGuiWindow* nGuiWidget::GetOwnerWindow()
{
    // The walk starts at this widget, so a window is its own owner; null when no ancestor is a
    // window.
    for (nRoot* cur = this; cur; cur = cur->GetParent())
    {
        if (IsWindow(cur))
        {
            return static_cast<nGuiWindow*>(cur);
        }
    }
    return nullptr;
}

bool nGuiWidget::IsBlockedByModalWindow()
{
    nGuiWindow* root = nGuiServer::Instance()->GetRootWindowPointer();
    nGuiWindow* topMost = root ? root->GetTopMostWindow() : nullptr;
    // Blocked only when the top-most window is modal and is not this widget's owner; with no root
    // window nothing is blocked, and a widget with no owner window is blocked by any modal window.
    return topMost && topMost->IsModal() && (topMost != this->GetOwnerWindow());
}

bool nGuiWidget::InBlinkPhase() const
{
    // Highlighted during the second half of each period: with a rate of 1.0, GUI time 3.7 leaves
    // 0.7 and highlights, 3.2 leaves 0.2 and does not.
    return this->blinking && (fmod(nGuiServer::Instance()->GetTime(), this->blinkRate) > (this->blinkRate * 0.5));
}

nGuiBrush& nGuiWidget::ButtonBrush(bool down, bool lit)
{
    // Checked in this order, so disabled wins over pressed, and pressed over highlight or blink.
    if (!this->IsEnabled())
    {
        return this->disabledBrush;
    }
    if (down)
    {
        return this->pressedBrush;
    }
    if (lit || this->InBlinkPhase())
    {
        return this->highlightBrush;
    }
    return this->defaultBrush;
}

void nGuiWidget::DrawButtonBrush(nGuiBrush& brush)
{
    // Nothing is drawn when the brush's resource cannot be found.
    if (brush.FindGuiResource())
    {
        nGuiServer::Instance()->DrawBrush(this->GetScreenSpaceRect(), brush);
    }
}
