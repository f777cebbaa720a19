#ifndef N_GUIMOUSECURSOR_H
#define N_GUIMOUSECURSOR_H
//------------------------------------------------------------------------------
//  nGuiMouseCursor: a mouse pointer drawn by the GUI ("GuiMouseCursor"
//  under the GUI root, drawn after everything else). Its brush's hot spot
//  lies on the mouse position; it is as large as its brush unless given a
//  size of its own, and fades in when shown with a fade-in time. It never
//  counts as a widget under the mouse.
//------------------------------------------------------------------------------
#include "gui/nguifadein.h"
#include "gui/nguilabel.h"
#include "mathlib/vector4.h"

class nGuiMouseCursor : public nGuiLabel
{
public:
    nGuiMouseCursor();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    bool Inside(const vector2& p) override;

    /// another brush; the size follows it and the fade-in starts again
    void SetCursor(const char* brushName);
    /// the point of the image on the mouse position, as a fraction of the size
    void SetHotSpot(const vector2& h) { this->hotSpot = h; }
    /// a size of its own instead of the brush's
    void SetFixedSize(const vector2& s);
    const vector2& GetSize() const { return this->size; }
    void SetFadeInTime(double t) { this->fadeInTime = t; }

protected:
    ~nGuiMouseCursor() override;

    void UpdateRect();

    nGuiFadeIn fadeIn;
    bool sizeDirty;
    bool fixedSize;
    vector2 hotSpot;
    vector2 size;
    double fadeInTime;
};

#endif
