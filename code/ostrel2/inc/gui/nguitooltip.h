#ifndef N_GUITOOLTIP_H
#define N_GUITOOLTIP_H
//------------------------------------------------------------------------------
//  nGuiToolTip: the tooltip box, the GUI server's "Tooltip". It sizes
//  itself to its text, sits 32 pixels below the mouse pointer (kept on the
//  screen) and fades in over the server's tooltip fade time each time it
//  is shown; its first frame is transparent.
//------------------------------------------------------------------------------
#include "gui/nguifadein.h"
#include "gui/nguitextlabel.h"

class nGuiToolTip : public nGuiTextLabel
{
public:
    nGuiToolTip();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void SetText(const char* text) override;
    void SetFont(const char* name) override;

protected:
    ~nGuiToolTip() override;

    /// the box's size (when the text or font changed) and place
    void UpdateRect();

    nGuiFadeIn fadeIn;
    vector2 boxSize;
    bool sizeDirty;
};

#endif
