#ifndef PLATFORM_GFX_D3DX_LINEBATCH_H
#define PLATFORM_GFX_D3DX_LINEBATCH_H
//------------------------------------------------------------------------------
//  Line strips shaped like the D3DX line: Begin, Draw (strips in screen
//  pixels) or DrawTransform (strips in any space, through a matrix into
//  clip space), End. End leaves the vertices and runs for the device,
//  until the next Begin.
//
//  Everything comes out in Direct3D 9 screen space (pixel centres at whole
//  coordinates, depth 0..1, rhw = 1 / w). A width of 1 (the default) gives
//  line lists, one vertex pair per segment; a wider line gives two
//  triangles per segment, `width` pixels across, clockwise on screen.
//  Transformed segments are cut at the near plane (clip z = 0) before the
//  division, so a strip that passes behind the eye still draws its visible
//  part; the other planes are left to the device's clipping.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <vector>

namespace platform
{
namespace d3dx
{
enum class LinePrimitive
{
    LineList,
    TriangleList,
};

struct LineRun
{
    LinePrimitive primitive;
    int firstVertex;
    int vertexCount;
};

class LineBatch
{
public:
    /// Width in pixels (values below 1 count as 1).
    void SetWidth(float width);
    float GetWidth() const { return this->width; }
    /// The viewport that transformed lines map onto (default 640 x 480).
    void SetViewport(int x, int y, int width, int height);

    /// False while already begun.
    bool Begin();
    bool InBegin() const { return this->begun; }
    /// A strip of `count` points in pixels; false outside Begin/End or
    /// without points. One point draws nothing.
    bool Draw(const Vec2* points, int count, Color color);
    /// A strip of `count` points through the matrix (row vectors).
    bool DrawTransform(const Vec3* points, int count, const Matrix& transform, Color color);
    bool End();

    const std::vector<ScreenVertex>& Vertices() const { return this->vertices; }
    const std::vector<LineRun>& Runs() const { return this->runs; }

    /// Drops everything (device loss).
    void Reset();

private:
    void AddSegment(const ScreenVertex& a, const ScreenVertex& b);
    void Emit(LinePrimitive primitive, const ScreenVertex& v);

    float width = 1.0f;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 640;
    int viewHeight = 480;
    bool begun = false;
    std::vector<ScreenVertex> vertices;
    std::vector<LineRun> runs;
};
}
}
#endif
