/*
 * Checks LineBatch, which collects the strips drawn between Begin and End into one flat vertex
 * array and a list of runs, each naming its primitive. At width 1, screen strips become line-list
 * segments, with every inner point repeated. Wider lines become two triangles per segment.
 * DrawTransform takes points through a matrix onto the viewport, cuts a segment where z crosses 0
 * and drops one that lies wholly behind. The batch refuses calls made outside its Begin/End
 * bracket, and it refuses empty strips.
 */
#include "platform/gfx/d3dx/linebatch.h"

#include <gtest/gtest.h>

using namespace platform::d3dx;

namespace
{
Vec2 P2(float x, float y)
{
    Vec2 v;
    v.x = x;
    v.y = y;
    return v;
}

Vec3 P3(float x, float y, float z)
{
    Vec3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}
}

TEST(LineBatch, ScreenStripsBecomeSegmentsOrWideQuads)
{
    LineBatch lines;
    // Begin must succeed before any Draw; the same batch is reused further down with a second
    // Begin after this bracket's End.
    ASSERT_TRUE(lines.Begin());
    const Vec2 diagonal[] = {P2(0, 0), P2(640, 480)};
    ASSERT_TRUE(lines.Draw(diagonal, 2, 0xffff0000));
    const Vec2 strip[] = {P2(10, 10), P2(20, 10), P2(20, 30)};
    ASSERT_TRUE(lines.Draw(strip, 3, 0xff00ff00));
    ASSERT_TRUE(lines.Draw(strip, 1, 0));  // one point draws nothing
    ASSERT_TRUE(lines.End());
    // All three strips are width 1 and share one line-list run: 2 vertices for the diagonal plus 2
    // for each of the strip's two segments, 2 + 4 = 6.
    ASSERT_EQ(lines.Runs().size(), 1u);
    EXPECT_EQ(lines.Runs()[0].primitive, LinePrimitive::LineList);
    const auto& v = lines.Vertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[1].x, 640.0f);
    EXPECT_FLOAT_EQ(v[1].y, 480.0f);
    EXPECT_EQ(v[0].color, 0xffff0000u);
    EXPECT_FLOAT_EQ(v[3].x, 20.0f);  // the strip's middle point ends one segment and starts the next
    EXPECT_FLOAT_EQ(v[4].x, 20.0f);

    lines.SetWidth(4);
    ASSERT_TRUE(lines.Begin());
    const Vec2 across[] = {P2(10, 10), P2(30, 10)};
    ASSERT_TRUE(lines.Draw(across, 2, 0));
    ASSERT_TRUE(lines.End());
    // The new Begin starts from an empty batch, so only the one wide segment is left: two
    // triangles, six vertices.
    ASSERT_EQ(lines.Vertices().size(), 6u);
    EXPECT_EQ(lines.Runs()[0].primitive, LinePrimitive::TriangleList);
    float top = 1e9f, bottom = -1e9f;
    for (const ScreenVertex& c : lines.Vertices())
    {
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // Half the width of 4 on each side of y = 10 gives the 8 and 12 that the corners must reach.
    EXPECT_FLOAT_EQ(top, 8.0f);
    EXPECT_FLOAT_EQ(bottom, 12.0f);
    for (int t = 0; t < 2; t++)
    {
        const ScreenVertex* c = &lines.Vertices()[size_t(t) * 3];
        // With y growing downwards on screen, a positive cross product of the two edges means the
        // three corners run clockwise as seen.
        const float cross = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
        EXPECT_GT(cross, 0.0f) << "clockwise on screen";
    }
}

TEST(LineBatch, TransformedStripsMapOntoTheViewportAndStopAtTheNearPlane)
{
    LineBatch lines;
    // Maps x from -1..1 onto 0..640 and y from 1..-1 onto 0..480, so (-1, 1) lands at (0, 0) and
    // (0, 0) at (320, 240).
    lines.SetViewport(0, 0, 640, 480);
    // A default Matrix acts as the identity here, as the first strip's expected positions show.
    Matrix identity;
    ASSERT_TRUE(lines.Begin());
    const Vec3 corner[] = {P3(-1, 1, 0.25f), P3(0, 0, 0.5f)};
    ASSERT_TRUE(lines.DrawTransform(corner, 2, identity, 0));
    // from behind the eye (z < 0) to in front: cut where z is 0
    const Vec3 through[] = {P3(-1, 0, -1), P3(1, 0, 1)};
    ASSERT_TRUE(lines.DrawTransform(through, 2, identity, 0));
    // wholly behind: nothing
    const Vec3 behind[] = {P3(0, 0, -1), P3(1, 1, -2)};
    ASSERT_TRUE(lines.DrawTransform(behind, 2, identity, 0));
    ASSERT_TRUE(lines.End());
    const auto& v = lines.Vertices();
    // Two vertices come from the corner strip and two from the cut strip; the strip wholly behind
    // adds none.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].z, 0.25f);
    EXPECT_FLOAT_EQ(v[1].x, 320.0f);
    EXPECT_FLOAT_EQ(v[1].y, 240.0f);
    EXPECT_FLOAT_EQ(v[2].x, 320.0f);  // x = 0 where z = 0
    EXPECT_FLOAT_EQ(v[2].z, 0.0f);
    EXPECT_FLOAT_EQ(v[3].x, 640.0f);

    // a perspective divide: w = z
    Matrix perspective;
    // With row vectors, m[2][3] = 1 and m[3][3] = 0 make w equal z, so (2, 0, 2) has x / w = 1,
    // which is the right edge at 640.
    perspective.m[2][3] = 1.0f;
    perspective.m[3][3] = 0.0f;
    ASSERT_TRUE(lines.Begin());
    const Vec3 far[] = {P3(2, 0, 2), P3(4, 0, 4)};
    ASSERT_TRUE(lines.DrawTransform(far, 2, perspective, 0));
    ASSERT_TRUE(lines.End());
    ASSERT_EQ(lines.Vertices().size(), 2u);
    EXPECT_FLOAT_EQ(lines.Vertices()[0].x, 640.0f);
    // rhw is 1 / w: 1 / 2 for the first point and 1 / 4 for the second.
    EXPECT_FLOAT_EQ(lines.Vertices()[0].rhw, 0.5f);
    EXPECT_FLOAT_EQ(lines.Vertices()[1].rhw, 0.25f);
}

TEST(LineBatch, RefusesDrawsOutsideItsBracketAndEmptyStrips)
{
    LineBatch lines;
    const Vec2 points[] = {P2(0, 0), P2(1, 1)};
    EXPECT_FALSE(lines.Draw(points, 2, 0));
    EXPECT_FALSE(lines.End());
    ASSERT_TRUE(lines.Begin());
    // The bracket opened above stays open, so this Begin fails and the Draws below fail on their
    // own arguments alone.
    EXPECT_FALSE(lines.Begin());
    EXPECT_FALSE(lines.Draw(points, 0, 0));
    EXPECT_FALSE(lines.Draw(nullptr, 2, 0));
    lines.SetWidth(0.25f);
    // After a width of 0.25 the width reads 1.0, so widths under one do not take effect as given.
    EXPECT_FLOAT_EQ(lines.GetWidth(), 1.0f);
}
