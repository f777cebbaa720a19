#ifndef N_GUITICKERWIDGET_H
#define N_GUITICKERWIDGET_H
//------------------------------------------------------------------------------
//  nGuiTickerWidget: a text that scrolls once from the widget's right edge
//  to the left, at its speed in screen widths per second, until it has left
//  the screen. A new ticker is finished: it draws nothing until Restart().
//  It runs on the kernel's time server; its background is not drawn.
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"
#include "kernel/nautoref.h"

class nTimeServer;

class nGuiTickerWidget : public nGuiTextLabel
{
public:
    nGuiTickerWidget();

    bool Render() override;
    void SetText(const char* text) override;

    /// greater than 0; another speed is refused with a message
    void SetScrollSpeed(float speed);
    float GetScrollSpeed() const { return this->scrollSpeed; }
    /// scrolls from the start, from now on
    void Restart();
    bool IsFinished() const { return this->finished; }

protected:
    ~nGuiTickerWidget() override;

    float scrollSpeed;
    nAutoRef<nTimeServer> refTimeServer;
    bool startPending;
    double startTime;
    bool extentDirty;
    bool finished;
    vector2 textExtent;
};

#endif
