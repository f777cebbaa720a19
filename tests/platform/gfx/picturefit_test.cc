#include "platform/gfx/picturefit.h"

#include <gtest/gtest.h>

using namespace platform::gfx;

TEST(PictureFit, ThePictureKeepsItsShapeCentredInAWindowOfAnyShape)
{
    struct Case
    {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        int x, y, width, height;
        bool oneToOne;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, 0, 0, 1024, 768, true},
        // wider than 4:3: bars left and right
        {1920, 1080, 1024, 768, 240, 0, 1440, 1080, false},
        // narrower: bars above and below
        {1280, 1024, 1024, 768, 0, 32, 1280, 960, false},
        // smaller, of the same shape: scaled down, no bars
        {800, 600, 1024, 768, 0, 0, 800, 600, false},
        // an odd leftover is split with the extra pixel after the picture
        {1025, 768, 1024, 768, 0, 0, 1024, 768, false},
        // sizes below one count as one
        {0, -3, 640, 480, 0, 0, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        const PictureFit fit(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        EXPECT_EQ(c.x, fit.X());
        EXPECT_EQ(c.y, fit.Y());
        EXPECT_EQ(c.width, fit.Width());
        EXPECT_EQ(c.height, fit.Height());
        EXPECT_EQ(c.oneToOne, fit.IsOneToOne());
    }
}

TEST(PictureFit, AWindowPixelGoesToThePicturePixelUnderItAndABarToTheNearestEdge)
{
    struct Case
    {
        int windowX, windowY, pictureX, pictureY;
    };
    // 1024 x 768 on 1920 x 1080: the picture is 1440 x 1080 at 240, 0
    const Case wide[] = {
        {240, 0, 0, 0},        {1679, 1079, 1023, 767}, {960, 540, 512, 384},
        {0, 500, 0, 355},      {239, 500, 0, 355},      {1919, 0, 1023, 0},
        {241, 1, 1, 1},        {243, 3, 2, 2},          {-50, -50, 0, 0},
    };
    const PictureFit fit(1920, 1080, 1024, 768);
    for (const Case& c : wide)
    {
        int x = -1;
        int y = -1;
        fit.ToPicture(c.windowX, c.windowY, &x, &y);
        EXPECT_EQ(c.pictureX, x) << c.windowX << ", " << c.windowY;
        EXPECT_EQ(c.pictureY, y) << c.windowX << ", " << c.windowY;
    }

    // at the picture's own size every pixel is itself
    const PictureFit same(1024, 768, 1024, 768);
    for (int p : {0, 1, 383, 767})
    {
        int x = -1;
        int y = -1;
        same.ToPicture(p, p, &x, &y);
        EXPECT_EQ(p, x);
        EXPECT_EQ(p, y);
    }
}
