//------------------------------------------------------------------------------
//  nGuiColorAdjust
//------------------------------------------------------------------------------
#include "gui/nguicoloradjust.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguicolorpicker.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "mathlib/nmath.h"

// Registers nGuiColorAdjust as a subclass of nguiformlayout. Its children are placed through form
// attachments.
N_IMPLEMENT_CLASS(nGuiColorAdjust, "nguiformlayout")

namespace
{
// Kernel names of the slider children. The index matches Quantity and the mask bits: 0 brightness,
// 1 to 3 red, green and blue, 4 alpha.
const char* const sliderNames[] = {"BrignessSlider", "RedSlider", "GreenSlider", "BlueSlider", "AlphaSlider"};
const char* const sliderTexts[] = {"Brightness", "Red", "Green", "Blue", "Alpha"};

float MaxRgb(const vector4& c)
{
    // Only the three colour channels count; alpha is ignored.
    return n_max(n_max(c.x, c.y), c.z);
}
}

nGuiColorAdjust::nGuiColorAdjust() :
    brightness(1.0f),
    color(1.0f, 1.0f, 1.0f, 1.0f),
    ignoreEcho{false, false, false, false, false}
{
}

nGuiColorAdjust::~nGuiColorAdjust()
{
}

//------------------------------------------------------------------------------
//  The colour
//------------------------------------------------------------------------------

void nGuiColorAdjust::SetColor(const vector4& c)
{
    this->color = c;
    this->UpdateBrightness();
    this->UpdateControls(AllBits);
}

void nGuiColorAdjust::UpdateBrightness()
{
    // Brightness follows the colour as its largest channel, so (0.2, 0.6, 0.4) gives 0.6.
    this->brightness = MaxRgb(this->color);
}

void nGuiColorAdjust::RescaleColor()
{
    // Rescales RGB so that the largest channel equals brightness while the ratios stay the same.
    // For example, (0.2, 0.6, 0.4) with brightness 0.3 gives d = 1/0.6 and the result (0.1, 0.3,
    // 0.2). Alpha is untouched.
    const float m = MaxRgb(this->color);
    float d = 0.0f;
    if (m != 0.0f)
    {
        d = 1.0f / m;
    }
    else if (this->brightness > (1.0f / 255.0f))
    {
        // black given a brightness becomes a grey of it
        this->color.x = this->color.y = this->color.z = 1.0f / 255.0f;
        // (1/255) * d is just under 1, so each channel ends at nearly the brightness itself. Black
        // with a brightness at or below 1/255 keeps d = 0 and stays black.
        d = 254.99998f;
    }
    this->color.x *= d * this->brightness;
    this->color.y *= d * this->brightness;
    this->color.z *= d * this->brightness;
}

float nGuiColorAdjust::Quantity(int index) const
{
    // Any index above 3 yields alpha.
    switch (index)
    {
    case 0:
        return this->brightness;
    case 1:
        return this->color.x;
    case 2:
        return this->color.y;
    case 3:
        return this->color.z;
    default:
        return this->color.w;
    }
}

void nGuiColorAdjust::UpdateControls(int mask)
{
    // The picker and the swatch always receive the current values.
    if (nGuiColorPicker* picker = this->refColorPicker.get_unsafe())
    {
        picker->SetBrightness(this->brightness);
        picker->SetAlpha(this->color.w);
    }
    if (nGuiColorLabel* swatch = this->refColorLabel.get_unsafe())
    {
        swatch->SetColor(this->color);
    }
    for (int i = 0; i < NumSliders; i++)
    {
        nGuiHoriSliderGroup* slider = this->refSliders[i].get_unsafe();
        // Bit i of mask selects slider i. When SetValue returns true, ignoreEcho[i] is set so that
        // SliderChanged drops the next event from that slider instead of treating it as user
        // input.
        if (slider && (mask & (1 << i)) && slider->SetValue(this->Quantity(i)))
        {
            this->ignoreEcho[i] = true;
        }
    }
    // The number beside each slider is rewritten for every slider, masked or not.
    for (int i = 0; i < NumSliders; i++)
    {
        if (nGuiHoriSliderGroup* slider = this->refSliders[i].get_unsafe())
        {
            nString number;
            number.Format("%.2f", this->Quantity(i));
            slider->SetRightText(number.Get());
        }
    }
}

//------------------------------------------------------------------------------
//  Children
//------------------------------------------------------------------------------

nGuiHoriSliderGroup* nGuiColorAdjust::NewSlider(const char* name, const char* text, float d)
{
    // Every slider runs from 0 to 1 and starts at 1. The "%.2f" right text is replaced by a number
    // in UpdateControls, and d widens both caption columns.
    nGuiHoriSliderGroup* slider = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", name);
    slider->SetLeftText(text);
    slider->SetRightText("%.2f");
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValue(1.0f);
    slider->SetKnobSize(0.1f);
    slider->SetIncrement(0.01f);
    slider->SetLeftWidth(0.25f * d);
    slider->SetRightWidth(0.12f * d);
    slider->SetFloatValues(true);
    return slider;
}

