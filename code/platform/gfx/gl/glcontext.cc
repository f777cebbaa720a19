#include "platform/gfx/gl/glcontext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <malloc.h>

namespace platform
{
namespace gfx
{
namespace
{
// The software rasteriser takes several megabytes of scene and vertex
// memory in blocks of 64 to 100 KB every frame and frees them at its end.
// By default the freed top of the heap goes back to the kernel whenever it
// passes 2 MB and comes back page fault by page fault in the next frame:
// whether that happens depends only on where the blocks lie (it did on a
// window, not headless), and it cost the main thread 20 ms a frame. The
// heap keeps what a frame frees; blocks below 4 MB come from it.
void KeepFrameMemory()
{
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

// Every headless context shares the one surfaceless display; it is
// terminated when the last of them goes.
int headlessContexts = 0;

bool CreateHeadless(EGLDisplay* displayOut, EGLContext* contextOut, std::string* error)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
    {
        *error = "EGL has no platform displays";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        *error = "no surfaceless EGL display";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        if (headlessContexts == 0)
        {
            eglTerminate(display);
        }
        *error = "EGL offers no desktop OpenGL";
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        if (headlessContexts == 0)
        {
            eglTerminate(display);
        }
        *error = "no OpenGL 3.3 core context from EGL";
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        eglDestroyContext(display, context);
        if (headlessContexts == 0)
        {
            eglTerminate(display);
        }
        *error = "the EGL context cannot be made current";
        return false;
    }
    *displayOut = display;
    *contextOut = context;
    ++headlessContexts;
    return true;
}
}

std::unique_ptr<GLContext> GLContext::Create(void* window, std::string* error)
{
    std::string ignored;
    if (!error)
    {
        error = &ignored;
    }
    KeepFrameMemory();
    std::unique_ptr<GLContext> c(new GLContext());
    if (window)
    {
        SDL_Window* w = static_cast<SDL_Window*>(window);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GLContext context = SDL_GL_CreateContext(w);
        if (!context)
        {
            *error = std::string("no OpenGL 3.3 core context on the window: ") + SDL_GetError();
            return nullptr;
        }
        c->window = window;
        c->sdlContext = context;
        return c;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    if (!CreateHeadless(&display, &context, error))
    {
        return nullptr;
    }
    c->eglDisplay = display;
    c->eglContext = context;
    return c;
}

GLContext::~GLContext()
{
    if (this->sdlContext)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(this->sdlContext));
    }
    if (this->eglContext)
    {
        eglMakeCurrent(static_cast<EGLDisplay>(this->eglDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(this->eglDisplay), static_cast<EGLContext>(this->eglContext));
        if (--headlessContexts == 0)
        {
            eglTerminate(static_cast<EGLDisplay>(this->eglDisplay));
        }
    }
}

void GLContext::MakeCurrent()
{
    if (this->sdlContext)
    {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(this->window), static_cast<SDL_GLContext>(this->sdlContext));
    }
    else
    {
        eglMakeCurrent(static_cast<EGLDisplay>(this->eglDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(this->eglContext));
    }
}

void GLContext::DrawableSize(int* width, int* height) const
{
    *width = 0;
    *height = 0;
    if (this->window)
    {
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(this->window), width, height);
    }
}

void GLContext::Swap()
{
    if (this->window)
    {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(this->window));
    }
}

bool GLContext::WindowExists() const
{
    if (!this->window)
    {
        return false;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(this->window), &info) && info.subsystem == SDL_SYSWM_X11)
    {
        // a gone window is the answer here, not a fault for the log
        XErrorHandler caught = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        ::Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int w = 0;
        unsigned int h = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        const Status found =
            XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth);
        XSetErrorHandler(caught);
        return found != 0;
    }
#endif
    return true;
}

void GLContext::SetSwapInterval(int interval)
{
    if (this->window)
    {
        SDL_GL_SetSwapInterval(interval);
    }
}
}
}
