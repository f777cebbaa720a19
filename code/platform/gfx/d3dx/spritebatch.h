#ifndef PLATFORM_GFX_D3DX_SPRITEBATCH_H
#define PLATFORM_GFX_D3DX_SPRITEBATCH_H
//------------------------------------------------------------------------------
//  Sprites as batched textured quads, shaped like the D3DX sprite: Begin
//  with flags, any number of Draw calls, End. End leaves the frame's
//  vertices and the runs that share a texture for the device to draw; they
//  stay until the next Begin.
//
//  Quads come out as two triangles each (six vertices, clockwise on
//  screen) in Direct3D 9 screen space. A sprite's corners sit half a pixel
//  up and left of the pixel grid, so every texel covers exactly one pixel
//  once the device maps pixel centres. With SORT_TEXTURE the runs are
//  grouped by texture, keeping the order of the draws within a texture.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace d3dx
{
enum SpriteFlags : uint32_t
{
    SPRITE_DONOTSAVESTATE = 0x1,
    SPRITE_DONOTMODIFY_RENDERSTATE = 0x2,
    SPRITE_ALPHABLEND = 0x10,
    SPRITE_SORT_TEXTURE = 0x20,
};

/// What a sprite's texture is: a device texture or a page of a font's glyph
/// atlas (an A8 image the device uploads itself).
enum class SpriteTextureKind
{
    Device,
    GlyphPage,
};

struct SpriteTexture
{
    const void* handle = nullptr;
    SpriteTextureKind kind = SpriteTextureKind::Device;
    int width = 0;   ///< in texels, for the texture coordinates
    int height = 0;
};

/// Consecutive vertices drawn with one texture.
struct SpriteRun
{
    SpriteTexture texture;
    int firstVertex;
    int vertexCount;
};

class SpriteBatch
{
public:
    /// False while already begun.
    bool Begin(uint32_t flags);
    bool InBegin() const { return this->begun; }
    uint32_t Flags() const { return this->flags; }

    /// Draws the source rectangle of the texture (the whole texture when
    /// null) with its `center` point at `position` (both may be null: 0).
    bool Draw(const SpriteTexture& texture, const Rect* source, const Vec3* center, const Vec3* position, Color color);
    /// Draws a quad with explicit pixel corners and texture coordinates
    /// (the glyph path of the fonts).
    bool DrawQuad(const SpriteTexture& texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, Color color);

    /// Ends the batch: sorts when asked and publishes vertices and runs.
    bool End();

    const std::vector<ScreenVertex>& Vertices() const { return this->vertices; }
    const std::vector<SpriteRun>& Runs() const { return this->runs; }

    /// Drops everything (device loss).
    void Reset();

private:
    struct Quad
    {
        SpriteTexture texture;
        ScreenVertex corners[4];
    };

    bool begun = false;
    uint32_t flags = 0;
    std::vector<Quad> quads;
    std::vector<ScreenVertex> vertices;
    std::vector<SpriteRun> runs;
};
}
}
#endif
