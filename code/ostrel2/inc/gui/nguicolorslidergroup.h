#ifndef N_GUICOLORSLIDERGROUP_H
#define N_GUICOLORSLIDERGROUP_H
//------------------------------------------------------------------------------
//  nGuiColorSliderGroup: one row that edits a colour: a caption, a slider
//  for the colour's intensity (its largest channel), the intensity as a
//  number and a swatch. The colour is kept as its normalised colour (the
//  colour over its intensity) and the intensity; a black colour has
//  intensity 0 and the normalised colour white. Clicking the swatch opens
//  a colour adjust window for the normalised colour.
//
//  The owner sets the caption, font, widths, the largest intensity and the
//  step before showing, and reads the colour when the group posts
//  SliderChanged.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "util/nstring.h"

class nGuiColorAdjustWindow;
class nGuiColorLabel;
class nGuiSlider2;
class nGuiTextLabel;

class nGuiColorSliderGroup : public nGuiFormLayout
{
public:
    nGuiColorSliderGroup();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    float GetIntensity() const { return this->intensity; }
    const vector4& GetNormColor() const { return this->normColor; }
    void SetLabelText(const char* text) { this->labelText = text; }
    const char* GetLabelText() const { return this->labelText.Get(); }
    void SetLabelFont(const char* name);
    const char* GetLabelFont() const { return this->labelFont.Get(); }
    void SetLeftWidth(float w) { this->leftWidth = w; }
    void SetRightWidth(float w) { this->rightWidth = w; }
    void SetMaxIntensity(float i) { this->maxIntensity = i; }
    float GetMaxIntensity() const { return this->maxIntensity; }
    void SetIncrement(float i) { this->increment = i; }
    /// the children, null while hidden
    nGuiSlider2* GetSlider() const { return this->refSlider.get_unsafe(); }
    nGuiTextLabel* GetIntensityLabel() const { return this->refIntensityLabel.get_unsafe(); }
    nGuiColorLabel* GetColorLabel() const { return this->refColorLabel.get_unsafe(); }
    /// the colour adjust window it opened, or null
    nGuiColorAdjustWindow* GetColorAdjustWindow() const { return this->refColorAdjustWindow.get_unsafe(); }

    /// red, green and blue times the factor, alpha kept
    static vector4 ScaleColor(const vector4& c, float factor);

protected:
    ~nGuiColorSliderGroup() override;

    /// the slider, the swatch and the number show the colour
    void UpdateChildren();
    void OpenColorAdjustWindow();

    nString labelFont;
    nString labelText;
    float leftWidth;
    float rightWidth;
    float maxIntensity;
    float increment;
    float intensity;
    vector4 normColor;
    vector4 color;
    nRef<nGuiTextLabel> refTextLabel;
    nRef<nGuiSlider2> refSlider;
    nRef<nGuiTextLabel> refIntensityLabel;
    nRef<nGuiColorLabel> refColorLabel;
    nRef<nGuiColorAdjustWindow> refColorAdjustWindow;
};

#endif
