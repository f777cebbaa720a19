//------------------------------------------------------------------------------
//  kydata/imagedata.cc
//------------------------------------------------------------------------------
#include "kydata/imagedata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace kydata
{
namespace
{
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

uint8_t Byte(float v)
{
    return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

ImageData::Color Mix(const ImageData::Color& a, const ImageData::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}

ImageData::ImageData(int width, int height) : width(width), height(height), pixels(size_t(width) * size_t(height))
{
}

void ImageData::Fill(const Color& c)
{
    std::fill(this->pixels.begin(), this->pixels.end(), c);
}

void ImageData::Gradient(const Color& top, const Color& bottom)
{
    for (int y = 0; y < this->height; y++)
    {
        const float t = (this->height > 1) ? float(y) / float(this->height - 1) : 0.0f;
        for (int x = 0; x < this->width; x++)
        {
            this->At(x, y) = Mix(top, bottom, t);
        }
    }
}

void ImageData::Noise(float amount, unsigned seed)
{
    uint32_t state = seed * 2654435761u + 1u;
    for (Color& c : this->pixels)
    {
        // xorshift: the same sequence on every machine
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float n = (float(state & 0xffff) / 65535.0f * 2.0f - 1.0f) * amount;
        c.r += n, c.g += n, c.b += n;
    }
}

void ImageData::Grid(int spacing, const Color& c)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            if (x % spacing == 0 || y % spacing == 0)
            {
                this->At(x, y) = c;
            }
        }
    }
}

void ImageData::Border(int border, const Color& c)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            if (x < border || y < border || x >= this->width - border || y >= this->height - border)
            {
                this->At(x, y) = c;
            }
        }
    }
}

void ImageData::Glow(const Color& c, float power)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            const float dx = (float(x) + 0.5f) / float(this->width) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(this->height) * 2.0f - 1.0f;
            const float t = std::pow(std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)), power);
            this->At(x, y) = {c.r * t, c.g * t, c.b * t, c.a * t};
        }
    }
}

void ImageData::Rect(int x, int y, int w, int h, const Color& c)
{
    for (int j = std::max(0, y); j < std::min(this->height, y + h); j++)
    {
        for (int i = std::max(0, x); i < std::min(this->width, x + w); i++)
        {
            this->At(i, j) = c;
        }
    }
}

void ImageData::Frame(int x, int y, int w, int h, const Color& c)
{
    this->Rect(x, y, w, 1, c);
    this->Rect(x, y + h - 1, w, 1, c);
    this->Rect(x, y, 1, h, c);
    this->Rect(x + w - 1, y, 1, h, c);
}

std::string ImageData::Png() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(this->pixels.size() * 4);
    for (const Color& c : this->pixels)
    {
        bytes.insert(bytes.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
    std::string png;
    stbi_write_png_to_func(Append, &png, this->width, this->height, 4, bytes.data(), this->width * 4);
    return png;
}
}
