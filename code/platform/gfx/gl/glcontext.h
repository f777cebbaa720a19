#ifndef PLATFORM_GFX_GL_GLCONTEXT_H
#define PLATFORM_GFX_GL_GLCONTEXT_H
//------------------------------------------------------------------------------
//  An OpenGL 3.3 core context: on an SDL2 window (created with
//  SDL_WINDOW_OPENGL) when one is given, else headless through EGL's
//  surfaceless platform. The context is current on the calling thread from
//  creation on.
//------------------------------------------------------------------------------
#include <memory>
#include <string>

namespace platform
{
namespace gfx
{
class GLContext
{
public:
    /// `window` is an SDL_Window* or null for headless; null result with a
    /// message in `error` when no context can be made.
    static std::unique_ptr<GLContext> Create(void* window, std::string* error);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    void MakeCurrent();
    bool HasWindow() const { return this->window != nullptr; }
    void* Window() const { return this->window; }
    /// Size of the window's drawable in pixels (0 headless).
    void DrawableSize(int* width, int* height) const;
    /// Shows the window's back buffer (nothing headless).
    void Swap();
    /// Vertical sync on the window: 1 on, 0 off.
    void SetSwapInterval(int interval);
    /// Whether the window is still there (any program of the display may
    /// destroy it), asked of the window system now; false headless.
    bool WindowExists() const;

private:
    GLContext() = default;

    void* window = nullptr;      ///< SDL_Window*
    void* sdlContext = nullptr;  ///< SDL_GLContext
    void* eglDisplay = nullptr;
    void* eglContext = nullptr;
};
}
}
#endif
