//------------------------------------------------------------------------------
//  nGuiColorPicker
//------------------------------------------------------------------------------
#include "gui/nguicolorpicker.h"
#include "gui/nguiresource.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cmath>

// Registers nGuiColorPicker as a subclass of nguiwidget.
N_IMPLEMENT_CLASS(nGuiColorPicker, "nguiwidget")

namespace
{
/// 120 degrees: red, green and blue lie this far apart around the centre
const double angle = 2.094395160675049;
/// the image's hexagon fills the middle 1/1.1 of the widget
const float imageScale = 1.1f;
// A widget coordinate u maps to u * 1.1 - 0.05 in image space, so 0..1 becomes -0.05..1.05.
const float imageInset = 0.05f;
const char* const hexBrush = "colorhex";
}

nGuiColorPicker::nGuiColorPicker() :
    color(1.0f, 1.0f, 1.0f, 1.0f),
    brightness(1.0f),
    alpha(1.0f),
    pressed(false),
    aspect(141.0f / 170.0f),
    innerBorder(0.0f, 0.0f)
{
}

nGuiColorPicker::~nGuiColorPicker()
{
}

// One channel's strength at (x, y). It is 0 left of an edge that moves right as y leaves
// mid-height, then ramps with slope 2 to full. For example, (0.5, 0.5) gives c = 0.5 and a result
// of 1, while (0.3, 0.9) gives d = 0.2, c = 0.1 and a result of 0.2.
float nGuiColorPicker::ComputeChannel(float x, float y)
{
    x = n_clamp(x, 0.0f, 1.0f);
    y = n_clamp(y, 0.0f, 1.0f);
    const float d = fabsf(y - 0.5f) * 0.5f;
    const float c = x - d;
    if (c < 0.0f)
    {
        return 0.0f;
    }
    return (c <= 0.5f) ? (2.0f * c) : 1.0f;
}

// Turns p by 120 degrees about (0.5, 0.5). The y offset is scaled by aspect before the turn and
// unscaled after it.
vector2 nGuiColorPicker::Rotate(const vector2& p) const
{
    // in aspect-corrected space, so the hexagon's corners meet
    const float e = p.x - 0.5f;
    const float f = (p.y - 0.5f) * this->aspect;
    const float cosA = float(cos(angle));
    const float sinA = float(sin(angle));
    return vector2(e * cosA - f * sinA + 0.5f, (e * sinA + f * cosA) / this->aspect + 0.5f);
}

