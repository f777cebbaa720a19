#ifndef PLATFORM_GFX_D3DX_FONTDESC_H
#define PLATFORM_GFX_D3DX_FONTDESC_H
//------------------------------------------------------------------------------
//  What a font is asked for, as the D3DX font creation takes it.
//------------------------------------------------------------------------------
#include <string>

namespace platform
{
namespace d3dx
{
/// Weights on the 100..900 scale (0 means normal).
enum FontWeight
{
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_BOLD = 700,
    FW_EXTRABOLD = 800,
};

/// Output qualities; only the non-antialiased one changes anything here.
enum FontQuality
{
    DEFAULT_QUALITY = 0,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
};

struct FontDesc
{
    /// Above 0: the cell height in pixels (ascent plus descent, the line
    /// height); below 0: the character (em) height; 0: a default of 16.
    int height = 0;
    /// Ignored: characters keep the face's proportions.
    int width = 0;
    int weight = FW_NORMAL;
    int mipLevels = 1;
    bool italic = false;
    int charSet = 1;
    int outputPrecision = 0;
    int quality = DEFAULT_QUALITY;
    int pitchAndFamily = 0;
    std::string faceName = "Arial";
};
}
}
#endif
