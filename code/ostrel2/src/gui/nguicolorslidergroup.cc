//------------------------------------------------------------------------------
//  nGuiColorSliderGroup
//------------------------------------------------------------------------------
#include "gui/nguicolorslidergroup.h"
#include "gui/nguicoloradjustwindow.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguislider2.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwindow.h"
#include "mathlib/nmath.h"

// Registers nGuiColorSliderGroup as a subclass of nguiformlayout.
N_IMPLEMENT_CLASS(nGuiColorSliderGroup, "nguiformlayout")

nGuiColorSliderGroup::nGuiColorSliderGroup() :
    labelFont("GuiSmall"),
    leftWidth(0.1f),
    rightWidth(0.1f),
    maxIntensity(1.0f),
    increment(0.01f),
    intensity(1.0f),
    normColor(1.0f, 1.0f, 1.0f, 1.0f),
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

nGuiColorSliderGroup::~nGuiColorSliderGroup()
{
}

void nGuiColorSliderGroup::SetLabelFont(const char* name)
{
    n_assert2(name, "a colour slider group needs a font name");
    this->labelFont = name;
}

vector4 nGuiColorSliderGroup::ScaleColor(const vector4& c, float factor)
{
    // RGB is multiplied by factor, and alpha is kept.
    return vector4(c.x * factor, c.y * factor, c.z * factor, c.w);
}

void nGuiColorSliderGroup::SetColor(const vector4& c)
{
    this->color = c;
    // The colour is split into an intensity, its largest channel, and normColor, the colour with
    // that channel at 1. For example, (0.4, 0.2, 0) gives intensity 0.4 and normColor (1, 0.5, 0),
    // while color keeps the given value.
    this->intensity = n_max(n_max(c.x, c.y), c.z);
    if (this->intensity > 0.0f)
    {
        this->normColor = ScaleColor(c, 1.0f / this->intensity);
    }
    else
    {
        // black has no hue to keep: the slider brings up white
        this->intensity = 0.0f;
        this->normColor = vector4(1.0f, 1.0f, 1.0f, c.w);
    }
    this->UpdateChildren();
}

void nGuiColorSliderGroup::UpdateChildren()
{
    // Each child is touched only if it exists, so SetColor also works before OnShow and after
    // OnHide.
    if (this->refSlider.isvalid())
    {
        this->refSlider->SetPosition(this->intensity);
    }
    if (this->refColorLabel.isvalid())
    {
        this->refColorLabel->SetColor(this->color);
    }
    if (this->refIntensityLabel.isvalid())
    {
        nString number;
        number.Format("%.2f", this->intensity);
        this->refIntensityLabel->SetText(number.Get());
    }
}

//------------------------------------------------------------------------------
//  Children
//------------------------------------------------------------------------------

void nGuiColorSliderGroup::OnShow()
{
    nGuiServer* gui = nGuiServer::Instance();
    n_assert2(gui->GetSkin(), "a colour slider group takes its text colour from the current skin");
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);

    // The children are created while this group is the pushed kernel cwd, so they become its
    // kernel children.
    nGuiSlider2* slider = nGuiNewWidget<nGuiSlider2>("nguislider2", "Slider");
    // The range runs 10% past maxIntensity, and the knob is 10% of it. With maxIntensity 1, the
    // range is 1.1 and the knob 0.1.
    slider->SetRange(this->maxIntensity * 1.1f);
    slider->SetPosition(this->intensity);
    slider->SetKnobSize(this->maxIntensity * 0.1f);
    slider->SetIncrement(this->increment);
    slider->SetHorizontal(true);
    this->AttachForm(slider, Top, 0.0f);
    // Columns are fractions of the group's width: caption 0..leftWidth, slider leftWidth..0.9 -
    // rightWidth, number up to 0.9, swatch 0.9..1. With the default 0.1 widths, these are 0-0.1,
    // 0.1-0.8, 0.8-0.9 and 0.9-1.
    this->AttachPos(slider, Left, this->leftWidth);
    this->AttachPos(slider, Right, 0.9f - this->rightWidth);
    slider->Show();
    this->refSlider = slider;

    const char* font = this->labelFont.Get();
    nGuiTextLabel* text =
        nGuiHoriSliderGroup::NewSliderLabel("TextLabel", this->labelText.Get(), font, nGuiTextLabel::Right, slider);
    this->AttachForm(text, Top, 0.0f);
    this->AttachPos(text, Left, 0.0f);
    this->AttachPos(text, Right, this->leftWidth);
    text->Show();
    this->refTextLabel = text;

    nGuiTextLabel* number =
        nGuiHoriSliderGroup::NewSliderLabel("IntensityLabel", "0.00", font, nGuiTextLabel::Left, slider);
    this->AttachForm(number, Top, 0.0f);
    this->AttachPos(number, Left, 0.9f - this->rightWidth);
    this->AttachPos(number, Right, 0.9f);
    number->Show();
    this->refIntensityLabel = number;

    nGuiColorLabel* swatch = nGuiNewWidget<nGuiColorLabel>("nguicolorlabel", "ColorLabel");
    swatch->SetColor(this->color);
    // The swatch takes its height limits from the slider.
    swatch->SetMinSize(vector2(0.0f, slider->GetMinSize().y));
    swatch->SetMaxSize(vector2(1.0f, slider->GetMaxSize().y));
    this->AttachForm(swatch, Top, 0.0f);
    this->AttachPos(swatch, Left, 0.9f);
    this->AttachPos(swatch, Right, 1.0f);
    swatch->Show();
    this->refColorLabel = swatch;
    ks->PopCwd();

    // The group takes its size limits from the slider, so the row is as tall as the slider.
    this->SetMinSize(slider->GetMinSize());
    this->SetMaxSize(slider->GetMaxSize());
    // the number shows the intensity from the start, not "0.00"
    this->UpdateChildren();
    this->UpdateLayout(this->rect);
    // Listening starts only once all the children exist. OnHide stops it first.
    gui->RegisterEventListener(this);
}

