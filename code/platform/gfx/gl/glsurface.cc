/*
 * Keeps the renderbuffer behind a GLSurface. A surface made off the window gets one at once, and
 * MoveOffWindow and MoveOntoWindow create or drop it as the device moves the surface between its
 * own storage and the window's framebuffer.
 */
#include "platform/gfx/gl/glsurface.h"

namespace platform
{
namespace gfx
{
GLSurface::GLSurface(Device* device, const SurfaceDesc& desc, GLenum internalFormat, bool countsForReset,
                     bool onWindow)
    : Surface(device, desc, false, countsForReset), internalFormat(internalFormat)
{
    if (!onWindow)
    {
        this->MoveOffWindow();
    }
}

void GLSurface::MoveOffWindow()
{
    if (this->renderbuffer)
    {
        return;
    }
    // A new renderbuffer's stencil contents are undefined, so any earlier known value is
    // forgotten.
    this->knownStencil = -1;
    glGenRenderbuffers(1, &this->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, this->renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, this->internalFormat, GLsizei(this->Width()), GLsizei(this->Height()));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GLSurface::MoveOntoWindow()
{
    if (this->renderbuffer)
    {
        glDeleteRenderbuffers(1, &this->renderbuffer);
        this->renderbuffer = 0;
    }
}

GLSurface::~GLSurface()
{
    if (this->renderbuffer)
    {
        glDeleteRenderbuffers(1, &this->renderbuffer);
    }
}
}
}
