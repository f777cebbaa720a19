//------------------------------------------------------------------------------
//  nGuiHoriSliderGroup
//------------------------------------------------------------------------------
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguislider2.h"
#include "mathlib/nmath.h"

#include <climits>
#include <cmath>
#include <cstring>

// Lays out a horizontal slider between two text labels in a form layout and keeps a float value in
// step with the slider. OnShow creates the three widgets and OnHide releases them. While they
// exist, OnFrame and OnEvent copy the slider position, offset by minValue, into value, and the
// labels show that value through FormatLabel. Each label text may hold at most one numeric printf
// conversion. SetValue stores a value even before the slider exists, and OnShow places the knob at
// it.
N_IMPLEMENT_CLASS_CMDS(nGuiHoriSliderGroup, "nguiformlayout")

namespace
{
/// a label shows at most this many bytes of a formatted value
const int maxLabelLength = 1023;

enum class Conversion
{
    None,
    Int,
    Unsigned,
    Float,
    Invalid,
};

/// the one numeric conversion of a label format, None for a text without
/// one, Invalid for any text printf must not see
Conversion CheckFormat(const char* fmt)
{
    // found moves from None to exactly one conversion; a second conversion of any kind makes the
    // whole format Invalid, because only one argument is ever passed.
    Conversion found = Conversion::None;
    for (const char* p = fmt; *p; p++)
    {
        if ('%' != *p)
        {
            continue;
        }
        // A lone '%' at the end leaves p on the terminator; no conversion letter is found below,
        // so the function returns Invalid before the loop's p++ can step past the end.
        p++;
        if ('%' == *p)
        {
            continue;
        }
        while (*p && strchr("-+ #0", *p))
        {
            p++;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Width and precision are capped at 100000 so the digit loop cannot overflow int, and
            // anything above maxLabelLength is refused below; for example "%5000d" gives width
            // 5000 and is Invalid.
            width = n_min(width * 10 + (*p++ - '0'), 100000);
        }
        int precision = 0;
        if ('.' == *p)
        {
            p++;
            while (*p >= '0' && *p <= '9')
            {
                precision = n_min(precision * 10 + (*p++ - '0'), 100000);
            }
        }
        // Length modifiers such as 'l', and letters such as 's', 'c', 'p' or 'n', leave c Invalid,
        // because the argument passed is only ever an int, an unsigned or a double.
        Conversion c = Conversion::Invalid;
        if (*p && strchr("di", *p))
        {
            c = Conversion::Int;
        }
        else if (*p && strchr("ouxX", *p))
        {
            c = Conversion::Unsigned;
        }
        else if (*p && strchr("fFeEgGaA", *p))
        {
            c = Conversion::Float;
        }
        if ((Conversion::Invalid == c) || (Conversion::None != found) || (width > maxLabelLength) ||
            (precision > maxLabelLength))
        {
            return Conversion::Invalid;
        }
        found = c;
    }
    return found;
}

/// the value as an int, truncated toward zero and held to the int range
int ToInt(float v)
{
    // NaN is the only value unequal to itself, so NaN becomes 0; the others are clamped in double
    // and then truncated, for example 3.9 gives 3, -2.5 gives -2 and 1e20 gives INT_MAX.
    if (!(v == v))
    {
        return 0;
    }
    return int(n_clamp(double(v), double(INT_MIN), double(INT_MAX)));
}
}

nGuiHoriSliderGroup::nGuiHoriSliderGroup() :
    labelFont("GuiSmall"),
    floatValues(false),
    leftWidth(0.2f),
    rightWidth(0.1f),
    minValue(0.0f),
    maxValue(10.0f),
    value(0.0f),
    knobSize(1.0f),
    increment(1.0f),
    leftTextAlignment(nGuiTextLabel::Right),
    rightTextAlignment(nGuiTextLabel::Left)
{
}

nGuiHoriSliderGroup::~nGuiHoriSliderGroup()
{
}

nString nGuiHoriSliderGroup::FormatLabel(const char* format, float v, bool floatValues)
{
    nString text;
    const char* fmt = format ? format : "";
    // Without floatValues the value is truncated first, so a "%.2f" label shows 3.00 for 3.7.
    const double shown = floatValues ? double(v) : double(ToInt(v));
    switch (CheckFormat(fmt))
    {
    case Conversion::Int:
        text.Format(fmt, ToInt(float(shown)));
        break;
    case Conversion::Unsigned:
        // A negative value wraps when cast to unsigned, so -1 with "%u" shows a large number
        // rather than -1.
        text.Format(fmt, unsigned(ToInt(float(shown))));
        break;
    case Conversion::Float:
        text.Format(fmt, shown);
        break;
    case Conversion::None:
        // "%%" become "%" as printf would make them
        text.Format(fmt, 0);
        break;
    // An Invalid format is shown as literal text and is never passed to printf.
    default:
        text = fmt;
        break;
    }
    // Literal text around a conversion can be of any length, so the result is cut to its first
    // maxLabelLength bytes; a 2000-byte text keeps 1023.
    if (text.Length() > maxLabelLength)
    {
        text = text.ExtractRange(0, maxLabelLength);
    }
    return text;
}

void nGuiHoriSliderGroup::SetLabelFont(const char* name)
{
    n_assert2(name, "a slider group needs a font name");
    this->labelFont = name;
}

void nGuiHoriSliderGroup::SetLeftTextAlignment(nGuiTextLabel::Alignment a)
{
    this->leftTextAlignment = a;
}

