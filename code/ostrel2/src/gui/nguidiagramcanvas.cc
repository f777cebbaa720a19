//------------------------------------------------------------------------------
//  nGuiDiagramCanvas
//------------------------------------------------------------------------------
#include "gui/nguidiagramcanvas.h"
#include "gui/nguicanvas.h"
#include "gui/nguinewwidget.h"
#include "gui/nguitextlabel.h"

N_IMPLEMENT_CLASS(nGuiDiagramCanvas, "nguiformlayout")

namespace
{
/// the gap between the canvas and the labels around it
const float gap = 0.005f;
/// the value labels' distance from the form's left edge and from the row below
const float valueInset = 0.0005f;
}

// Defaults: a 0.01 margin below and to the left, five ticks per axis, axis names x and y, and
// nothing shown beside the axes until the show flags are set.
nGuiDiagramCanvas::nGuiDiagramCanvas() :
    topMargin(0.0f),
    bottomMargin(0.01f),
    leftMargin(0.01f),
    rightMargin(0.0f),
    arrowSize(0.01f),
    showAxisNames(false),
    showXValues(false),
    showYValues(false),
    xAxisName("x"),
    yAxisName("y"),
    color(0.0f, 0.0f, 0.0f, 0.0f),
    xMin(0),
    xMax(0),
    yMin(0),
    yMax(0),
    numXTicks(5),
    numYTicks(5)
{
}

nGuiDiagramCanvas::~nGuiDiagramCanvas()
{
}

// The setters only store values; labels and axes are built from them in OnShow, so a change
// reaches the screen after the diagram is hidden and shown again.
void nGuiDiagramCanvas::SetMargins(float top, float bottom, float left, float right)
{
    this->topMargin = top;
    this->bottomMargin = bottom;
    this->leftMargin = left;
    this->rightMargin = right;
}

void nGuiDiagramCanvas::SetAxisNames(const char* x, const char* y)
{
    this->xAxisName = x;
    this->yAxisName = y;
}

void nGuiDiagramCanvas::SetXRange(int minValue, int maxValue)
{
    this->xMin = minValue;
    this->xMax = maxValue;
}

void nGuiDiagramCanvas::SetYRange(int minValue, int maxValue)
{
    this->yMin = minValue;
    this->yMax = maxValue;
}

void nGuiDiagramCanvas::SetXTexts(const char* minText, const char* maxText)
{
    this->xMinText = minText;
    this->xMaxText = maxText;
}

void nGuiDiagramCanvas::SetYTexts(const char* minText, const char* maxText)
{
    this->yMinText = minText;
    this->yMaxText = maxText;
}

void nGuiDiagramCanvas::SetNumTicks(int x, int y)
{
    this->numXTicks = x;
    this->numYTicks = y;
}

// A hidden value gives one space, a given text wins over the number, and otherwise the number is
// written out: shown, with no text and value 42, gives "42".
nString nGuiDiagramCanvas::ValueText(bool show, const nString& text, int value)
{
    if (!show)
    {
        return nString(" ");
    }
    if (!text.IsEmpty())
    {
        return text;
    }
    nString number;
    number.SetInt(value);
    return number;
}

// Each label is sized exactly to its text and kept in refTextLabel under its slot, so OnHide can
// release it; the font is set only when one was given.
nGuiTextLabel* nGuiDiagramCanvas::NewLabel(Label l, const char* name, const nString& text)
{
    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", name);
    if (!this->font.IsEmpty())
    {
        label->SetFont(this->font.Get());
    }
    label->SetText(text.Get());
    label->SetColor(this->color);
    label->SetBorder(vector2(0.0f, 0.0f));
    const vector2 extent = label->GetTextExtent();
    label->SetMinSize(extent);
    label->SetMaxSize(extent);
    label->Show();
    this->refTextLabel[l] = label;
    return label;
}

// Draws in the canvas's own 0 to 1 space: the y axis runs down from the top margin at the left
// margin, the x axis runs along the bottom margin, and an arrowhead is drawn at the top and at the
// right end.
void nGuiDiagramCanvas::AddAxes(nGuiCanvas* canvas)
{
    const vector4& c = this->color;
    const float a = this->arrowSize;
    const float height = 1.0f - this->bottomMargin - this->topMargin;
    const float width = 1.0f - this->rightMargin - this->leftMargin;

    canvas->BeginCurve(c.x, c.y, c.z, c.w);
    canvas->AddLine(vector2(this->leftMargin, this->topMargin), vector2(0.0f, height));
    canvas->EndCurve();
    canvas->BeginCurve(c.x, c.y, c.z, c.w);
    canvas->AddLine(vector2(this->leftMargin, 1.0f - this->bottomMargin), vector2(width, 0.0f));
    canvas->EndCurve();

    canvas->BeginCurve(c.x, c.y, c.z, c.w);
    canvas->AddLine(vector2(0.0f, a), vector2(a, -a));
    canvas->AddLine(vector2(a, 0.0f), vector2(a, a));
    canvas->EndCurve();
    canvas->BeginCurve(c.x, c.y, c.z, c.w);
    canvas->AddLine(vector2(1.0f - a, 1.0f - 2.0f * a), vector2(a, a));
    canvas->AddLine(vector2(1.0f, 1.0f - a), vector2(-a, a));
    canvas->EndCurve();

    // Ticks split the axis into numTicks + 1 parts: with bottomMargin 0.01, topMargin 0 and five
    // ticks, ys is 0.99 / 6 = 0.165, so ticks sit at 0.165, 0.33 and on up to 0.825, each 2 *
    // leftMargin long.
    const float ys = height / float(this->numYTicks + 1);
    for (int i = 1; i <= this->numYTicks; i++)
    {
        canvas->BeginCurve(c.x, c.y, c.z, c.w);
        canvas->AddLine(vector2(0.0f, float(i) * ys), vector2(2.0f * this->leftMargin, 0.0f));
        canvas->EndCurve();
    }
    const float xs = (1.0f - this->leftMargin - this->rightMargin) / float(this->numXTicks + 1);
    for (int i = 1; i <= this->numXTicks; i++)
    {
        canvas->BeginCurve(c.x, c.y, c.z, c.w);
        canvas->AddLine(vector2(float(i) * xs, 1.0f), vector2(0.0f, -2.0f * this->bottomMargin));
        canvas->EndCurve();
    }
}

