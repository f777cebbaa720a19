#ifndef N_GUIDIAGRAMCANVAS_H
#define N_GUIDIAGRAMCANVAS_H
//------------------------------------------------------------------------------
//  nGuiDiagramCanvas: the frame of a diagram: a canvas with two axes, arrow
//  heads and tick marks, and around it labels for the axis names and the
//  smallest, middle and largest value of each axis (or texts in their
//  place). The owner sets values, texts, margins, font and colour before
//  showing it; the curves of its data go on GetCanvas() afterwards.
//
//  Margins and the arrow size are fractions of the canvas; labels that are
//  switched off show a blank.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "util/nstring.h"

class nGuiCanvas;
class nGuiTextLabel;

class nGuiDiagramCanvas : public nGuiFormLayout
{
public:
    /// the labels, in the order of the label references
    enum Label
    {
        XAxisName,
        YAxisName,
        XMin,
        XHalf,
        XMax,
        YMin,
        YHalf,
        YMax,
        NumLabels
    };

    nGuiDiagramCanvas();

    void OnShow() override;
    void OnHide() override;

    void SetMargins(float top, float bottom, float left, float right);
    void SetArrowSize(float s) { this->arrowSize = s; }
    void SetShowAxisNames(bool b) { this->showAxisNames = b; }
    void SetShowXValues(bool b) { this->showXValues = b; }
    void SetShowYValues(bool b) { this->showYValues = b; }
    void SetAxisNames(const char* x, const char* y);
    /// empty: the label font of text labels
    void SetFont(const char* name) { this->font = name; }
    void SetColor(const vector4& c) { this->color = c; }
    void SetXRange(int minValue, int maxValue);
    void SetYRange(int minValue, int maxValue);
    /// texts shown instead of the numbers; empty shows the numbers
    void SetXTexts(const char* minText, const char* maxText);
    void SetYTexts(const char* minText, const char* maxText);
    void SetNumTicks(int x, int y);

    /// null while hidden
    nGuiCanvas* GetCanvas() const { return this->refCanvas.get_unsafe(); }
    nGuiTextLabel* GetLabel(Label l) const { return this->refTextLabel[l].get_unsafe(); }

protected:
    ~nGuiDiagramCanvas() override;

    nGuiTextLabel* NewLabel(Label l, const char* name, const nString& text);
    /// the number's text, or the text in its place; a blank when hidden
    static nString ValueText(bool show, const nString& text, int value);
    void AddAxes(nGuiCanvas* canvas);

    float topMargin;
    float bottomMargin;
    float leftMargin;
    float rightMargin;
    float arrowSize;
    nRef<nGuiTextLabel> refTextLabel[NumLabels];
    nRef<nGuiCanvas> refCanvas;
    bool showAxisNames;
    bool showXValues;
    bool showYValues;
    nString xAxisName;
    nString yAxisName;
    nString font;
    vector4 color;
    int xMin;
    int xMax;
    int yMin;
    int yMax;
    nString yMinText;
    nString yMaxText;
    nString xMinText;
    nString xMaxText;
    int numXTicks;
    int numYTicks;
};

#endif
