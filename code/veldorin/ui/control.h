#ifndef UI_CONTROL_H
#define UI_CONTROL_H
//------------------------------------------------------------------------------
//  UI::Control
//
//  An element that reacts to the mouse: while enabled (the node's
//  "plGuiEnabled") it is a sink of the mappings "mouseLMB", "mouseRMB"
//  (priority 100) and "mousePosition" (priority 0), and turns their events
//  into the mouse operations below, which subclasses override; a press a
//  higher sink consumed is left alone. While the mouse rests on it longer
//  than the tool-tip delay of GUI time, it shows its tool tip
//  ("plGuiTooltip") every frame.
//------------------------------------------------------------------------------
#include "ui/element.h"

namespace UI
{
class Control : public Element
{
    VL_DECLARE_FACTORY(Control)
public:
    Control();
    virtual ~Control();

    /// input events while enabled and visible
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// reads "plGuiEnabled" and "plGuiTooltip" and the hover state
    void OnCreate(Element* parent) override;
    void OnDestroy() override;
    /// the children, then the tool tip
    void OnFrame() override;

    /// each takes a position in relative screen coordinates and answers
    /// whether it consumed the input; the control consumes nothing
    virtual bool OnMouseMove(const vector2& mousePos);
    virtual bool OnLeftButtonDown(const vector2& mousePos);
    virtual bool OnLeftButtonUp(const vector2& mousePos);
    virtual bool OnRightButtonDown(const vector2& mousePos);
    virtual bool OnRightButtonUp(const vector2& mousePos);

    /// attaches to or leaves the three mappings when the flag changes
    void SetEnabled(bool b);
    bool IsEnabled() const { return this->enabled; }
    void SetToolTip(const nString& t) { this->toolTip = t; }
    const nString& GetToolTip() const { return this->toolTip; }
    /// seconds of GUI time
    void SetToolTipDelay(double d) { this->toolTipDelay = d; }
    double GetToolTipDelay() const { return this->toolTipDelay; }

protected:
    bool enabled;
    nString toolTip;
    double toolTipDelay;
    double hoverStartTime;
    bool hoverTimerRunning;
};
}
#endif
