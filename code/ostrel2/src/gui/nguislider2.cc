//------------------------------------------------------------------------------
//  nGuiSlider2
//------------------------------------------------------------------------------
#include "gui/nguislider2.h"
#include "gui/nguibutton.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

#include <cmath>

// A scroll-bar style slider built from child buttons on a form layout: two arrow buttons at the
// ends, an optional track between them, a knob, and two invisible paging areas on either side of
// the knob. OnShow creates the children and their attachments, and OnHide releases them. The
// value, range and knob size are kept in the slider's own units. PlaceKnob turns them into
// fractional attachment offsets, and UpdateLayout then moves the children. Setters only mark the
// layout dirty, and OnFrame applies the change while the slider is shown. Input arrives through
// OnEvent and OnMouseMoved once OnShow has registered the slider as an event listener.
N_IMPLEMENT_CLASS(nGuiSlider2, "nguiformlayout")

nGuiSlider2::nGuiSlider2() :
    rangeSize(10.0f),
    value(0.0f),
    knobSize(1.0f),
    increment(1.0f),
    layoutDirty(true),
    arrowSize(0.0f, 0.0f),
    knobStartAttachment(0),
    knobEndAttachment(0),
    negAreaEndAttachment(0),
    posAreaStartAttachment(0),
    dragging(false),
    horizontal(false),
    snapToIncrement(false),
    dragStart(0.0f, 0.0f),
    valueAtDragStart(0.0f),
    noLengthReported(false)
{
}

nGuiSlider2::~nGuiSlider2()
{
}

// Like the other setters, this only stores the value and flags the layout; the knob moves on the
// next OnFrame while shown.
void nGuiSlider2::SetRange(float r)
{
    if (r != this->rangeSize)
    {
        this->rangeSize = r;
        this->layoutDirty = true;
    }
}

void nGuiSlider2::SetPosition(float v)
{
    if (v != this->value)
    {
        this->value = v;
        this->layoutDirty = true;
    }
}

void nGuiSlider2::SetKnobSize(float s)
{
    if (s != this->knobSize)
    {
        this->knobSize = s;
        this->layoutDirty = true;
    }
}

// Rounds to the nearest multiple of the increment, with halves going up. For example, with an
// increment of 0.5 and v = 1.3, 1.3 / 0.5 + 0.5 = 3.1 floors to 3, which gives 1.5. Values are
// left as they are when snapping is off or the increment is not positive.
float nGuiSlider2::Snap(float v) const
{
    if (!this->snapToIncrement || !(this->increment > 0.0f))
    {
        // nothing to snap to
        return v;
    }
    return this->increment * floorf(v / this->increment + 0.5f);
}

// The extent along the axis the knob travels: the width when horizontal, the height otherwise.
float nGuiSlider2::Length(const rectangle& r) const
{
    return this->horizontal ? (r.v1.x - r.v0.x) : (r.v1.y - r.v0.y);
}

float nGuiSlider2::ArrowLength() const
{
    return this->horizontal ? this->arrowSize.x : this->arrowSize.y;
}

//------------------------------------------------------------------------------
//  Building and releasing the children
//------------------------------------------------------------------------------

nGuiButton* nGuiSlider2::NewButton(const char* name, const char* brushBase, const vector2& minSize,
                                   const vector2& maxSize)
{
    // The new button is created in the kernel's current working object, so OnShow pushes the
    // slider as cwd to make the buttons its children.
    nGuiButton* button = static_cast<nGuiButton*>(nKernelServer::Instance()->New("nguibutton", name));
    n_assert2(button, "the slider makes its buttons");
    // A null base, as used for the paging areas, leaves the button with no brushes, so it takes
    // input but draws nothing. Otherwise base "arrowup" gives the brushes "arrowup_n", "arrowup_p"
    // and "arrowup_h".
    if (brushBase)
    {
        const nString base(brushBase);
        button->SetDefaultBrush((base + "_n").Get());
        button->SetPressedBrush((base + "_p").Get());
        button->SetHighlightBrush((base + "_h").Get());
    }
    button->SetMinSize(minSize);
    button->SetMaxSize(maxSize);
    button->Show();
    return button;
}

