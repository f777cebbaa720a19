#ifndef PLATFORM_GFX_GL_GLFORMAT_H
#define PLATFORM_GFX_GL_GLFORMAT_H
//------------------------------------------------------------------------------
//  How each format lives in GL: internal format, the client format and type
//  that read its Direct3D memory layout unchanged, and the swizzle that
//  gives missing channels Direct3D's values (X formats read alpha 1, A8
//  reads (0, 0, 0, a), one- and two-channel float formats read 1 for the
//  missing channels).
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"
#include "platform/gfx/gl/glinc.h"

namespace platform
{
namespace gfx
{
struct GLFormat
{
    GLenum internalFormat = 0;
    GLenum format = 0;        ///< client format (0 for compressed)
    GLenum type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
};

/// False when GL cannot hold the format. With `s3tc` false, DXT formats map
/// to RGBA8 filled from CPU-decoded pixels (format GL_BGRA).
bool GetGLFormat(Format f, bool s3tc, GLFormat* out);
/// Whether the format can be a colour render target.
bool IsGLRenderable(Format f);
}
}
#endif
