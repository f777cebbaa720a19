#ifndef N_GUICANVAS_H
#define N_GUICANVAS_H
//------------------------------------------------------------------------------
//  nGuiCanvas: coloured polylines ("curves") over its brush. A curve is
//  built with BeginCurve, one or more AddLine (a start point and a
//  direction, in the canvas's unit square, x right, y down) and EndCurve;
//  its lines are joined into one strip from the first start point through
//  the following start points to the last line's end point.
//
//  The strips are turned into screen positions once after each change of
//  the curves, the rectangle or the focus, not every frame, and drawn in
//  their curve's colour with the owner window's alpha. A canvas outside
//  any window draws nothing.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "mathlib/vector2.h"
#include "mathlib/vector4.h"
#include "util/narray.h"

class nGuiCanvas : public nGuiWidget
{
public:
    struct CurveRange
    {
        int firstVertex = 0;
        int numVertices = 0;
        vector4 color;
    };

    nGuiCanvas();

    bool Render() override;
    /// no show command, no Show event
    void OnShow() override;
    void SetRect(const rectangle& r) override;
    void OnObtainFocus() override;

    void BeginCurve(float r, float g, float b, float a);
    void AddLine(const vector2& start, const vector2& direction);
    void EndCurve();
    int GetNumCurves() const { return this->curves.Size(); }
    /// the strips in screen units (0..1 of the display), rebuilt first
    /// when something changed
    void UpdateMesh();
    bool IsDirty() const { return this->dirty; }
    const nArray<CurveRange>& GetCurveRanges() const { return this->curveRanges; }
    const nArray<vector2>& GetVertices() const { return this->vertices; }

protected:
    ~nGuiCanvas() override;

    struct Line
    {
        vector2 start;
        vector2 direction;
    };
    struct Curve
    {
        int id = 0;
        nArray<Line> lines;
        vector4 color;
    };

    nArray<Curve> curves;
    nArray<CurveRange> curveRanges;
    bool inCurve;
    int activeCurveID;
    vector4 activeColor;
    bool dirty;
    nArray<vector2> vertices;
};

#endif
