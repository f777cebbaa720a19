#ifndef PLATFORM_WINDOW_WINDOW_H
#define PLATFORM_WINDOW_WINDOW_H
//------------------------------------------------------------------------------
//  Application windows: an SDL2 window (made with SDL_WINDOW_OPENGL, so the
//  GL device can render into it) when a display is available, else a
//  headless window that only keeps its state. Both behave alike for the
//  code above: styles, placement, minimise and restore, full screen on the
//  desktop, always on top, focus, mouse capture and the gamma ramp.
//
//  Windows are named by ids (never 0) that stay valid while the window
//  lives; FromId finds a live window. A window is created from a
//  registered window class, whose double-click flag decides whether quick
//  second clicks arrive as double clicks.
//
//  Styles use the classic bit values (StyleCaption etc.): a caption gives
//  a frame with a title bar, a thick frame makes the window resizable, a
//  child style makes a borderless window kept above its parent (there are
//  no real child windows here) at the parent's position plus its own.
//  The window manager draws frames outside the client area, so an outer
//  rectangle equals the client rectangle (AdjustWindowRect).
//------------------------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform
{
namespace window
{
enum Style : uint32_t
{
    StylePopup = 0x80000000u,
    StyleChild = 0x40000000u,
    StyleMinimize = 0x20000000u,
    StyleVisible = 0x10000000u,
    StyleClipSiblings = 0x04000000u,
    StyleClipChildren = 0x02000000u,
    StyleCaption = 0x00C00000u,
    StyleSysMenu = 0x00080000u,
    StyleThickFrame = 0x00040000u,
    StyleMinimizeBox = 0x00020000u,
    StyleMaximizeBox = 0x00010000u,
    StyleTabStop = 0x00010000u,
    StyleOverlappedWindow = 0x00CF0000u,
};

enum ClassStyle : uint32_t
{
    ClassDoubleClicks = 1u << 0,
};

struct WindowClass
{
    std::string name;
    uint32_t style = 0;
};

/// Where SetPlacement puts the window in the stacking order.
enum class ZOrder
{
    TopMost,
    NotTopMost,
    Bottom,
};

struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// False when a class of that name exists.
bool RegisterWindowClass(const WindowClass& windowClass);
/// False when no class of that name exists or a window of it still lives.
bool UnregisterWindowClass(const std::string& name);
/// Grows a client rectangle to the outer one of the style.
void AdjustWindowRect(Rect* rect, uint32_t style);
/// Whether windows open on a real display (SDL video with a driver other
/// than offscreen or dummy).
bool DisplayAvailable();
/// The video back end windows open on: SDL's driver name ("x11",
/// "wayland"), or "offscreen" without a real display.
std::string VideoBackEnd();
/// Asks the live window of that class and title to come to the front:
/// restored when minimised, raised and given the focus by the next Peek of
/// a message queue, on the thread that pumps the messages. Safe from any
/// thread; false when no such window lives.
bool RequestFront(const std::string& className, const std::string& title);
/// The windows asked to come to the front since the last call (for the
/// message queue).
std::vector<uint32_t> TakeFrontRequests();

class Window
{
public:
    /// A window of a registered class, with the style and title; `parent`
    /// is a window id or 0. Created hidden, 1 x 1, at 0, 0 (minimised when
    /// the style says so). Null with a reason in `error` when the class is
    /// unknown or the window system refuses.
    static std::unique_ptr<Window> Create(const std::string& className, const std::string& title, uint32_t style,
                                          uint32_t parent, std::string* error);
    /// The live window of that id, or null.
    static Window* FromId(uint32_t id);
    /// The client size of any window of the process, ours or an SDL window
    /// the host made; false when there is no such window.
    static bool ClientSizeOf(uint32_t id, int* width, int* height);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    uint32_t Id() const { return this->id; }
    /// The SDL_Window*, null for a headless window.
    void* NativeHandle() const { return this->sdlWindow; }
    bool IsHeadless() const { return this->sdlWindow == nullptr; }
    /// The window system destroyed the window (another program may): what
    /// is asked of it from now on is kept here only, as for a headless one
    /// (a request about a gone window may wait forever for an answer).
    void MarkGone();
    const std::string& ClassName() const { return this->className; }
    uint32_t ClassStyle() const { return this->classStyle; }
    uint32_t Parent() const { return this->parent; }

    /// Owner's pointer, found again from messages.
    void SetUserData(void* data) { this->userData = data; }
    void* GetUserData() const { return this->userData; }

    void SetTitle(const std::string& title);
    const std::string& Title() const { return this->title; }
    void SetStyle(uint32_t style);
    uint32_t GetStyle() const { return this->style; }

    /// Shows the window restored (not minimised, not maximised).
    void Restore();
    /// Minimised for the program at once; the window system is asked at the
    /// next message pump, and not at all when a Restore comes first. A
    /// window manager carries a minimise out later than asked: one sent
    /// right before a restore (a device reset) would hide the window after
    /// the restore.
    void Minimize();
    /// Minimised on the window system at once, for when no pump follows
    /// (the error box must not stand behind the window).
    void MinimizeNow();
    /// Sends the minimises that Minimize left for the pump; the message
    /// queue calls it before it takes the window system's events.
    static void CarryOutDeferredMinimizes();
    void Maximize();
    bool IsVisible() const { return this->visible; }
    bool IsMinimized() const { return this->minimized; }
    /// Minimised now, also when the user or the window manager did it.
    bool IsIconic() const;
    bool IsMaximized() const { return this->maximized; }

    /// Outer rectangle position and size (screen pixels; a child's position
    /// is relative to its parent) and stacking; shows the window.
    void SetPlacement(int x, int y, int width, int height, ZOrder z);
    int X() const { return this->x; }
    int Y() const { return this->y; }
    int Width() const { return this->width; }
    int Height() const { return this->height; }
    bool IsTopMost() const { return this->topMost; }
    /// Full screen on the desktop (the back buffer is scaled to fit it).
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return this->fullscreen; }

    /// The size of the picture shown in the window (the back buffer's). A
    /// window of another size (full screen on a larger desktop, resized by
    /// the user) shows it scaled to fit, centred (platform/gfx/picturefit.h),
    /// and pointer positions arrive in picture pixels: the program sees its
    /// mode's pixels in every window state. 0 x 0 (the start) maps nothing.
    void SetPictureSize(int width, int height);
    /// A position in the window's client pixels as a picture pixel.
    void ToPicture(int clientX, int clientY, int* pictureX, int* pictureY) const;

    /// Takes the keyboard focus.
    void SetFocus();
    void SetCapture(bool on);
    bool HasCapture() const { return this->capture; }

    /// The display gamma while this window is shown; kept headless.
    void SetGammaRamp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]);
    /// The last ramp set (red, green, blue: 256 entries each); false before any.
    bool GetGammaRamp(uint16_t red[256], uint16_t green[256], uint16_t blue[256]) const;

    /// Shows the system arrow cursor over the window.
    void ShowArrowCursor();

    /// The window's icon: width x height pixels of 32 bits, A8R8G8B8, rows
    /// top to bottom. The name tells which icon is set (a headless window
    /// keeps only the name).
    void SetIcon(const std::string& name, const uint32_t* pixels, int width, int height);
    /// The name of the icon set last, empty while the window has the
    /// system's icon.
    const std::string& IconName() const { return this->iconName; }

private:
    Window() = default;
    void ApplyPlacement();
    /// the SDL window to ask, null headless or once gone
    SDL_Window* Live() const;

    uint32_t id = 0;
    void* sdlWindow = nullptr;
    bool gone = false;
    std::string className;
    uint32_t classStyle = 0;
    uint32_t parent = 0;
    void* userData = nullptr;
    std::string title;
    uint32_t style = 0;
    bool visible = false;
    bool minimized = false;
    // asked by Minimize, not yet sent to the window system
    bool minimizeDeferred = false;
    bool maximized = false;
    bool topMost = false;
    bool fullscreen = false;
    bool capture = false;
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool hasGamma = false;
    uint16_t gamma[3][256] = {};
    std::string iconName;
};
}
}
#endif