void nGuiSlider2::OnShow()
{
    const bool h = this->horizontal;
    this->SetDefaultBrush(h ? "sliderhori_bg" : "slidervert_bg");
    nGuiWidget::OnShow();

    const char* arrowBrush = h ? "arrowleft_n" : "arrowup_n";
    // The arrow brush fixes the slider's thickness and the arrow buttons' size. Without it
    // everything falls back to zero size rather than failing.
    if (nGuiBrush::Exists(arrowBrush))
    {
        this->arrowSize = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(arrowBrush);
    }
    else
    {
        n_log_print("nGuiSlider2: neither skin has a brush '%s', '%s' has arrows of no size\n", arrowBrush,
                    this->GetName());
        this->arrowSize.Set(0.0f, 0.0f);
    }
    const float w = this->arrowSize.x;
    const float ah = this->arrowSize.y;
    // The long side may stretch up to the full extent of 1.0, but must be at least two arrows long
    // so that both end buttons fit.
    this->SetMinSize(h ? vector2(2.0f * w, ah) : vector2(w, 2.0f * ah));
    this->SetMaxSize(h ? vector2(1.0f, ah) : vector2(w, 1.0f));
    // the long side of the knob, the areas and the track follows the slider
    const vector2 crossMin = h ? vector2(0.0f, ah) : vector2(w, 0.0f);
    const vector2 crossMax = h ? vector2(1.0f, ah) : vector2(w, 1.0f);

    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);
    nGuiButton* negButton = this->NewButton("NegButton", h ? "arrowleft" : "arrowup", this->arrowSize, this->arrowSize);
    this->AttachForm(negButton, Top, 0.0f);
    this->AttachForm(negButton, Left, 0.0f);
    this->refNegButton = negButton;

    nGuiButton* posButton =
        this->NewButton("PosButton", h ? "arrowright" : "arrowdown", this->arrowSize, this->arrowSize);
    this->AttachForm(posButton, h ? Top : Bottom, 0.0f);
    this->AttachForm(posButton, h ? Right : Left, 0.0f);
    this->refPosButton = posButton;

    // The track is optional. When the skin has no "slidertrack" brush, refBgLabel stays empty and
    // OnHide's release of it has nothing to free.
    if (nGuiServer::Instance()->HasBrush("slidertrack"))
    {
        nGuiLabel* track = static_cast<nGuiLabel*>(ks->New("nguilabel", "BackgroundLabel"));
        n_assert2(track, "the slider makes its track");
        track->SetDefaultBrush("slidertrack");
        track->SetMinSize(crossMin);
        track->SetMaxSize(h ? vector2(1.0f - 2.0f * w, ah) : vector2(w, 1.0f - 2.0f * ah));
        track->Show();
        this->AttachForm(track, h ? Top : Left, 0.0f);
        this->AttachWidget(track, h ? Left : Top, negButton, 0.0f);
        this->AttachWidget(track, h ? Right : Bottom, posButton, 0.0f);
        this->refBgLabel = track;
    }

    nGuiButton* knob = this->NewButton("Knob", h ? "sliderknobhori" : "sliderknobvert", crossMin, crossMax);
    // Both ends of the knob are position attachments along the long axis. Their indices are kept
    // so that PlaceKnob can rewrite the offsets later; the cross axis is pinned to the form.
    this->knobStartAttachment = this->AttachPos(knob, h ? Left : Top, 0.0f);
    this->knobEndAttachment = this->AttachPos(knob, h ? Right : Bottom, 0.0f);
    this->AttachForm(knob, h ? Top : Left, 0.0f);
    this->AttachForm(knob, h ? Bottom : Right, 0.0f);
    this->refKnob = knob;

    nGuiButton* negArea = this->NewButton("NegArea", nullptr, crossMin, crossMax);
    // The negative paging area runs from the negative arrow to the knob's start, so clicks between
    // them page backwards. The positive area below mirrors this from the knob's end to the
    // positive arrow.
    this->AttachWidget(negArea, h ? Left : Top, negButton, 0.0f);
    this->negAreaEndAttachment = this->AttachPos(negArea, h ? Right : Bottom, 0.0f);
    this->AttachForm(negArea, h ? Top : Left, 0.0f);
    this->AttachForm(negArea, h ? Bottom : Right, 0.0f);
    this->refNegArea = negArea;

    nGuiButton* posArea = this->NewButton("PosArea", nullptr, crossMin, crossMax);
    this->posAreaStartAttachment = this->AttachPos(posArea, h ? Left : Top, 0.0f);
    this->AttachWidget(posArea, h ? Right : Bottom, posButton, 0.0f);
    this->AttachForm(posArea, h ? Top : Left, 0.0f);
    this->AttachForm(posArea, h ? Bottom : Right, 0.0f);
    this->refPosArea = posArea;
    ks->PopCwd();

    // The layout is applied at once with the offsets of 0 set here. The first OnFrame then places
    // the knob, because layoutDirty starts true.
    this->UpdateLayout(this->rect);
    nGuiServer::Instance()->RegisterEventListener(this);
}