vector4 nGuiColorPicker::ComputeColor(float x, float y) const
{
    const vector2 p0(x, y);
    // Green and blue reuse the red ramp at the point turned once and twice. The result is scaled
    // so its largest channel is 1, so r 0.5, g 0.25, b 0 gives (1, 0.5, 0).
    const vector2 p1 = this->Rotate(p0);
    const vector2 p2 = this->Rotate(p1);
    const float r = ComputeChannel(p0.x, p0.y);
    const float g = ComputeChannel(p1.x, p1.y);
    const float b = ComputeChannel(p2.x, p2.y);
    const float m = n_max(r, n_max(g, b));
    if (m <= 0.0f)
    {
        // nothing lit: black, not a division by zero
        return vector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return vector4(r / m, g / m, b / m, 1.0f);
}

vector2 nGuiColorPicker::ToUnit(const vector2& p)
{
    const rectangle r = this->GetScreenSpaceRect();
    const float x0 = r.v0.x + this->innerBorder.x;
    const float y0 = r.v0.y + this->innerBorder.y;
    const float x1 = r.v1.x - this->innerBorder.x;
    const float y1 = r.v1.y - this->innerBorder.y;
    const float w = x1 - x0;
    const float h = y1 - y0;
    // Maps a screen point to 0..1 over the rectangle less innerBorder on each side, so points
    // outside map beyond that range. A zero or negative width or height gives 0 instead of a
    // division.
    return vector2((w > 0.0f) ? (p.x - x0) / w : 0.0f, (h > 0.0f) ? (p.y - y0) / h : 0.0f);
}

bool nGuiColorPicker::Inside(const vector2& p)
{
    if (!this->shown)
    {
        return false;
    }
    const rectangle r = this->GetScreenSpaceRect();
    const rectangle shrunk(r.v0.x + this->innerBorder.x, r.v0.y + this->innerBorder.y,
                           r.v1.x - this->innerBorder.x, r.v1.y - this->innerBorder.y);
    if (!shrunk.Inside(p))
    {
        return false;
    }
    const vector2 uv = this->ToUnit(p);
    // tan(120°) is negative, so each pair of bounds opens a wedge from a mid-height corner on the
    // left or right edge. Clipped by the rectangle test above, the four lines leave a hexagon.
    const float t = float(tan(angle)) / this->aspect;
    const float u = uv.x;
    const float v = uv.y;
    return ((0.5f + t * u) < v) && (v < (0.5f - t * u)) && ((0.5f + t * (1.0f - u)) < v) &&
           (v < (0.5f - t * (1.0f - u)));
}

void nGuiColorPicker::PickColor(const vector2& p)
{
    const vector2 uv = this->ToUnit(p);
    // The colour is taken in image space, then RGB is scaled by brightness and alpha is set.
    this->color = this->ComputeColor(uv.x * imageScale - imageInset, uv.y * imageScale - imageInset);
    this->color.x *= this->brightness;
    this->color.y *= this->brightness;
    this->color.z *= this->brightness;
    this->color.w = this->alpha;
}

bool nGuiColorPicker::OnMouseMoved(const vector2& mousePos)
{
    nGuiWidget::OnMouseMoved(mousePos);
    // Dragging picks and reports a colour only while the button is held and the pointer is over
    // the hexagon.
    if (this->pressed && this->Inside(mousePos))
    {
        this->PickColor(mousePos);
        this->PutEvent(nGuiEvent::SliderChanged);
    }
    return true;
}

bool nGuiColorPicker::OnButtonDown(const vector2& mousePos)
{
    if (!this->Inside(mousePos))
    {
        return false;
    }
    // A repeated button-down during a press neither picks nor sends another event.
    if (!this->pressed)
    {
        this->pressed = true;
        this->PickColor(mousePos);
        this->PutEvent(nGuiEvent::SliderChanged);
    }
    nGuiWidget::OnButtonDown(mousePos);
    return true;
}

bool nGuiColorPicker::OnButtonUp(const vector2& mousePos)
{
    // Releasing anywhere ends the drag. A release over the hexagon picks the final colour but
    // sends no event.
    this->pressed = false;
    if (!this->Inside(mousePos))
    {
        return false;
    }
    this->PickColor(mousePos);
    nGuiWidget::OnButtonUp(mousePos);
    return true;
}

bool nGuiColorPicker::Render()
{
    // Without being shown, or without a brush name, nothing is drawn.
    if (!this->shown || this->defaultBrush.GetName().IsEmpty())
    {
        return false;
    }
    nGuiResource* res = this->defaultBrush.FindGuiResource();
    if (res && res->GetTexture())
    {
        // The hexagon image is tinted grey by brightness and carries alpha, so it darkens as
        // brightness drops.
        const vector4 tint(this->brightness, this->brightness, this->brightness, this->alpha);
        nGuiServer::Instance()->DrawTexture(this->GetScreenSpaceRect(), res->GetUvRect(), tint, res->GetTexture());
    }
    return true;
}

void nGuiColorPicker::OnShow()
{
    // the picker is as large as its image; on purpose neither the
    // widget's show nor a change of the working object
    this->SetDefaultBrush(hexBrush);
    // The size is fixed to the brush only when the brush exists. Otherwise, the minimum and
    // maximum sizes stay unchanged.
    if (nGuiBrush::Exists(hexBrush))
    {
        const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(hexBrush);
        this->SetMinSize(size);
        this->SetMaxSize(size);
    }
}
