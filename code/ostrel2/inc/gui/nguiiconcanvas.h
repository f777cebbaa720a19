#ifndef N_GUIICONCANVAS_H
#define N_GUIICONCANVAS_H
//------------------------------------------------------------------------------
//  nGuiIconCanvas: the parent that icons are dragged on. It lets every drag
//  start and accepts a drop inside itself; a derived canvas changes these
//  rules by overriding the five icon operations.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"

class nGuiIcon;

class nGuiIconCanvas : public nGuiWidget
{
public:
    nGuiIconCanvas();

    /// its default brush, then the icons
    bool Render() override;
    /// the icons first, topmost first; no ButtonDown event, no double click
    bool OnButtonDown(const vector2& mousePos) override;

    /// true: the drag may start
    virtual bool OnIconDragStart(const vector2& mousePos, nGuiIcon* icon);
    virtual void OnIconDrag(const vector2& mousePos, nGuiIcon* icon);
    virtual void OnIconDrop(const vector2& mousePos, nGuiIcon* icon);
    virtual void OnIconDragCancel(const vector2& mousePos, nGuiIcon* icon);
    /// inside the canvas
    virtual bool AcceptsIconDrop(const vector2& mousePos, nGuiIcon* icon);

protected:
    ~nGuiIconCanvas() override;
};

#endif