void nGuiSlider2::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    // Attachments are cleared before the children are released, so that no attachment is left
    // pointing at a freed widget.
    this->ClearAttachments();
    this->ReleaseChild(this->refBgLabel);
    this->ReleaseChild(this->refNegButton);
    this->ReleaseChild(this->refPosButton);
    this->ReleaseChild(this->refKnob);
    this->ReleaseChild(this->refNegArea);
    this->ReleaseChild(this->refPosArea);
    // A drag left open would otherwise resume on mouse moves after the slider is shown again.
    this->dragging = false;
    nGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
//  The knob
//------------------------------------------------------------------------------

void nGuiSlider2::PlaceKnob(const rectangle& r, bool post)
{
    n_assert2(this->shown, "only a shown slider has a knob to place");
    // With a range of 0 or less, k = 1 and s = 0 make the knob fill the whole track.
    float k = 1.0f;
    float s = 0.0f;
    if (this->rangeSize > 0.0f)
    {
        k = n_clamp(this->knobSize / this->rangeSize, 0.0f, 1.0f);
        s = n_clamp(this->value / this->rangeSize, 0.0f, 1.0f);
        // The knob is kept inside the track, and the stored value is pulled back to match. For
        // example, with range 10, knob 2 and value 9, k = 0.2 and s = 0.9. Because 1.1 > 1, s
        // becomes 0.8 and the value becomes 8.
        if ((s + k) > 1.0f)
        {
            s = 1.0f - k;
            this->value = s * this->rangeSize;
        }
    }
    const float length = this->Length(r);
    float a = 0.0f;
    if (length > 0.0f)
    {
        a = this->ArrowLength() / length;
    }
    else if (!this->noLengthReported)
    {
        n_log_print("nGuiSlider2: '%s' has no length, its knob fills it\n", this->GetName());
        this->noLengthReported = true;
    }
    // The offsets are fractions of the slider's length, with the arrows excluded at both ends. For
    // example, with length 100 and arrow 10, a = 0.1 and t = 0.8. With s = 0.8 and k = 0.2 this
    // gives knobStart 0.74 and knobEnd 0.9.
    const float t = 1.0f - 2.0f * a;
    const float knobStart = a + s * t;
    const float knobEnd = a + (s + k) * t;
    // The offsets are written only when the stored knob index lies inside the attachment list,
    // which is the case once OnShow has built the attachments.
    if (this->knobEndAttachment < this->attachments.Size())
    {
        this->attachments[this->knobStartAttachment].offset = knobStart;
        this->attachments[this->knobEndAttachment].offset = knobEnd;
        // The paging areas end and start exactly where the knob does, so together with the knob
        // they cover the track with no gap.
        this->attachments[this->negAreaEndAttachment].offset = knobStart;
        this->attachments[this->posAreaStartAttachment].offset = knobEnd;
    }
    if (post)
    {
        this->PutEvent(nGuiEvent::SliderChanged);
    }
}

// The offsets are computed first and then applied; the order matters because UpdateLayout reads
// the attachment offsets PlaceKnob has just written. Every call posts SliderChanged, even when the
// value did not move.
void nGuiSlider2::Changed()
{
    this->PlaceKnob(this->rect, true);
    this->UpdateLayout(this->rect);
}

void nGuiSlider2::StepForward(float amount)
{
    n_assert2(amount >= 0.0f, "a step moves forward by 0 or more");
    this->value = this->Snap(this->value + amount);
    // This clamps so that the knob's far end stops at the end of the range. For example, with
    // range 10, knob 2 and value 7.5, a step of 1 would give 8.5 and is cut back to 8.
    if ((this->value + this->knobSize) >= this->rangeSize)
    {
        this->value = this->rangeSize - this->knobSize;
    }
    this->Changed();
}