void nGuiColorAdjust::OnShow()
{
    nGuiServer* gui = nGuiServer::Instance();
    const vector2& display = gui->GetDisplaySize();
    const float w = display.x;
    const float h = display.y;
    // units of the 640 x 480 reference screen; wider screens widen the captions
    const float hu = 0.01f * 640.0f / w;
    const float vu = 0.01f * 480.0f / h;
    const float d = (w * 0.0015625f - 1.0f) * 0.25f + 1.0f;
    const vector2 swatchSize(0.06f * 640.0f / w, 0.292f * 480.0f / h);

    // The children are created while this widget is the pushed kernel cwd, so they become its
    // kernel children under the given names.
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);

    nGuiColorPicker* picker = nGuiNewWidget<nGuiColorPicker>("nguicolorpicker", "ColorPicker");
    picker->SetBrightness(this->brightness);
    this->AttachForm(picker, Top, 2.0f * vu);
    this->AttachForm(picker, Right, 2.85f * hu);
    picker->Show();
    this->refColorPicker = picker;

    nGuiHoriSliderGroup* brightnessSlider = this->NewSlider(sliderNames[0], sliderTexts[0], d);
    this->AttachWidget(brightnessSlider, Top, picker, 3.0f * vu);
    this->AttachForm(brightnessSlider, Left, hu);
    this->AttachForm(brightnessSlider, Right, hu);
    brightnessSlider->Show();
    this->refSliders[0] = brightnessSlider;

    nGuiColorLabel* swatch = nGuiNewWidget<nGuiColorLabel>("nguicolorlabel", "ActiveColor");
    swatch->SetColor(this->color);
    swatch->SetMinSize(swatchSize);
    swatch->SetMaxSize(swatchSize);
    swatch->SetRect(rectangle(0.0f, 0.0f, swatchSize.x, swatchSize.y));
    // The swatch has a fixed size. Its right edge is attached to the picker, and its left and top
    // edges to the form.
    this->AttachWidget(swatch, Right, picker, 0.5f * hu);
    this->AttachForm(swatch, Left, hu);
    this->AttachForm(swatch, Top, 2.75f * vu);
    swatch->Show();
    this->refColorLabel = swatch;

    nGuiHoriSliderGroup* above = brightnessSlider;
    // The red, green, blue and alpha sliders stack below the brightness slider, each attached
    // under the previous one. The first gets a wider gap.
    for (int i = 1; i < NumSliders; i++)
    {
        nGuiHoriSliderGroup* slider = this->NewSlider(sliderNames[i], sliderTexts[i], d);
        this->AttachWidget(slider, Top, above, (1 == i) ? 2.55f * vu : 1.5f * vu);
        this->AttachForm(slider, Left, hu);
        this->AttachForm(slider, Right, hu);
        slider->Show();
        this->refSliders[i] = slider;
        above = slider;
    }
    ks->PopCwd();

    // The new sliders have sent nothing yet, so no event is pending to be ignored.
    for (bool& echo : this->ignoreEcho)
    {
        echo = false;
    }
    this->UpdateLayout(this->rect);
    // Listening starts only after the children and layout exist.
    gui->RegisterEventListener(this);
}

void nGuiColorAdjust::OnHide()
{
    // OnHide reverses OnShow. It stops listening before the children are released, and it removes
    // the attachments before they go.
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ClearAttachments();
    ReleaseChild(this->refColorPicker);
    ReleaseChild(this->refColorLabel);
    for (nRef<nGuiHoriSliderGroup>& slider : this->refSliders)
    {
        ReleaseChild(slider);
    }
    nGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
//  Events
//------------------------------------------------------------------------------

bool nGuiColorAdjust::SliderChanged(int index)
{
    // Returns whether the colour changed. An echoed event clears its flag and is dropped once. A
    // value exactly equal to the current one is dropped too.
    if (this->ignoreEcho[index])
    {
        this->ignoreEcho[index] = false;
        return false;
    }
    const float v = this->refSliders[index]->GetValue();
    if (v == this->Quantity(index))
    {
        return false;
    }
    switch (index)
    {
    case 0:
        // A brightness change rescales RGB. Every control except this slider, which already holds
        // v, is then updated.
        this->brightness = v;
        this->RescaleColor();
        this->UpdateControls(AllBits & ~BrightnessBit);
        return true;
    // A channel change recomputes brightness as the largest channel. For example, (1, 0.5, 0.5)
    // with red set to 0.2 gives brightness 0.5.
    case 1:
        this->color.x = v;
        break;
    case 2:
        this->color.y = v;
        break;
    case 3:
        this->color.z = v;
        break;
    default:
        // Alpha leaves brightness unchanged.
        this->color.w = v;
        this->UpdateControls(AllBits & ~AlphaBit);
        return true;
    }
    this->UpdateBrightness();
    this->UpdateControls(AllBits & ~(1 << index));
    return true;
}

void nGuiColorAdjust::OnEvent(const nGuiEvent& event)
{
    bool changed = false;
    if (nGuiEvent::SliderChanged == event.GetType())
    {
        const nGuiWidget* sender = event.GetWidget();
        if (sender && (sender == this->refColorPicker.get_unsafe()))
        {
            // The picker's colour, alpha included, replaces the whole colour. Brightness is kept,
            // because the picker has already scaled by the brightness it was given.
            this->color = this->refColorPicker->GetColor();
            this->UpdateControls(AllBits);
            changed = true;
        }
        for (int i = 0; i < NumSliders; i++)
        {
            if (sender && (sender == this->refSliders[i].get_unsafe()))
            {
                changed = this->SliderChanged(i);
            }
        }
    }
    // The base layout handles the event first. This widget then reports SliderChanged only when
    // its colour actually changed.
    nGuiFormLayout::OnEvent(event);
    if (changed)
    {
        this->PutEvent(nGuiEvent::SliderChanged);
    }
}
