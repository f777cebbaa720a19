#ifndef N_GUICOLORPICKER_H
#define N_GUICOLORPICKER_H
//------------------------------------------------------------------------------
//  nGuiColorPicker: a hexagonal colour field (the brush "colorhex", at the
//  brush's own size). Pressing or dragging inside the hexagon picks a fully
//  saturated colour there, scaled by the brightness, with the alpha, and
//  posts SliderChanged.
//
//  The hexagon has its corners at the middle of the left and right edges
//  and flat top and bottom; red lies to the right, green and blue 120 and
//  240 degrees on. Its image fills the middle 1/1.1 of the widget.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "mathlib/vector4.h"

class nGuiColorPicker : public nGuiWidget
{
public:
    nGuiColorPicker();

    bool Render() override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void OnShow() override;
    /// inside the hexagon of the rectangle shrunk by the inner border
    bool Inside(const vector2& p) override;

    const vector4& GetColor() const { return this->color; }
    /// tints the image at once; enters the colour at the next pick
    void SetBrightness(float b) { this->brightness = b; }
    float GetBrightness() const { return this->brightness; }
    void SetAlpha(float a) { this->alpha = a; }
    float GetAlpha() const { return this->alpha; }
    /// shrinks the rectangle on each side for picking
    void SetInnerBorder(const vector2& b) { this->innerBorder = b; }
    const vector2& GetInnerBorder() const { return this->innerBorder; }

    /// one channel of the colour at a point of the unit square, 0 to 1
    static float ComputeChannel(float x, float y);
    /// the saturated colour at a point of the unit square, alpha 1; black
    /// where no channel is lit
    vector4 ComputeColor(float x, float y) const;

protected:
    ~nGuiColorPicker() override;

    /// the point's fractions of the shrunk rectangle
    vector2 ToUnit(const vector2& p);
    /// rotates a point of the unit square by 120 degrees about its centre
    vector2 Rotate(const vector2& p) const;
    void PickColor(const vector2& p);

    vector4 color;
    float brightness;
    float alpha;
    bool pressed;
    /// height over width of the hexagon's image
    float aspect;
    vector2 innerBorder;
};

#endif