void nGuiHoriSliderGroup::SetRightTextAlignment(nGuiTextLabel::Alignment a)
{
    this->rightTextAlignment = a;
}

nGuiSlider2* nGuiHoriSliderGroup::GetSlider() const
{
    return this->refSlider.get_unsafe();
}

// Returns true only when the slider position or the knob size actually changed; with minValue 2
// and v 5 the knob goes to position 3.
bool nGuiHoriSliderGroup::SetValue(float v)
{
    this->value = v;
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (nullptr == slider)
    {
        return false;
    }
    const float position = this->value - this->minValue;
    const bool moved = (slider->GetPosition() != position) || (slider->GetKnobSize() != this->knobSize);
    slider->SetPosition(position);
    slider->SetKnobSize(this->knobSize);
    return moved;
}

void nGuiHoriSliderGroup::UpdateLabels()
{
    if (this->refLeftLabel.isvalid())
    {
        this->refLeftLabel->SetText(FormatLabel(this->leftText.Get(), this->value, this->floatValues).Get());
    }
    if (this->refRightLabel.isvalid())
    {
        this->refRightLabel->SetText(FormatLabel(this->rightText.Get(), this->value, this->floatValues).Get());
    }
}

nGuiTextLabel* nGuiHoriSliderGroup::NewSliderLabel(const char* name, const char* text, const char* font,
                                                   nGuiTextLabel::Alignment align, const nGuiSlider2* slider)
{
    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", name);
    label->SetText(text);
    label->SetFont(font);
    label->SetAlignment(align);
    label->SetColor(nGuiServer::Instance()->GetSkin()->GetLabelTextColor());
    label->SetMinSize(vector2(0.0f, slider->GetMinSize().y));
    label->SetMaxSize(vector2(1.0f, slider->GetMaxSize().y));
    return label;
}

void nGuiHoriSliderGroup::OnShow()
{
    nGuiServer* gui = nGuiServer::Instance();
    n_assert2(gui->GetSkin(), "a slider group takes its text colour from the current skin");
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    // The widgets below are created while this group is the kernel's working object, and PopCwd
    // must follow before the method ends.
    ks->PushCwd(this);

    nGuiSlider2* slider = nGuiNewWidget<nGuiSlider2>("nguislider2", "Slider");
    // The range is the value span plus the knob size; with min 0, max 10 and knob 1 it is 11.
    slider->SetRange(this->maxValue - this->minValue + this->knobSize);
    slider->SetPosition(this->value - this->minValue);
    slider->SetKnobSize(this->knobSize);
    slider->SetIncrement(this->increment);
    slider->SetHorizontal(true);
    slider->SetSnapToIncrement(false);
    this->AttachForm(slider, Top, 0.0f);
    this->AttachPos(slider, Left, this->leftWidth);
    this->AttachPos(slider, Right, 1.0f - this->rightWidth);
    slider->Show();
    this->refSlider = slider;

    nGuiTextLabel* left =
        NewSliderLabel("LeftLabel", this->leftText.Get(), this->labelFont.Get(), this->leftTextAlignment, slider);
    this->AttachForm(left, Top, 0.0f);
    this->AttachForm(left, Left, 0.0f);
    this->AttachPos(left, Right, this->leftWidth);
    left->Show();
    this->refLeftLabel = left;

    nGuiTextLabel* right =
        NewSliderLabel("RightLabel", this->rightText.Get(), this->labelFont.Get(), this->rightTextAlignment, slider);
    this->AttachForm(right, Top, 0.0f);
    this->AttachForm(right, Right, 0.0f);
    this->AttachPos(right, Left, 1.0f - this->rightWidth);
    right->Show();
    this->refRightLabel = right;
    ks->PopCwd();

    // The row takes its height from the slider, and the labels copy the same heights in
    // NewSliderLabel.
    this->minSize.y = slider->GetMinSize().y;
    this->maxSize.y = slider->GetMaxSize().y;
    // the labels never show a raw format, not even before the first frame
    this->UpdateLabels();
    this->UpdateLayout(this->rect);
    // Registering is what lets OnEvent hear the slider's SliderChanged; OnHide unregisters first.
    gui->RegisterEventListener(this);
}

void nGuiHoriSliderGroup::OnHide()
{
    // Unregistering comes before the children are released, so no event arrives while the group is
    // half torn down.
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ClearAttachments();
    ReleaseChild(this->refSlider);
    ReleaseChild(this->refLeftLabel);
    ReleaseChild(this->refRightLabel);
    nGuiWidget::OnHide();
}

void nGuiHoriSliderGroup::OnFrame()
{
    if (this->refSlider.isvalid())
    {
        // The value is read from the slider every frame, so the labels follow a drag even when no
        // event has been handled.
        this->value = this->refSlider->GetPosition() + this->minValue;
        this->UpdateLabels();
    }
    nGuiWidget::OnFrame();
}

void nGuiHoriSliderGroup::OnEvent(const nGuiEvent& event)
{
    nGuiSlider2* slider = this->refSlider.get_unsafe();
    if (slider && (event.GetWidget() == slider) && (nGuiEvent::SliderChanged == event.GetType()))
    {
        // listeners read the value when they hear the event
        this->value = slider->GetPosition() + this->minValue;
        // Listeners of the group hear its own SliderChanged and do not need to know the inner
        // slider.
        this->PutEvent(nGuiEvent::SliderChanged);
    }
}
