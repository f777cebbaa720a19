/*
 * Translates each device format into a GL internal format, client format and client type, plus a
 * swizzle and flags for compressed, depth and stencil storage. GetGLFormat fills a local GLFormat
 * through the Set and Swizzle helpers and copies it to `out` only for listed formats. An unlisted
 * format returns false and leaves `out` untouched. How the DXT formats are stored depends on
 * whether S3TC storage is available.
 */
#include "platform/gfx/gl/glformat.h"

namespace platform
{
namespace gfx
{
namespace
{
void Swizzle(GLFormat* f, GLint r, GLint g, GLint b, GLint a)
{
    f->swizzle[0] = r;
    f->swizzle[1] = g;
    f->swizzle[2] = b;
    f->swizzle[3] = a;
}

void Set(GLFormat* f, GLenum internalFormat, GLenum format, GLenum type)
{
    f->internalFormat = internalFormat;
    f->format = format;
    f->type = type;
}
}

bool GetGLFormat(Format f, bool s3tc, GLFormat* out)
{
    GLFormat g;
    switch (f)
    {
    case Format::A8R8G8B8:
        Set(&g, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
        break;
    case Format::X8R8G8B8:
        // A and X variants share the same storage. The X form differs only in its swizzle, which
        // makes sampling read alpha as 1 whatever the stored bits hold.
        Set(&g, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
        Swizzle(&g, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case Format::R5G6B5:
        Set(&g, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        break;
    case Format::A1R5G5B5:
        Set(&g, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        break;
    case Format::X1R5G5B5:
        Set(&g, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        Swizzle(&g, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case Format::A4R4G4B4:
        Set(&g, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        break;
    case Format::X4R4G4B4:
        Set(&g, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        Swizzle(&g, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case Format::A8:
        // A8 is stored as a single red channel and swizzled, so a stored 0.5 samples as (0, 0, 0,
        // 0.5).
        Set(&g, GL_R8, GL_RED, GL_UNSIGNED_BYTE);
        Swizzle(&g, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        break;
    case Format::G16R16:
        Set(&g, GL_RG16, GL_RG, GL_UNSIGNED_SHORT);
        // Two-channel formats read 1 for blue and alpha, and one-channel float formats below read
        // 1 for the three missing channels.
        Swizzle(&g, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case Format::R16F:
        Set(&g, GL_R16F, GL_RED, GL_HALF_FLOAT);
        Swizzle(&g, GL_RED, GL_ONE, GL_ONE, GL_ONE);
        break;
    case Format::G16R16F:
        Set(&g, GL_RG16F, GL_RG, GL_HALF_FLOAT);
        Swizzle(&g, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case Format::A16B16G16R16F:
        Set(&g, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
        break;
    case Format::R32F:
        Set(&g, GL_R32F, GL_RED, GL_FLOAT);
        Swizzle(&g, GL_RED, GL_ONE, GL_ONE, GL_ONE);
        break;
    case Format::G32R32F:
        Set(&g, GL_RG32F, GL_RG, GL_FLOAT);
        Swizzle(&g, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case Format::A32B32G32R32F:
        Set(&g, GL_RGBA32F, GL_RGBA, GL_FLOAT);
        break;
    case Format::DXT1:
    case Format::DXT2:
    case Format::DXT3:
    case Format::DXT4:
    case Format::DXT5:
        // With S3TC the data goes to GL compressed, and client format and type stay 0. Given the
        // enum order DXT1 to DXT5, DXT1 maps to DXT1, DXT2 and DXT3 to DXT3, and DXT4 and DXT5 to
        // DXT5.
        if (s3tc)
        {
            g.compressed = true;
            g.internalFormat = f == Format::DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                               : f <= Format::DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                   : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        }
        else
        {
            // decoded on the CPU into RGBA bytes
            Set(&g, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        }
        break;
    case Format::D16:
        Set(&g, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
        g.depth = true;
        break;
    case Format::D24X8:
        Set(&g, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        g.depth = true;
        break;
    case Format::D24S8:
    // D24X4S4 shares the packed 24-bit depth, 8-bit stencil storage of D24S8.
    case Format::D24X4S4:
        Set(&g, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
        g.depth = true;
        g.stencil = true;
        break;
    default:
        return false;
    }
    *out = g;
    return true;
}

bool IsGLRenderable(Format f)
{
    // Renderable here means a texture format that is not compressed, as judged by the
    // device-independent helpers.
    return IsTextureFormat(f) && !IsCompressed(f);
}
}
}
