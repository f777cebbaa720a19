#include "platform/gfx/picturefit.h"

#include <cstdint>

namespace platform
{
namespace gfx
{
namespace
{
int AtLeastOne(int v)
{
    return v > 0 ? v : 1;
}

/// The picture pixel whose span holds the centre of window pixel `w`, on an
/// axis where the picture's `picture` pixels cover `size` window pixels from
/// `origin`; clamped to the picture.
int ToPictureAxis(int w, int origin, int size, int picture)
{
    // (w + 0.5 - origin) * picture / size, in integers
    const int64_t n = (int64_t(w - origin) * 2 + 1) * picture;
    if (n < 0)
    {
        return 0;
    }
    const int64_t v = n / (int64_t(size) * 2);
    return v >= picture ? picture - 1 : int(v);
}
}

PictureFit::PictureFit(int windowW, int windowH, int pictureW, int pictureH) :
    windowWidth(AtLeastOne(windowW)),
    windowHeight(AtLeastOne(windowH)),
    pictureWidth(AtLeastOne(pictureW)),
    pictureHeight(AtLeastOne(pictureH))
{
    const int64_t ww = this->windowWidth;
    const int64_t wh = this->windowHeight;
    const int64_t pw = this->pictureWidth;
    const int64_t ph = this->pictureHeight;
    if (ww * ph <= wh * pw)
    {
        // the window is narrower than the picture: bars above and below
        this->width = int(ww);
        this->height = int(AtLeastOne(int((ww * ph * 2 + pw) / (pw * 2))));
    }
    else
    {
        this->height = int(wh);
        this->width = int(AtLeastOne(int((wh * pw * 2 + ph) / (ph * 2))));
    }
    this->x = (this->windowWidth - this->width) / 2;
    this->y = (this->windowHeight - this->height) / 2;
}

bool PictureFit::IsOneToOne() const
{
    return this->windowWidth == this->pictureWidth && this->windowHeight == this->pictureHeight;
}

void PictureFit::ToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const
{
    *pictureX = ToPictureAxis(windowX, this->x, this->width, this->pictureWidth);
    *pictureY = ToPictureAxis(windowY, this->y, this->height, this->pictureHeight);
}
}
}
