//------------------------------------------------------------------------------
//  ui/control.cc
//------------------------------------------------------------------------------
#include "ui/control.h"
#include "input/event.h"
#include "input/server.h"
#include "ui/server.h"

VL_IMPLEMENT_FACTORY(UI::Control, UI::Element)

namespace
{
/// the mappings a control listens to while enabled, with its priorities
const struct
{
    const char* mappingName;
    // Both buttons listen at priority 100 and the mouse position at 0.
    int priority;
} ControlMappings[] = {{"mouseLMB", 100}, {"mouseRMB", 100}, {"mousePosition", 0}};
}

namespace UI
{
// Controls start disabled, so the first SetEnabled(true) attaches them and a SetEnabled(false)
// before that does nothing.
Control::Control() :
    enabled(false),
    toolTipDelay(0.1),
    hoverStartTime(0.0),
    hoverTimerRunning(false)
{
}

Control::~Control()
{
}

void Control::SetEnabled(bool b)
{
    // Returning on an unchanged flag keeps attach and remove paired: no double attach, and no
    // remove without a prior attach.
    if (b == this->enabled)
    {
        return;
    }
    this->enabled = b;
    Input::Server* inputServer = Input::Server::Instance();
    for (const auto& mapping : ControlMappings)
    {
        n_assert2(inputServer->HasMapping(mapping.mappingName), "a control gets the mouse through that mapping");
        if (b)
        {
            inputServer->AttachInputSink(mapping.mappingName, mapping.priority, this);
        }
        else
        {
            inputServer->RemoveInputSink(mapping.mappingName, this);
        }
    }
}

void Control::OnCreate(Element* parentElement)
{
    Element::OnCreate(parentElement);
    bool enabledAttr = false;
    // a node that does not say it is enabled stays disabled
    ReadBoolAttr(this->gfxNode, "plGuiEnabled", enabledAttr);
    this->SetEnabled(enabledAttr);
    // A missing tooltip attribute leaves any tool tip already set through SetToolTip in place.
    if (-1 != this->gfxNode->FindAttrIndex("plGuiTooltip"))
    {
        ReadStringAttr(this->gfxNode, "plGuiTooltip", this->toolTip);
    }
    // The hover state is taken from the current mouse position, so a subclass such as Button
    // starts with the right flag before any mouse move arrives.
    this->OnMouseMove(Server::Instance()->GetMousePosition());
}

void Control::OnDestroy()
{
    // The control leaves its mappings before the base is destroyed, so the input server keeps no
    // sink pointing at it.
    this->SetEnabled(false);
    Element::OnDestroy();
}

bool Control::Accepts(Message::Msg* msg)
{
    return this->enabled && this->visible && msg->CheckId(Input::Event::Id);
}

void Control::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "a port handles a message");
    if (!msg->CheckId(Input::Event::Id))
    {
        // Messages that are not input events go to the base element.
        Element::HandleMessage(msg);
        return;
    }
    Input::Event* event = static_cast<Input::Event*>(msg);
    if (Input::Event::MouseMoved == event->GetType())
    {
        // Mouse moves are handled before the check for consumed events below and never mark the
        // event handled, so every control sees every move.
        this->OnMouseMove(event->GetRelMousePos());
        return;
    }
    // a higher sink took the press, or it is no mouse press
    if (event->IsHandled(3) || !event->HasMousePos())
    {
        return;
    }
    const vector2& pos = event->GetMousePos();
    bool handled = false;
    if (Input::Event::ButtonDown == event->GetType())
    {
        if (Input::Event::LeftButton == event->GetButton())
        {
            handled = this->OnLeftButtonDown(pos);
        }
        else if (Input::Event::RightButton == event->GetButton())
        {
            handled = this->OnRightButtonDown(pos);
        }
    }
    else if (Input::Event::ButtonUp == event->GetType())
    {
        if (Input::Event::LeftButton == event->GetButton())
        {
            handled = this->OnLeftButtonUp(pos);
        }
        else if (Input::Event::RightButton == event->GetButton())
        {
            handled = this->OnRightButtonUp(pos);
        }
    }
    // Only presses and releases that an override reports as consumed are marked handled for the
    // sinks after this one.
    if (handled)
    {
        event->SetHandled();
    }
}

void Control::OnFrame()
{
    // The children get their frame first, even when this control is hidden.
    Element::OnFrame();
    if (!this->visible)
    {
        return;
    }
    Server* server = Server::Instance();
    // On the first frame inside, the timer only starts. The tool tip appears on later frames once
    // the delay has passed: with a delay of 0.1 and a start at 5.0, from any frame after 5.1.
    if (this->enabled && this->toolTip.IsValid() && this->Inside(server->GetMousePosition()))
    {
        if (!this->hoverTimerRunning)
        {
            this->hoverTimerRunning = true;
            this->hoverStartTime = server->GetTime();
        }
        else if (server->GetTime() > this->hoverStartTime + this->toolTipDelay)
        {
            server->ShowToolTip(this->toolTip);
        }
        return;
    }
    // Leaving the control, becoming disabled or having no tool tip stops the timer, so the next
    // hover waits the full delay again.
    this->hoverTimerRunning = false;
}

bool Control::OnMouseMove(const vector2& /*mousePos*/)
{
    // The base versions consume nothing, so an input a subclass does not override passes on to the
    // sinks after this one.
    return false;
}

bool Control::OnLeftButtonDown(const vector2& /*mousePos*/)
{
    return false;
}

bool Control::OnLeftButtonUp(const vector2& /*mousePos*/)
{
    return false;
}

bool Control::OnRightButtonDown(const vector2& /*mousePos*/)
{
    return false;
}

bool Control::OnRightButtonUp(const vector2& /*mousePos*/)
{
    return false;
}
}
