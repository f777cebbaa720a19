//------------------------------------------------------------------------------
//  Sprite batches.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/spritebatch.h"

#include <algorithm>

namespace platform
{
namespace d3dx
{
namespace
{
// Runs split when either the handle or the kind differs; width and height are not compared.
bool SameTexture(const SpriteTexture& a, const SpriteTexture& b)
{
    return a.handle == b.handle && a.kind == b.kind;
}
}

// Fails without touching anything while a batch is open. Otherwise it drops the last End's
// vertices and runs, which stay readable until this point.
bool SpriteBatch::Begin(uint32_t newFlags)
{
    if (this->begun)
    {
        return false;
    }
    this->begun = true;
    this->flags = newFlags;
    this->quads.clear();
    this->vertices.clear();
    this->runs.clear();
    return true;
}

bool SpriteBatch::Draw(const SpriteTexture& texture, const Rect* source, const Vec3* center, const Vec3* position,
                       Color color)
{
    // An empty texture is refused because its size divides the texture coordinates below.
    if (texture.width <= 0 || texture.height <= 0)
    {
        return false;
    }
    const Rect whole = {0, 0, texture.width, texture.height};
    const Rect& src = source ? *source : whole;
    const float cx = center ? center->x : 0.0f;
    const float cy = center ? center->y : 0.0f;
    const float px = position ? position->x : 0.0f;
    const float py = position ? position->y : 0.0f;
    // The top-left corner is position minus center. Example: position (100, 50), center (16, 16)
    // and a 32 x 32 source give x from 84 to 116 and y from 34 to 66.
    const float x0 = px - cx;
    const float y0 = py - cy;
    // Texture coordinates are the source rectangle over the texture size: a left edge of 32 in a
    // 128-texel width gives u0 = 0.25. Draw relies on DrawQuad's check that a batch is open.
    return this->DrawQuad(texture, x0, y0, x0 + float(src.Width()), y0 + float(src.Height()),
                          float(src.left) / float(texture.width), float(src.top) / float(texture.height),
                          float(src.right) / float(texture.width), float(src.bottom) / float(texture.height), color);
}

bool SpriteBatch::DrawQuad(const SpriteTexture& texture, float x0, float y0, float x1, float y1, float u0, float v0,
                           float u1, float v1, Color color)
{
    // Quads drawn outside Begin and End are refused.
    if (!this->begun)
    {
        return false;
    }
    // pixel corners to Direct3D 9's pixel centres
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    Quad q;
    q.texture = texture;
    // The corners go top-left, top-right, bottom-right, bottom-left, and End's index pattern
    // relies on this order.
    q.corners[0] = {x0, y0, 0.0f, 1.0f, color, u0, v0};
    q.corners[1] = {x1, y0, 0.0f, 1.0f, color, u1, v0};
    q.corners[2] = {x1, y1, 0.0f, 1.0f, color, u1, v1};
    q.corners[3] = {x0, y1, 0.0f, 1.0f, color, u0, v1};
    this->quads.push_back(q);
    return true;
}

bool SpriteBatch::End()
{
    if (!this->begun)
    {
        return false;
    }
    this->begun = false;
    if (this->flags & SPRITE_SORT_TEXTURE)
    {
        // first appearance of a texture decides its group's place
        std::vector<const void*> order;
        // Each distinct handle appears once, in the order of its first draw; lookups are linear
        // searches.
        for (const Quad& q : this->quads)
        {
            if (std::find(order.begin(), order.end(), q.texture.handle) == order.end())
            {
                order.push_back(q.texture.handle);
            }
        }
        // stable_sort keeps the draw order among quads with the same handle. The kind is not part
        // of the key, so one handle with two kinds lands in one group but is still split into
        // separate runs below.
        std::stable_sort(this->quads.begin(), this->quads.end(), [&order](const Quad& a, const Quad& b) {
            return std::find(order.begin(), order.end(), a.texture.handle) <
                   std::find(order.begin(), order.end(), b.texture.handle);
        });
    }
    this->vertices.reserve(this->quads.size() * 6);
    for (const Quad& q : this->quads)
    {
        // A new run starts whenever the texture differs from the previous run's, so without
        // sorting, alternating textures make one run per quad.
        if (this->runs.empty() || !SameTexture(this->runs.back().texture, q.texture))
        {
            this->runs.push_back({q.texture, int(this->vertices.size()), 0});
        }
        // Two triangles share the diagonal 0-2; with y pointing down on screen, both are
        // clockwise.
        static const int kCorners[6] = {0, 1, 2, 0, 2, 3};
        for (int c : kCorners)
        {
            this->vertices.push_back(q.corners[c]);
        }
        this->runs.back().vertexCount += 6;
    }
    // Only the quads are dropped; vertices and runs are End's result.
    this->quads.clear();
    return true;
}

// Unlike Begin, this also closes an open batch.
void SpriteBatch::Reset()
{
    this->begun = false;
    this->quads.clear();
    this->vertices.clear();
    this->runs.clear();
}
}
}
