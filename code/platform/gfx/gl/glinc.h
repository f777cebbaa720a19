#ifndef PLATFORM_GFX_GL_GLINC_H
#define PLATFORM_GFX_GL_GLINC_H
//------------------------------------------------------------------------------
//  The OpenGL core declarations the GL device uses. The functions come from
//  libOpenGL (libglvnd), which dispatches to whichever context is current,
//  EGL's or SDL's.
//------------------------------------------------------------------------------
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#endif
