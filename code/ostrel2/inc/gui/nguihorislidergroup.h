#ifndef N_GUIHORISLIDERGROUP_H
#define N_GUIHORISLIDERGROUP_H
//------------------------------------------------------------------------------
//  nGuiHoriSliderGroup: one row of a text label, a horizontal slider and a
//  second text label. The slider runs from the minimum to the maximum
//  value; both label texts are formats into which the current value is
//  written every frame ("Red" shows as it is, "%d" shows the value).
//
//  A format is used only when it holds at most one numeric conversion
//  (flags, width and precision allowed, no length modifier, no '*') beside
//  any number of "%%"; any other text is shown as it is. The value goes in
//  truncated toward zero unless float values are on, in the type the
//  conversion takes.
//
//  The children are built when shown and released when hidden; a user's
//  move of the slider posts SliderChanged of the group, whose value is
//  then already the new one.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "gui/nguitextlabel.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nGuiSlider2;

class nGuiHoriSliderGroup : public nGuiFormLayout
{
public:
    nGuiHoriSliderGroup();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;

    virtual void SetLeftTextAlignment(nGuiTextLabel::Alignment a);
    virtual void SetRightTextAlignment(nGuiTextLabel::Alignment a);
    /// null while hidden
    virtual nGuiSlider2* GetSlider() const;

    void SetLeftText(const char* text) { this->leftText = text; }
    const char* GetLeftText() const { return this->leftText.Get(); }
    void SetRightText(const char* text) { this->rightText = text; }
    const char* GetRightText() const { return this->rightText.Get(); }
    void SetLabelFont(const char* name);
    const char* GetLabelFont() const { return this->labelFont.Get(); }
    /// the following take effect at the next show
    void SetMinValue(float v) { this->minValue = v; }
    float GetMinValue() const { return this->minValue; }
    void SetMaxValue(float v) { this->maxValue = v; }
    float GetMaxValue() const { return this->maxValue; }
    void SetLeftWidth(float w) { this->leftWidth = w; }
    float GetLeftWidth() const { return this->leftWidth; }
    void SetRightWidth(float w) { this->rightWidth = w; }
    float GetRightWidth() const { return this->rightWidth; }
    void SetKnobSize(float s) { this->knobSize = s; }
    float GetKnobSize() const { return this->knobSize; }
    void SetIncrement(float i) { this->increment = i; }
    float GetIncrement() const { return this->increment; }
    void SetFloatValues(bool b) { this->floatValues = b; }
    bool GetFloatValues() const { return this->floatValues; }
    /// moves the slider at once while shown; true when the slider moved,
    /// so that it reports the move at its next frame
    bool SetValue(float v);
    float GetValue() const { return this->value; }
    /// the labels' texts, null while hidden
    nGuiTextLabel* GetLeftLabel() const { return this->refLeftLabel.get_unsafe(); }
    nGuiTextLabel* GetRightLabel() const { return this->refRightLabel.get_unsafe(); }

    /// the text of a label format for the value; see above
    static nString FormatLabel(const char* format, float value, bool floatValues);
    /// a text label of the working object for a row with the slider: the
    /// skin's label colour, as high as the slider
    static nGuiTextLabel* NewSliderLabel(const char* name, const char* text, const char* font,
                                         nGuiTextLabel::Alignment align, const nGuiSlider2* slider);

protected:
    ~nGuiHoriSliderGroup() override;

    /// the labels show the formats for the current value
    void UpdateLabels();

    nString labelFont;
    nString leftText;
    nString rightText;
    bool floatValues;
    float leftWidth;
    float rightWidth;
    float minValue;
    float maxValue;
    float value;
    float knobSize;
    float increment;
    nGuiTextLabel::Alignment leftTextAlignment;
    nGuiTextLabel::Alignment rightTextAlignment;
    nRef<nGuiTextLabel> refLeftLabel;
    nRef<nGuiTextLabel> refRightLabel;
    nRef<nGuiSlider2> refSlider;
};

#endif
