#ifndef PLATFORM_GFX_D3DX_PIXELCONVERT_H
#define PLATFORM_GFX_D3DX_PIXELCONVERT_H
//------------------------------------------------------------------------------
//  Conversion between pixel formats.
//
//  Every format decodes to float RGBA: normalised integers to 0..1, floats
//  as they are; channels a format lacks read as Direct3D samples them (1
//  for a missing alpha or blue, 0 for the colour of A8). Encoding clamps
//  normalised channels to 0..1 and rounds; X channels are written as all
//  ones; L8 and L16 take the luminance of the colour. 8-bit sources and
//  targets go through RGBA bytes without a float step.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstdint>
#include <string>

namespace platform
{
namespace d3dx
{
class Image;

struct Rgba
{
    float r, g, b, a;
};

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);

/// Uncompressed pixels into float RGBA; false for a compressed or unknown format.
bool DecodePixels(Format format, const uint8_t* src, int count, Rgba* dst);
/// Float RGBA into uncompressed pixels; false for a compressed or unknown format.
bool EncodePixels(Format format, const Rgba* src, int count, uint8_t* dst);

/// One surface (any known format, DXT included) into width x height RGBA
/// bytes, and back. False for an unknown format.
bool SurfaceToRgba8(Format format, const uint8_t* src, int width, int height, uint8_t* rgba);
bool Rgba8ToSurface(Format format, const uint8_t* rgba, int width, int height, uint8_t* dst);
/// The same through float RGBA, for formats with more than 8 bits.
bool SurfaceToFloat(Format format, const uint8_t* src, int width, int height, Rgba* dst);
bool FloatToSurface(Format format, const Rgba* src, int width, int height, uint8_t* dst);

/// True when 8 bits per channel hold the format without loss, so the RGBA
/// byte path suits it.
bool FitsRgba8(Format format);

/// Every face, level and slice of src into a new image of the target
/// format (same type, size and levels). False with a reason for an unknown
/// target format.
bool ConvertImage(const Image& src, Format format, Image* dst, std::string* error);
}
}
#endif
