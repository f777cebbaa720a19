#ifndef N_GUILABEL_H
#define N_GUILABEL_H
//------------------------------------------------------------------------------
//  nGuiLabel: draws one brush over its rectangle: the default brush, the
//  disabled brush while disabled, or the highlight brush in the second half
//  of each blink period. Its children are not drawn.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"

class nGuiLabel : public nGuiWidget
{
public:
    nGuiLabel();

    bool Render() override;
    /// notes whether the mouse is over the label
    bool OnMouseMoved(const vector2& mousePos) override;

    bool IsMouseOver() const { return this->mouseOver; }

protected:
    ~nGuiLabel() override;

    /// the brush the label shows now
    nGuiBrush& CurrentBrush();

    bool mouseOver;
};

#endif
