#ifndef PLATFORM_GFX_PICTUREFIT_H
#define PLATFORM_GFX_PICTUREFIT_H
//------------------------------------------------------------------------------
//  Where a back buffer's picture is shown in a window of another size: scaled
//  to fit, keeping its shape, centred, with black bars on the sides left
//  over. The device presents into this rectangle, and the window turns
//  pointer positions back into back-buffer pixels with it, so that both
//  agree on where the picture is.
//------------------------------------------------------------------------------
namespace platform
{
namespace gfx
{
class PictureFit
{
public:
    /// The fit of a picture of pictureWidth x pictureHeight into a window of
    /// windowWidth x windowHeight (sizes below 1 count as 1).
    PictureFit(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

    /// the picture's rectangle in window pixels
    int X() const { return this->x; }
    int Y() const { return this->y; }
    int Width() const { return this->width; }
    int Height() const { return this->height; }
    /// the picture fills the window at its own size: nothing is scaled
    bool IsOneToOne() const;

    /// The picture pixel under a window pixel; a pixel over a bar goes to the
    /// nearest edge of the picture.
    void ToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const;

private:
    int windowWidth;
    int windowHeight;
    int pictureWidth;
    int pictureHeight;
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};
}
}
#endif
