//------------------------------------------------------------------------------
//  Line strips as screen-space geometry.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/linebatch.h"

#include <cmath>

namespace platform
{
namespace d3dx
{
namespace
{
// Homogeneous clip-space position, before the division by w.
struct Clip
{
    float x, y, z, w;
};

// Row vector times matrix: the point is taken as (x, y, z, 1) and row 3 of the matrix adds the
// translation, so an identity matrix returns the point with w = 1.
Clip Transform(const Vec3& p, const Matrix& m)
{
    Clip c;
    c.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    c.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    c.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    c.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return c;
}

Clip Lerp(const Clip& a, const Clip& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Smallest w an endpoint may have when 1 / w is taken; endpoints at or behind the eye, or with a
// NaN w, are dropped rather than divided.
const float kMinW = 1e-6f;
}

void LineBatch::SetWidth(float newWidth)
{
    // Anything below 1, NaN or infinite falls back to 1, so SetWidth(0.5f) still gives thin line
    // lists.
    this->width = (newWidth >= 1.0f && std::isfinite(newWidth)) ? newWidth : 1.0f;
}

void LineBatch::SetViewport(int x, int y, int w, int h)
{
    this->viewX = x;
    this->viewY = y;
    // A zero or negative size becomes 1, so the screen mapping never collapses or flips.
    this->viewWidth = w > 0 ? w : 1;
    this->viewHeight = h > 0 ? h : 1;
}

bool LineBatch::Begin()
{
    if (this->begun)
    {
        return false;
    }
    this->begun = true;
    // Clearing here and not in End is what keeps the last batch readable by the device until the
    // next Begin.
    this->vertices.clear();
    this->runs.clear();
    return true;
}

void LineBatch::Emit(LinePrimitive primitive, const ScreenVertex& v)
{
    // Consecutive vertices of one primitive share a run; changing between width 1 and a wider line
    // mid-batch starts a new run at each switch.
    if (this->runs.empty() || this->runs.back().primitive != primitive)
    {
        this->runs.push_back({primitive, int(this->vertices.size()), 0});
    }
    this->vertices.push_back(v);
    this->runs.back().vertexCount++;
}

void LineBatch::AddSegment(const ScreenVertex& a, const ScreenVertex& b)
{
    if (this->width <= 1.0f)
    {
        this->Emit(LinePrimitive::LineList, a);
        this->Emit(LinePrimitive::LineList, b);
        return;
    }
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length or NaN segment has no direction and is dropped in wide mode, while width 1
    // still emits it as a pair.
    if (!(length > 0.0f))
    {
        return;
    }
    // (nx, ny) is the unit perpendicular scaled to half the width. Example: a = (0, 0), b = (10,
    // 0), width 4 gives (0, 2), so the corners are (0, 2), (10, 2), (10, -2), (0, -2).
    const float nx = -dy / length * this->width * 0.5f;
    const float ny = dx / length * this->width * 0.5f;
    ScreenVertex c[4] = {a, b, b, a};
    c[0].x += nx, c[0].y += ny;
    c[1].x += nx, c[1].y += ny;
    c[2].x -= nx, c[2].y -= ny;
    c[3].x -= nx, c[3].y -= ny;
    // clockwise on screen (y down) means a positive cross product
    const float cross = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    // For that example the cross is 10 * -4 - 0 * 10 = -40, so the second order 0, 2, 1, 0, 3, 2
    // is taken and both triangles stay clockwise.
    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (int i : order[cross > 0.0f ? 0 : 1])
    {
        this->Emit(LinePrimitive::TriangleList, c[i]);
    }
}

bool LineBatch::Draw(const Vec2* points, int count, Color color)
{
    if (!this->begun || !points || count <= 0)
    {
        return false;
    }
    // One point leaves this loop empty, yet the call still returns true.
    for (int i = 0; i + 1 < count; i++)
    {
        const ScreenVertex a = {points[i].x, points[i].y, 0.0f, 1.0f, color, 0.0f, 0.0f};
        const ScreenVertex b = {points[i + 1].x, points[i + 1].y, 0.0f, 1.0f, color, 0.0f, 0.0f};
        this->AddSegment(a, b);
    }
    return true;
}

bool LineBatch::DrawTransform(const Vec3* points, int count, const Matrix& transform, Color color)
{
    if (!this->begun || !points || count <= 0)
    {
        return false;
    }
    // Clip x/w of -1 lands at viewX and +1 at viewX + viewWidth, y is flipped, z/w becomes depth;
    // with the default 640 x 480 viewport clip (0, 0) maps to (320, 240).
    auto toScreen = [this, color](const Clip& c) {
        const float rhw = 1.0f / c.w;
        ScreenVertex v;
        v.x = float(this->viewX) + (1.0f + c.x * rhw) * float(this->viewWidth) * 0.5f;
        v.y = float(this->viewY) + (1.0f - c.y * rhw) * float(this->viewHeight) * 0.5f;
        v.z = c.z * rhw;
        v.rhw = rhw;
        v.color = color;
        v.u = v.v = 0.0f;
        return v;
    };
    for (int i = 0; i + 1 < count; i++)
    {
        Clip a = Transform(points[i], transform);
        Clip b = Transform(points[i + 1], transform);
        // Both ends behind the near plane: nothing of the segment is visible.
        if (a.z < 0.0f && b.z < 0.0f)
        {
            continue;
        }
        if (a.z < 0.0f)
        {
            // t is where z reaches 0 from a to b. Example: a.z = -1, b.z = 3 gives t = 0.25 and a
            // cut z of -1 + 4 * 0.25 = 0.
            a = Lerp(a, b, a.z / (a.z - b.z));
        }
        else if (b.z < 0.0f)
        {
            b = Lerp(b, a, b.z / (b.z - a.z));
        }
        // The cut happens before this test, so only endpoints whose w is still too small after
        // cutting are lost.
        if (!(a.w > kMinW) || !(b.w > kMinW))
        {
            continue;
        }
        this->AddSegment(toScreen(a), toScreen(b));
    }
    return true;
}

bool LineBatch::End()
{
    if (!this->begun)
    {
        return false;
    }
    this->begun = false;
    return true;
}

void LineBatch::Reset()
{
    // Unlike End, this also drops the vertices and runs, and closes a batch left begun.
    this->begun = false;
    this->vertices.clear();
    this->runs.clear();
}
}
}