void nGuiColorSliderGroup::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ClearAttachments();
    ReleaseChild(this->refSlider);
    ReleaseChild(this->refTextLabel);
    ReleaseChild(this->refIntensityLabel);
    ReleaseChild(this->refColorLabel);
    // An open adjust window is closed together with the group, so that it sends nothing to a
    // hidden group.
    if (this->refColorAdjustWindow.isvalid())
    {
        this->refColorAdjustWindow->Close();
        this->refColorAdjustWindow.invalidate();
    }
    nGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
//  The colour adjust window
//------------------------------------------------------------------------------

void nGuiColorSliderGroup::OpenColorAdjustWindow()
{
    // When no window can be made, a log line is the only outcome.
    nGuiWindow* window = nGuiServer::Instance()->NewWindow("nguicoloradjustwindow", false);
    if (nullptr == window)
    {
        n_log_print("nGuiColorSliderGroup %s: no colour adjust window to open\n", this->GetName());
        return;
    }
    n_assert2(window->IsA("nguicoloradjustwindow"), "the window is of the class asked for");
    nGuiColorAdjustWindow* adjustWindow = static_cast<nGuiColorAdjustWindow*>(window);
    // The window is shown before SetColor because it holds its adjust widget only while shown. It
    // receives normColor, so it edits the hue at full strength while the intensity stays with the
    // slider.
    adjustWindow->Show();
    adjustWindow->SetColor(this->normColor);
    this->refColorAdjustWindow = adjustWindow;
}

void nGuiColorSliderGroup::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* sender = event.GetWidget();
    const nGuiEvent::Type type = event.GetType();
    bool changed = false;
    if (sender && (sender == this->refSlider.get_unsafe()) && (nGuiEvent::SliderChanged == type))
    {
        // The slider sets the intensity, and color becomes normColor scaled by it.
        this->intensity = this->refSlider->GetPosition();
        this->color = ScaleColor(this->normColor, this->intensity);
        changed = true;
    }
    else if (sender && (sender == this->refColorLabel.get_unsafe()) && (nGuiEvent::ButtonDown == type))
    {
        // A click on the swatch opens at most one adjust window. Further clicks while it is open
        // do nothing.
        if (!this->refColorAdjustWindow.isvalid())
        {
            this->OpenColorAdjustWindow();
        }
    }
    else if (sender && (sender == this->refColorAdjustWindow.get_unsafe()) && (nGuiEvent::SliderChanged == type))
    {
        // The window's colour becomes the new normColor, and the slider's intensity is kept. For
        // example, (1, 0, 0) at intensity 0.5 gives color (0.5, 0, 0).
        this->normColor = this->refColorAdjustWindow->GetColor();
        this->color = ScaleColor(this->normColor, this->intensity);
        changed = true;
    }
    nGuiFormLayout::OnEvent(event);
    if (changed)
    {
        // The group reports the change, then refreshes its children. This moves the slider, swatch
        // and number to the new values.
        this->PutEvent(nGuiEvent::SliderChanged);
        this->UpdateChildren();
    }
}
