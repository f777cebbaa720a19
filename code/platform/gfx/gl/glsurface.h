#ifndef PLATFORM_GFX_GL_GLSURFACE_H
#define PLATFORM_GFX_GL_GLSURFACE_H
//------------------------------------------------------------------------------
//  A standalone render target or depth-stencil surface of the GL device: a
//  GL renderbuffer (the back buffer is one).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/glinc.h"
#include "platform/gfx/surface.h"

namespace platform
{
namespace gfx
{
class GLSurface : public Surface
{
public:
    GLSurface(Device* device, const SurfaceDesc& desc, GLenum internalFormat, bool countsForReset);
    ~GLSurface() override;
    GLuint Renderbuffer() const { return this->renderbuffer; }

private:
    GLuint renderbuffer = 0;
};
}
}
#endif
