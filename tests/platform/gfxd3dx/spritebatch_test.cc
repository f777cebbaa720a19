/*
 * Checks SpriteBatch, which turns sprite draws made between Begin and End into screen-space
 * vertices and runs. Each sprite becomes two triangles, and each run names a texture and a vertex
 * count. Positions are shifted half a pixel, and texture coordinates are the source rectangle
 * divided by the texture size. With SPRITE_SORT_TEXTURE the runs come out grouped by texture,
 * keeping the draw order within each texture. Draws outside the bracket are refused, and Reset
 * closes the bracket and clears the vertices.
 */
#include "platform/gfx/d3dx/spritebatch.h"

#include <gtest/gtest.h>

using namespace platform::d3dx;

namespace
{
SpriteTexture Texture(int id, int w, int h)
{
    SpriteTexture t;
    // The handle only identifies the texture: the tests compare it and never read through it.
    t.handle = reinterpret_cast<const void*>(uintptr_t(id));
    t.width = w;
    t.height = h;
    return t;
}
}

TEST(SpriteBatch, QuadsCoverTheirPixelsWithTexelCentredCorners)
{
    SpriteBatch batch;
    ASSERT_TRUE(batch.Begin(SPRITE_ALPHABLEND));
    const Rect source = {16, 8, 48, 24};  // 32 x 16 of a 64 x 32 texture
    Vec3 centre;
    centre.x = 16;
    centre.y = 8;
    Vec3 position;
    position.x = 100;
    position.y = 50;
    ASSERT_TRUE(batch.Draw(Texture(1, 64, 32), &source, &centre, &position, 0xff102030));
    ASSERT_TRUE(batch.End());
    const auto& v = batch.Vertices();
    ASSERT_EQ(v.size(), 6u);
    // two clockwise triangles: top-left, top-right, bottom-right / top-left, bottom-right, bottom-left
    EXPECT_FLOAT_EQ(v[0].x, 83.5f);
    EXPECT_FLOAT_EQ(v[0].y, 41.5f);
    EXPECT_FLOAT_EQ(v[1].x, 115.5f);
    EXPECT_FLOAT_EQ(v[2].y, 57.5f);
    EXPECT_FLOAT_EQ(v[5].x, 83.5f);
    EXPECT_FLOAT_EQ(v[5].y, 57.5f);
    // u and v divide the source rectangle by the texture size: 16 / 64 and 8 / 32 give 0.25, and
    // 48 / 64 and 24 / 32 give 0.75.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    EXPECT_EQ(v[3].color, 0xff102030u);
    EXPECT_FLOAT_EQ(v[0].rhw, 1.0f);
}

TEST(SpriteBatch, SortingGroupsTexturesKeepingTheirOrder)
{
    SpriteBatch batch;
    for (bool sort : {false, true})
    {
        ASSERT_TRUE(batch.Begin(sort ? uint32_t(SPRITE_SORT_TEXTURE) : 0u));
        const int order[] = {1, 2, 1, 3, 2};
        for (int i = 0; i < 5; i++)
        {
            ASSERT_TRUE(batch.DrawQuad(Texture(order[i], 8, 8), float(i), 0, float(i + 1), 1, 0, 0, 1, 1, 0));
        }
        ASSERT_TRUE(batch.End());
        std::vector<std::pair<uintptr_t, int>> runs;
        for (const SpriteRun& r : batch.Runs())
        {
            // Each sprite has six vertices, so vertexCount / 6 counts the sprites in a run.
            runs.push_back({uintptr_t(r.texture.handle), r.vertexCount / 6});
        }
        if (sort)
        {
            EXPECT_EQ(runs, (std::vector<std::pair<uintptr_t, int>>{{1, 2}, {2, 2}, {3, 1}}));
            // within texture 1: the first draw before the third
            EXPECT_FLOAT_EQ(batch.Vertices()[0].x, -0.5f);
            // Draw i starts at x = i less half a pixel, so the first draw starts at -0.5 and the
            // third at 1.5.
            EXPECT_FLOAT_EQ(batch.Vertices()[6].x, 1.5f);
        }
        else
        {
            // Unsorted, each of the five draws changes texture from the one before, so each gets a
            // run of its own.
            EXPECT_EQ(runs.size(), 5u);
        }
    }
}

TEST(SpriteBatch, RefusesDrawsOutsideItsBracket)
{
    SpriteBatch batch;
    EXPECT_FALSE(batch.DrawQuad(Texture(1, 8, 8), 0, 0, 1, 1, 0, 0, 1, 1, 0));
    EXPECT_FALSE(batch.End());
    ASSERT_TRUE(batch.Begin(0));
    EXPECT_FALSE(batch.Begin(0));
    EXPECT_FALSE(batch.Draw(Texture(1, 0, 0), nullptr, nullptr, nullptr, 0));  // no size, no coordinates
    // Reset closes the open bracket and drops the collected vertices.
    batch.Reset();
    EXPECT_FALSE(batch.InBegin());
    EXPECT_TRUE(batch.Vertices().empty());
}