void nGuiDiagramCanvas::OnShow()
{
    n_assert2(!this->refCanvas.isvalid(), "a shown diagram is not shown again before it is hidden");
    nKernelServer* ks = nKernelServer::Instance();
    // Made current so the labels and canvas created below are made under this form; the PopCwd at
    // the end must stay paired with it.
    ks->PushCwd(this);

    // With axis names off, the name labels still exist with empty text, since the value labels and
    // the canvas are attached to them.
    const nString noName;
    nGuiTextLabel* yName =
        this->NewLabel(YAxisName, "yaxislabel", this->showAxisNames ? this->yAxisName : noName);
    this->AttachForm(yName, Top, gap);
    this->AttachForm(yName, Left, gap);

    nGuiTextLabel* xName =
        this->NewLabel(XAxisName, "xaxislabel", this->showAxisNames ? this->xAxisName : noName);
    this->AttachForm(xName, Bottom, 0.0f);
    this->AttachForm(xName, Right, gap);

    const nString yMinLabel = ValueText(this->showYValues, this->yMinText, this->yMin);
    nGuiTextLabel* yMinL = this->NewLabel(YMin, "yminlabel", yMinLabel);
    this->AttachForm(yMinL, Left, valueInset);
    // Lifted by its own height so it sits above the row of x values rather than on it.
    this->AttachForm(yMinL, Bottom, yMinL->GetMinSize().y + valueInset);

    // The middle y label appears only when values are shown and no min text is set; if it equals
    // the min label it is blanked, so yMin 0 and yMax 1 give 1 / 2 = 0 and only one "0" is shown.
    nString yHalf = ValueText(this->showYValues && this->yMinText.IsEmpty(), nString(), this->yMax / 2);
    if (yHalf == yMinLabel)
    {
        yHalf = " ";
    }
    nGuiTextLabel* yHalfL = this->NewLabel(YHalf, "yhalflabel", yHalf);
    this->AttachForm(yHalfL, Left, valueInset);
    this->AttachPos(yHalfL, VCenter, 0.5f);

    nGuiTextLabel* yMaxL = this->NewLabel(YMax, "ymaxlabel", ValueText(this->showYValues, this->yMaxText, this->yMax));
    this->AttachForm(yMaxL, Left, valueInset);
    this->AttachWidget(yMaxL, Top, yName, valueInset);

    const nString xMinLabel = ValueText(this->showXValues, this->xMinText, this->xMin);
    nGuiTextLabel* xMinL = this->NewLabel(XMin, "xminlabel", xMinLabel);
    this->AttachForm(xMinL, Bottom, 0.0f);
    // Labels that others attach to must be made first: the x min label starts right of the y max
    // label, and the canvas uses both.
    this->AttachWidget(xMinL, Left, yMaxL, gap);

    // The middle x value is the integer midpoint: xMin 0 and xMax 10 give 5, while xMin 4 and xMax
    // 5 give 4, which equals the min label and is blanked.
    nString xHalf = ValueText(this->showXValues && this->xMinText.IsEmpty(), nString(),
                              this->xMin + (this->xMax - this->xMin) / 2);
    if (xHalf == xMinLabel)
    {
        xHalf = " ";
    }
    nGuiTextLabel* xHalfL = this->NewLabel(XHalf, "xhalflabel", xHalf);
    this->AttachForm(xHalfL, Bottom, 0.0f);
    this->AttachPos(xHalfL, HCenter, 0.5f);

    nGuiTextLabel* xMaxL = this->NewLabel(XMax, "xmaxlabel", ValueText(this->showXValues, this->xMaxText, this->xMax));
    this->AttachForm(xMaxL, Bottom, 0.0f);
    this->AttachWidget(xMaxL, Right, xName, gap);

    // The canvas fills the space left between the y name above, the x values below, the y values
    // to its left and the x name to its right.
    nGuiCanvas* canvas = nGuiNewWidget<nGuiCanvas>("nguicanvas", "diagramcanvas");
    this->AttachWidget(canvas, Top, yName, gap);
    this->AttachWidget(canvas, Bottom, xMinL, gap);
    this->AttachWidget(canvas, Left, yMaxL, gap);
    this->AttachWidget(canvas, Right, xName, gap);
    this->AddAxes(canvas);
    canvas->Show();
    this->refCanvas = canvas;
    ks->PopCwd();

    // Lays out every attachment made above within the current rect.
    this->UpdateLayout(this->rect);
}

void nGuiDiagramCanvas::OnHide()
{
    ReleaseChild(this->refCanvas);
    for (nRef<nGuiTextLabel>& label : this->refTextLabel)
    {
        ReleaseChild(label);
    }
    // Clears the form's rules so the next OnShow attaches fresh widgets without rules left over
    // for released ones.
    this->ClearAttachments();
}