void nGuiSlider2::StepBackward(float amount)
{
    n_assert2(amount >= 0.0f, "a step moves back by 0 or more");
    this->value = this->Snap(this->value - amount);
    if (this->value < 0.0f)
    {
        this->value = 0.0f;
    }
    this->Changed();
}

//------------------------------------------------------------------------------
//  Frame, input and drawing
//------------------------------------------------------------------------------

void nGuiSlider2::OnFrame()
{
    // Setter changes made while hidden stay pending and are applied on the first frame after the
    // slider is shown.
    if (this->shown && this->layoutDirty)
    {
        this->layoutDirty = false;
        this->Changed();
    }
    nGuiWidget::OnFrame();
}

void nGuiSlider2::SetRect(const rectangle& r)
{
    if (this->shown)
    {
        // The knob is placed for the new rectangle before the base class lays out the children
        // with it; this also posts SliderChanged.
        this->PlaceKnob(r, true);
    }
    nGuiFormLayout::SetRect(r);
}

void nGuiSlider2::OnEvent(const nGuiEvent& event)
{
    // The base class handles the event first; the slider then reacts only to events from its own
    // children.
    nGuiFormLayout::OnEvent(event);
    const nGuiWidget* w = event.GetWidget();
    const nGuiEvent::Type type = event.GetType();
    if (nullptr == w)
    {
        return;
    }
    // Pressing on the knob starts a drag, and the mouse position and value are recorded so that
    // OnMouseMoved can work from the total offset rather than from each step.
    if ((w == this->refKnob.get_unsafe()) && (nGuiEvent::ButtonDown == type))
    {
        this->dragging = true;
        this->dragStart = nGuiServer::Instance()->GetMousePos();
        this->valueAtDragStart = this->value;
    }
    else if ((w == this->refNegArea.get_unsafe()) && (nGuiEvent::ButtonDown == type))
    {
        this->StepBackward(this->knobSize);
    }
    else if ((w == this->refPosArea.get_unsafe()) && (nGuiEvent::ButtonDown == type))
    {
        this->StepForward(this->knobSize);
    }
    else if ((w == this->refPosButton.get_unsafe()) && (nGuiEvent::ButtonUp == type))
    {
        this->StepForward(this->increment);
    }
    else if ((w == this->refNegButton.get_unsafe()) && (nGuiEvent::ButtonUp == type))
    {
        this->StepBackward(this->increment);
    }

    // Any button release anywhere ends a drag, including one that ends outside the knob.
    if (nGuiEvent::ButtonUp == type)
    {
        this->dragging = false;
    }
    else if ((nGuiEvent::RButtonDown == type) && this->dragging)
    {
        // the right button puts the drag back
        this->dragging = false;
        this->value = this->valueAtDragStart;
        this->Changed();
    }
}

bool nGuiSlider2::OnMouseMoved(const vector2& mousePos)
{
    if (this->shown && this->dragging)
    {
        // The value moves in proportion to the mouse travel over the track length between the
        // arrows, which is capped at 1. For example, with a track of 0.5, range 10, a move of 0.1
        // and a start value of 2, the value becomes 0.1 / 0.5 * 10 + 2 = 4, clamped to 0 through
        // range minus knob size.
        const vector2 moved = mousePos - this->dragStart;
        const float d = this->horizontal ? moved.x : moved.y;
        float length = this->Length(this->GetScreenSpaceRect()) - 2.0f * this->ArrowLength();
        if (length > 0.0f)
        {
            length = n_min(length, 1.0f);
            const float maxValue = n_max(0.0f, this->rangeSize - this->knobSize);
            this->value = this->Snap(n_clamp(d / length * this->rangeSize + this->valueAtDragStart, 0.0f, maxValue));
            this->Changed();
        }
    }
    return nGuiWidget::OnMouseMoved(mousePos);
}

bool nGuiSlider2::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The slider's own background brush is drawn first, and the base class then draws the children
    // over it.
    this->DrawButtonBrush(this->defaultBrush);
    return nGuiWidget::Render();
}
