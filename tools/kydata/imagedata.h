#ifndef KYDATA_IMAGEDATA_H
#define KYDATA_IMAGEDATA_H
//------------------------------------------------------------------------------
//  ImageData: an RGBA picture painted by layers (fill, vertical gradient,
//  noise, grid lines, border, radial glow, rectangles and their outlines)
//  and written as PNG. Colours are
//  0..1 per channel; the noise is a fixed pseudo-random sequence, so the
//  same layers give the same bytes.
//------------------------------------------------------------------------------
#include <string>
#include <vector>

namespace kydata
{
class ImageData
{
public:
    struct Color
    {
        float r = 1, g = 1, b = 1, a = 1;
    };

    ImageData(int width, int height);

    void Fill(const Color& c);
    void Gradient(const Color& top, const Color& bottom);
    /// adds +-amount of grey noise to every pixel
    void Noise(float amount, unsigned seed);
    /// lines of colour c every `spacing` pixels, both ways
    void Grid(int spacing, const Color& c);
    void Border(int width, const Color& c);
    /// colour c fading out from the centre to the edge (radius 1)
    void Glow(const Color& c, float power);
    /// a filled rectangle, and its one-pixel outline
    void Rect(int x, int y, int w, int h, const Color& c);
    void Frame(int x, int y, int w, int h, const Color& c);

    int Width() const { return this->width; }
    int Height() const { return this->height; }
    std::string Png() const;

private:
    Color& At(int x, int y) { return this->pixels[size_t(y) * size_t(this->width) + size_t(x)]; }

    int width;
    int height;
    std::vector<Color> pixels;
};
}
#endif
