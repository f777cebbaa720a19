#include "platform/gfx/gl/glsurface.h"

namespace platform
{
namespace gfx
{
GLSurface::GLSurface(Device* device, const SurfaceDesc& desc, GLenum internalFormat, bool countsForReset)
    : Surface(device, desc, false, countsForReset)
{
    glGenRenderbuffers(1, &this->renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, this->renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, GLsizei(desc.width), GLsizei(desc.height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

GLSurface::~GLSurface()
{
    glDeleteRenderbuffers(1, &this->renderbuffer);
}
}
}
