#ifndef PLATFORM_GFX_GL_GLSURFACE_H
#define PLATFORM_GFX_GL_GLSURFACE_H
//------------------------------------------------------------------------------
//  A standalone render target or depth-stencil surface of the GL device: a
//  GL renderbuffer. The back buffer and the automatic depth-stencil surface
//  may instead be the window's own framebuffer (no renderbuffer) until the
//  device moves them off it.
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
    GLSurface(Device* device, const SurfaceDesc& desc, GLenum internalFormat, bool countsForReset,
              bool onWindow = false);
    ~GLSurface() override;
    GLuint Renderbuffer() const { return this->renderbuffer; }
    /// part of the window's framebuffer: it has no renderbuffer
    bool OnWindow() const { return this->renderbuffer == 0; }
    /// gives a surface on the window a renderbuffer of its own
    void MoveOffWindow();
    /// drops the renderbuffer: the surface is the window's framebuffer
    void MoveOntoWindow();
    /// the value every stencil sample of the renderbuffer holds, -1 when
    /// unknown (never cleared, or drawn or copied into since)
    int KnownStencil() const { return this->knownStencil; }
    void SetKnownStencil(int value) { this->knownStencil = value; }

private:
    GLenum internalFormat;
    GLuint renderbuffer = 0;
    int knownStencil = -1;
};
}
}
#endif
