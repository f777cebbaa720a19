#ifndef KYDATA_IMAGEDATA_H
#define KYDATA_IMAGEDATA_H
//------------------------------------------------------------------------------
//  ImageData: an RGBA picture painted by layers (fill, gradients, noise,
//  grid lines, border, radial glow, rectangles and their outlines, fractal
//  noise through a colour ramp, stars, hull panels, lit windows, words,
//  discs and rings, hazard stripes) and written as PNG. Colours are 0..1
//  per channel; every random choice follows a fixed pseudo-random sequence
//  of its seed, so the same layers give the same bytes. The fractal noise
//  and the panels repeat seamlessly across the picture's edges.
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

    /// a point of a colour ramp: the colour at the value v (0..1)
    struct Stop
    {
        float v = 0;
        Color c;
    };

    /// how a layer's colour meets the picture: replaces it, lies over it
    /// (by the colour's alpha), adds to it, multiplies it, or sets only its
    /// alpha
    enum Mode
    {
        Replace,
        Over,
        Add,
        Multiply,
        Alpha,
    };

    /// fractal noise: `scale` lattice cells across the picture (times the
    /// stretch per axis), doubled per octave; warped by a second noise;
    /// ridged (1 - |n|) or turned into `bands` horizontal bands; its value
    /// (0..1) picks the colour from the ramp
    struct Fbm
    {
        unsigned seed = 1;
        int scale = 4;
        int octaves = 4;
        int stretchX = 1;
        int stretchY = 1;
        float warp = 0;
        bool ridge = false;
        float bands = 0;
        Mode mode = Replace;
        std::vector<Stop> ramp;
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
    /// a gradient from the left colour to the right one
    void HorizontalGradient(const Color& left, const Color& right);
    void FractalNoise(const Fbm& fbm);
    /// points of light added to the picture, most of them faint
    void Stars(unsigned seed, int count, const Color& c);
    /// the picture cut into rectangular plates between minSize and maxSize
    /// pixels, each a little lighter or darker (by up to `amount`), with a
    /// seam of colour c along their upper and left edges
    void Panels(unsigned seed, int minSize, int maxSize, float amount, const Color& c);
    /// runs of w x h windows of colour c (its alpha is the pixels' alpha:
    /// 0 marks them as glowing for the hull shader)
    void Lights(unsigned seed, int count, int w, int h, const Color& c);
    /// words of the pixel font, `scale` pixels a cell, '|' starts a line;
    /// x is the left edge, or the middle when centred
    void Text(int x, int y, int scale, const Color& c, const std::string& text, bool centred);
    /// the ring between the radii (inner 0: a disc) around (cx, cy), its
    /// edges smoothed
    void Disc(float cx, float cy, float inner, float outer, const Color& c);
    /// diagonal stripes of colour c, `width` pixels wide, in a rectangle
    void Stripes(int x, int y, int w, int h, int width, const Color& c);

    const Color& Pixel(int x, int y) const { return this->pixels[size_t(y) * size_t(this->width) + size_t(x)]; }
    int Width() const { return this->width; }
    int Height() const { return this->height; }
    std::string Png() const;

private:
    Color& At(int x, int y) { return this->pixels[size_t(y) * size_t(this->width) + size_t(x)]; }
    /// the colour c laid over the pixel by `cover` (0..1) times its alpha
    void Blend(int x, int y, const Color& c, float cover);
    void Apply(Color& p, const Color& c, Mode mode) const;
    /// the fractal noise's value (0..1) at a point of the picture (0..1)
    float FbmValue(const Fbm& fbm, float u, float v) const;

    int width;
    int height;
    std::vector<Color> pixels;
};
}
#endif
