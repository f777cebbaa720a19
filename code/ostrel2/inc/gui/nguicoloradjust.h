#ifndef N_GUICOLORADJUST_H
#define N_GUICOLORADJUST_H
//------------------------------------------------------------------------------
//  nGuiColorAdjust: edits one colour with a colour picker, a brightness
//  slider, a swatch and one slider each for red, green, blue and alpha,
//  all kept consistent: the brightness is the largest of red, green and
//  blue; moving it scales them, keeping their ratios (a black colour
//  becomes a grey).
//
//  When the widget moves one of its own sliders, that slider's change comes
//  back a frame later; the widget ignores that echo of the sliders it
//  actually moved. Every change by the user posts SliderChanged.
//
//  The layout is in units of the 640 x 480 reference screen.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"

class nGuiColorLabel;
class nGuiColorPicker;
class nGuiHoriSliderGroup;

class nGuiColorAdjust : public nGuiFormLayout
{
public:
    /// the controls UpdateControls() sets
    enum Control
    {
        BrightnessBit = 1,
        RedBit = 2,
        GreenBit = 4,
        BlueBit = 8,
        AlphaBit = 16,
        AllBits = 31,
    };

    nGuiColorAdjust();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the colour and its brightness; every control follows
    void SetColor(const vector4& c);
    const vector4& GetColor() const { return this->color; }
    float GetBrightness() const { return this->brightness; }
    /// the brightness becomes the largest of red, green and blue
    void UpdateBrightness();
    /// red, green and blue scaled to the brightness
    void RescaleColor();
    /// the picker and the swatch, the sliders of the bits and every
    /// slider's number
    void UpdateControls(int mask);
    /// a slider while shown: 0 brightness, 1 to 4 red, green, blue, alpha
    nGuiHoriSliderGroup* GetSlider(int index) const { return this->refSliders[index].get_unsafe(); }
    nGuiColorPicker* GetColorPicker() const { return this->refColorPicker.get_unsafe(); }
    nGuiColorLabel* GetColorLabel() const { return this->refColorLabel.get_unsafe(); }

protected:
    ~nGuiColorAdjust() override;

    enum
    {
        NumSliders = 5,
    };
    /// the quantity slider i shows
    float Quantity(int index) const;
    nGuiHoriSliderGroup* NewSlider(const char* name, const char* text, float d);
    /// handles a change of slider i by the user; true when the colour changed
    bool SliderChanged(int index);

    float brightness;
    vector4 color;
    /// per slider: the next change is the echo of the widget's own move
    bool ignoreEcho[NumSliders];
    nRef<nGuiHoriSliderGroup> refSliders[NumSliders];
    nRef<nGuiColorLabel> refColorLabel;
    nRef<nGuiColorPicker> refColorPicker;
};

#endif
