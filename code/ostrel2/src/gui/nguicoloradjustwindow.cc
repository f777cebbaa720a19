//------------------------------------------------------------------------------
//  nGuiColorAdjustWindow
//------------------------------------------------------------------------------
#include "gui/nguicoloradjustwindow.h"
#include "gui/nguicoloradjust.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"

// Registers nGuiColorAdjustWindow as a subclass of nguiclientwindow.
N_IMPLEMENT_CLASS(nGuiColorAdjustWindow, "nguiclientwindow")

namespace
{
// The margin around the adjust widget, in reference-screen units.
const float gap = 0.005f;
/// the reference screen the window's measures are given for
const float referenceWidth = 640.0f;
const float referenceHeight = 480.0f;
}

nGuiColorAdjustWindow::nGuiColorAdjustWindow()
{
}

nGuiColorAdjustWindow::~nGuiColorAdjustWindow()
{
}

void nGuiColorAdjustWindow::OnShow()
{
    // When FrameExists is true, the window is left as it is, so a repeated OnShow builds no second
    // content widget.
    if (this->FrameExists())
    {
        return;
    }
    this->SetResizable(false);
    nGuiClientWindow::OnShow();
    this->SetTitle("Color Adjustment");

    const vector2& display = nGuiServer::Instance()->GetDisplaySize();
    n_assert2((display.x > 0.0f) && (display.y > 0.0f), "the window's size is given in pixels of the display");
    // sx and sy convert reference pixels into display fractions. On a 1280 x 960 display, both are
    // 0.5, so the window covers 0.2 x 0.325 of the screen.
    const float sx = referenceWidth / display.x;
    const float sy = referenceHeight / display.y;

    // The adjust widget is created between BeginContent and EndContent.
    this->BeginContent();
    nGuiColorAdjust* adjust = nGuiNewWidget<nGuiColorAdjust>("nguicoloradjust", "ColorAdjust");
    this->AttachToLayout(adjust, gap * sy, gap * sx, gap * sx, gap * sy);
    adjust->Show();
    this->refColorAdjust = adjust;
    this->EndContent();

    this->SetRect(rectangle(0.0f, 0.0f, 0.4f * sx, 0.65f * sy));
}

void nGuiColorAdjustWindow::OnHide()
{
    ReleaseChild(this->refColorAdjust, "the colour adjust widget dies with the window's content");
    nGuiClientWindow::OnHide();
}

void nGuiColorAdjustWindow::SetColor(const vector4& c)
{
    // The colour can be set or read only between OnShow and OnHide, while refColorAdjust holds the
    // widget.
    n_assert2(this->refColorAdjust.isvalid(), "the colour goes to the widget of a shown window");
    this->refColorAdjust->SetColor(c);
}

const vector4& nGuiColorAdjustWindow::GetColor() const
{
    n_assert2(this->refColorAdjust.isvalid(), "the colour comes from the widget of a shown window");
    return this->refColorAdjust->GetColor();
}

void nGuiColorAdjustWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Only a SliderChanged from this window's own adjust widget is passed on as the window's own
    // event. nGuiColorSliderGroup reacts to that event.
    if (from && (from == this->refColorAdjust.get_unsafe()) && (nGuiEvent::SliderChanged == event.GetType()))
    {
        this->PutEvent(nGuiEvent::SliderChanged);
    }
    nGuiClientWindow::OnEvent(event);
}
