#ifndef N_GUICOLORADJUSTWINDOW_H
#define N_GUICOLORADJUSTWINDOW_H
//------------------------------------------------------------------------------
//  nGuiColorAdjustWindow: "Color Adjustment", a fixed-size window of
//  256 x 312 pixels around one colour adjust widget ("ColorAdjust"). The
//  widget's changes come out as SliderChanged events of the window, so that
//  whoever opened it (a colour slider group) hears them.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"

class nGuiColorAdjust;

class nGuiColorAdjustWindow : public nGuiClientWindow
{
public:
    nGuiColorAdjustWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the widget takes the colour; the window must be shown
    void SetColor(const vector4& c);
    /// the widget's colour; the window must be shown
    const vector4& GetColor() const;
    /// null while hidden
    nGuiColorAdjust* GetColorAdjust() const { return this->refColorAdjust.get_unsafe(); }

protected:
    ~nGuiColorAdjustWindow() override;

    nRef<nGuiColorAdjust> refColorAdjust;
};

#endif
