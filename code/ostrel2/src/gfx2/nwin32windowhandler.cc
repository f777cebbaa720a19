//------------------------------------------------------------------------------
//  nWin32WindowHandler
//------------------------------------------------------------------------------
#include "gfx2/nwin32windowhandler.h"
#include "file/nfileserver2.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nstartupchecker.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/window/virtualkey.h"
#include "platform/window/windowsystemerrors.h"

#include <cstring>
#include <vector>

using namespace platform::window;

namespace
{
// Drives the program's window through the platform window layer and turns window messages into
// input events. OpenWindow registers the window class and creates the window minimized, as a child
// when a host window id is given. RestoreWindow then applies the title and icon, and sets size,
// position and fullscreen from the display mode. ProcessWindowMessages drains the message queue
// and translates Alt+Enter into a command. The static WndProc finds the handler through the
// window's user data, and HandleMessage feeds keyboard, mouse and focus changes to the input
// server. OpenWindow must come first, and CloseWindow last.
const char* const WindowClassName = nStartupChecker::WindowClassName;

/// runs of consecutive virtual keys with consecutive key codes
struct KeyRun
{
    uint32_t firstVirtualKey;
    uint32_t lastVirtualKey;
    int firstKey;
};

// The first run containing the key wins. For example, VkA + 2 maps to N_KEY_A + 2 and Vk0 + 3 to
// N_KEY_1 + 2, while the digit 0 has a run of its own.
const KeyRun KeyRuns[] = {
    {VkLButton, VkRButton, N_KEY_LBUTTON},
    {VkMButton, VkMButton, N_KEY_MBUTTON},
    {VkBack, VkTab, N_KEY_BS},
    {VkReturn, VkReturn, N_KEY_RETURN},
    {VkShift, VkCapital, N_KEY_SHIFT},
    {VkEscape, VkEscape, N_KEY_ESC},
    {VkSpace, VkHelp, N_KEY_SPACE},
    {Vk0 + 1, Vk0 + 9, N_KEY_1},
    {Vk0, Vk0, N_KEY_0},
    {VkA, VkA + 25, N_KEY_A},
    {VkLWin, VkApps, N_KEY_LWIN},
    {VkNumpad0, VkDivide, N_KEY_NUM0},
    {VkF1, VkF1 + 23, N_KEY_F1},
    {VkNumLock, VkScroll, N_KEY_NUMLOCK},
    {VkOem1, VkOem1, N_KEY_SEMICOLON},
    {VkOem2, VkOem3, N_KEY_SLASH},
    {VkOem4, VkOem7, N_KEY_LEFTBRACKET},
    {VkOemComma, VkOemPeriod, N_KEY_COMMA},
    {VkOemPlus, VkOemPlus, N_KEY_EQUALITY},
};

/// an icon is small: larger files are no icon
const int MaxIconFileSize = 1 << 20;
// Passed to the loader as a pixel limit of 256 * 256 = 65536.
const int MaxIconSide = 256;

/// The pixels (A8R8G8B8) of the icon of that name: the image
/// "textures:icons/<name>.png" the data tool makes. False with the reason
/// when there is no such image.
bool LoadIcon(const nString& name, std::vector<uint32_t>* pixels, int* width, int* height, nString* reason)
{
    nString path = "textures:icons/";
    path.Append(name);
    path.Append(".png");
    nFileServer2* fileServer = nFileServer2::Instance();
    // A path that mangles to nothing is treated like a missing file.
    const nString mangled = fileServer->ManglePath(path);
    nFile* file = fileServer->NewFileObject();
    if (mangled.IsEmpty() || !file->Open(mangled, "rb"))
    {
        file->Release();
        reason->Format("no file '%s'", path.Get());
        return false;
    }
    const int size = file->GetSize();
    // A size of zero, a negative size or a size above the limit leaves the buffer empty, which is
    // reported as failure. For example, a 2 MiB file fails this way.
    std::vector<unsigned char> bytes(size_t(size > 0 && size <= MaxIconFileSize ? size : 0));
    // Nothing is read into an empty buffer.
    const int got = bytes.empty() ? 0 : file->Read(bytes.data(), int(bytes.size()));
    file->Close();
    file->Release();
    if (bytes.empty() || got != int(bytes.size()))
    {
        reason->Format("'%s' is empty, larger than %d bytes or unreadable", mangled.Get(), MaxIconFileSize);
        return false;
    }

    // One level converted to A8R8G8B8, so each pixel fills exactly one uint32_t in the output.
    platform::d3dx::TextureLoadOptions options;
    options.mipLevels = 1;
    options.generateMips = false;
    options.format = platform::d3dx::Format::A8R8G8B8;
    options.maxPixels = int64_t(MaxIconSide) * MaxIconSide;
    platform::d3dx::Image image;
    std::string error;
    if (!platform::d3dx::CreateTextureFromFileInMemory(bytes.data(), bytes.size(), options, &image, &error))
    {
        reason->Format("'%s': %s", mangled.Get(), error.c_str());
        return false;
    }
    *width = image.Width();
    *height = image.Height();
    pixels->resize(size_t(image.Width()) * size_t(image.Height()));
    // Copies width * height * 4 bytes from the first level.
    memcpy(pixels->data(), image.Level(0, 0), pixels->size() * sizeof(uint32_t));
    return true;
}

/// a lost display ends the process from inside Xlib: the log says why first
void LogDisplayLost(const char* line)
{
    n_log_print("nWin32WindowHandler: %s\n", line);
}

bool SwallowedInFullscreen(SysCommandType c)
{
    // In fullscreen, HandleMessage answers these system commands itself, so the window cannot be
    // sized, moved or maximized. The menu key and monitor power requests are swallowed too.
    return c == SysCommandType::Size || c == SysCommandType::Move || c == SysCommandType::Maximize ||
           c == SysCommandType::KeyMenu || c == SysCommandType::MonitorPower;
}
}

// Three styles, picked by display mode in ApplyWindowStyle and at creation.
nWin32WindowHandler::nWin32WindowHandler() :
    parentHwnd(0),
    windowedStyle(StylePopup | StyleVisible | StyleClipSiblings | StyleClipChildren | StyleOverlappedWindow),
    fullscreenStyle(StylePopup | StyleVisible | StyleSysMenu),
    childStyle(StyleChild | StyleTabStop)
{
}

nWin32WindowHandler::~nWin32WindowHandler()
{
}

int nWin32WindowHandler::TranslateKey(uint32_t virtualKey)
{
    for (const KeyRun& run : KeyRuns)
    {
        if (virtualKey >= run.firstVirtualKey && virtualKey <= run.lastVirtualKey)
        {
            // For example, a key 5 past the start of a run gets firstKey + 5.
            return run.firstKey + int(virtualKey - run.firstVirtualKey);
        }
    }
    // Keys outside every run map to N_KEY_NONE.
    return N_KEY_NONE;
}

uint32_t nWin32WindowHandler::GetHwnd() const
{
    // 0 when no window exists.
    return this->hWnd ? this->hWnd->Id() : 0;
}

void nWin32WindowHandler::OnMinimized(bool minimized)
{
    // The base state is updated before input focus follows it.
    nWindowHandler::OnMinimized(minimized);
    // Minimizing takes input focus away, and restoring gives it back. Without an input server only
    // the base state changes.
    if (nInputServer* input = this->refInputServer.isvalid())
    {
        if (minimized)
        {
            input->LoseFocus();
        }
        else
        {
            input->ObtainFocus();
        }
    }
}

void nWin32WindowHandler::SetWindowTitle(const char* title)
{
    // The base keeps the title even before the window exists; an open window is retitled at once.
    nWindowHandler::SetWindowTitle(title);
    if (this->hWnd)
    {
        this->hWnd->SetTitle(title);
    }
}

//------------------------------------------------------------------------------
//  The window's life
//------------------------------------------------------------------------------

bool nWin32WindowHandler::OpenWindow()
{
    // Opening twice is an assertion failure.
    n_assert(!this->windowOpen);
    nKernelServer* ks = nKernelServer::Instance();

    // a host program hands over the window to open in
    this->parentHwnd = 0;
    // A host program's window id, when given, makes this a child window of the host's client size.
    // The display mode takes that size and the ChildWindow type.
    if (nEnv* parentEnv = static_cast<nEnv*>(ks->Lookup("/sys/env/parent_hwnd")))
    {
        this->parentHwnd = uint32_t(parentEnv->GetI());
        int w = 0;
        int h = 0;
        Window::ClientSizeOf(this->parentHwnd, &w, &h);
        n_assert(w > 0);
        n_assert(h > 0);
        this->displayMode.SetWidth(ushort(w));
        this->displayMode.SetHeight(ushort(h));
        this->displayMode.SetType(nDisplayMode2::ChildWindow);
    }

    // Alt+Enter becomes ToggleFullscreenCommand, which ProcessWindowMessages translates and
    // HandleMessage records.
    Accelerator altEnter;
    altEnter.virtualKey = VkReturn;
    altEnter.modifiers = ModAlt;
    altEnter.command = ToggleFullscreenCommand;
    this->accelTable.reset(new AcceleratorTable({altEnter}));

    WindowClass windowClass;
    windowClass.name = WindowClassName;
    windowClass.style = ClassDoubleClicks;
    RegisterWindowClass(windowClass);

    // Always created minimized, matching windowMinimized below; RestoreWindow shows it.
    const uint32_t style = (this->parentHwnd ? this->childStyle : this->windowedStyle) | StyleMinimize;
    std::string error;
    this->hWnd = Window::Create(WindowClassName, this->displayMode.GetWindowTitle().Get(), style, this->parentHwnd,
                                &error);
    if (!this->hWnd)
    {
        n_log_print("nWin32WindowHandler::OpenWindow(): %s\n", error.c_str());
    }
    // The failure reason is logged before the assertion stops the program.
    n_assert(this->hWnd);
    if (this->hWnd->IsHeadless())
    {
        n_log_print("nWin32WindowHandler: no display, the window is headless and frames render offscreen\n");
    }
    else
    {
        n_log_print("nWin32WindowHandler: the window opens on the '%s' video back end\n", VideoBackEnd().c_str());
    }

    // WndProc finds this handler through the user data, so messages arriving before this line get
    // only default processing.
    this->hWnd->SetUserData(this);
    SetDisplayLostNotice(LogDisplayLost);
    // Publishes the window id in the environment for other code to look up.
    static_cast<nEnv*>(ks->New("nenv", "/sys/env/hwnd"))->SetI(int(this->hWnd->Id()));

    this->windowOpen = true;
    this->windowMinimized = true;
    return true;
}

void nWin32WindowHandler::CloseWindow()
{
    n_assert(this->windowOpen);
    // The window is destroyed before its class is unregistered.
    this->hWnd.reset();
    this->windowOpen = false;
    this->accelTable.reset();
    // A failed unregister ends the program.
    if (!UnregisterWindowClass(WindowClassName))
    {
        n_fatal_error("nWin32WindowHandler::CloseWindow(): UnregisterClass() failed!\n");
    }
}

void nWin32WindowHandler::ApplyWindowStyle()
{
    n_assert(this->hWnd);
    n_assert(this->windowOpen);
    // The style changes only while the window is minimized, that is, before RestoreWindow shows
    // it.
    n_assert(this->windowMinimized);
    switch (this->displayMode.GetType())
    {
    case nDisplayMode2::Fullscreen:
        this->hWnd->SetStyle(this->fullscreenStyle);
        break;
    case nDisplayMode2::ChildWindow:
        this->hWnd->SetStyle(this->childStyle);
        break;
    default:
        this->hWnd->SetStyle(this->windowedStyle);
        break;
    }
}

void nWin32WindowHandler::RestoreWindow()
{
    n_assert(this->hWnd);
    n_assert(this->windowOpen);

    this->hWnd->SetTitle(this->displayMode.GetWindowTitle().Get());
    // Loads the icon only when its name changed since the last call.
    this->ApplyIcon();
    this->hWnd->Restore();

    const nDisplayMode2::Type type = this->displayMode.GetType();
    if (type != nDisplayMode2::Fullscreen)
    {
        // Any earlier fullscreen state is left before the window is placed.
        this->hWnd->SetFullscreen(false);
    }
    Rect r;
    r.right = this->displayMode.GetWidth();
    r.bottom = this->displayMode.GetHeight();
    int x = 0;
    int y = 0;
    // The rect grows by the child frame, then is clipped to the parent's client area. For example,
    // with a parent 800 wide, x = 600 and w = 300, w becomes 200. The display mode then stores the
    // clipped outer size.
    if (type == nDisplayMode2::ChildWindow && this->parentHwnd)
    {
        AdjustWindowRect(&r, this->childStyle);
        x = this->displayMode.GetXPos();
        y = this->displayMode.GetYPos();
        int parentWidth = 0;
        int parentHeight = 0;
        Window::ClientSizeOf(this->parentHwnd, &parentWidth, &parentHeight);
        int w = r.right - r.left;
        int h = r.bottom - r.top;
        if (x + w > parentWidth)
        {
            w = parentWidth - x;
        }
        if (y + h > parentHeight)
        {
            h = parentHeight - y;
        }
        r.right = r.left + w;
        r.bottom = r.top + h;
        this->displayMode.SetWidth(ushort(w));
        this->displayMode.SetHeight(ushort(h));
    }
    else if (type != nDisplayMode2::Fullscreen)
    {
        // The outer rect grows by the frame, so the client area keeps the mode's size.
        AdjustWindowRect(&r, this->windowedStyle);
        x = this->displayMode.GetXPos();
        y = this->displayMode.GetYPos();
    }

    // In fullscreen, the rect stays at the mode's size at position 0, 0.
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    switch (type)
    {
    case nDisplayMode2::AlwaysOnTop:
        this->hWnd->SetPlacement(x, y, w, h, ZOrder::TopMost);
        break;
    case nDisplayMode2::ChildWindow:
        this->hWnd->SetPlacement(x, y, w, h, ZOrder::Bottom);
        break;
    default:
        this->hWnd->SetPlacement(x, y, w, h, ZOrder::NotTopMost);
        break;
    }
    if (type == nDisplayMode2::Fullscreen)
    {
        // Fullscreen is turned on only after placement.
        this->hWnd->SetFullscreen(true);
    }
    // the back buffer has the mode's size whatever size the window gets
    this->hWnd->SetPictureSize(this->displayMode.GetWidth(), this->displayMode.GetHeight());
    // Cleared last, so the window counts as shown only after every step above.
    this->windowMinimized = false;
}

void nWin32WindowHandler::ApplyIcon()
{
    n_assert2(this->hWnd, "the icon belongs to an open window");
    const nString& name = this->displayMode.GetIcon();
    // An empty name, or the icon the window already shows, means nothing to load, so repeated
    // restores do not reread the file.
    if (name.IsEmpty() || this->hWnd->IconName() == name.Get())
    {
        return;
    }
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    nString reason;
    if (!LoadIcon(name, &pixels, &width, &height, &reason))
    {
        // the window keeps the icon it has
        n_log_print("nWin32WindowHandler: no window icon '%s': %s\n", name.Get(), reason.Get());
        return;
    }
    this->hWnd->SetIcon(name.Get(), pixels.data(), width, height);
}

void nWin32WindowHandler::MinimizeWindow()
{
    n_assert(this->hWnd);
    n_assert(this->windowOpen);
    // Repeated calls do nothing. A child window is only marked minimized and stays on screen,
    // since its host owns it.
    if (!this->windowMinimized)
    {
        if (this->displayMode.GetType() != nDisplayMode2::ChildWindow)
        {
            this->hWnd->SetFullscreen(false);
            this->hWnd->Minimize();
        }
        this->windowMinimized = true;
    }
}

//------------------------------------------------------------------------------
//  Messages
//------------------------------------------------------------------------------

bool nWin32WindowHandler::ProcessWindowMessages()
{
    // With the loop skipped, no messages are read and the program keeps running.
    if (this->skipMsgLoop)
    {
        return true;
    }
    Message msg;
    // Drains all pending messages each frame. Quit messages are dropped, since ending goes through
    // quitRequested.
    while (this->msgQueue.Peek(&msg))
    {
        if (msg.type == MessageType::Quit)
        {
            continue;
        }
        Message command;
        // Only messages for this window are checked against the accelerators; a match is
        // dispatched as the command in place of the original message.
        if (this->hWnd && this->accelTable && msg.window == this->hWnd->Id() &&
            this->accelTable->Translate(msg, &command))
        {
            WndProc(this->msgQueue, command);
            continue;
        }
        WndProc(this->msgQueue, msg);
    }
    // Window system errors gathered while pumping are only logged.
    this->LogWindowSystemErrors();
    if (this->toggleAsked)
    {
        this->toggleAsked = false;
        // Runs at most once per pump, after all messages are handled.
        this->OnToggleFullscreenWindowed();
    }
    // Returns false once a close or destroy has asked the program to end.
    return !this->quitRequested;
}

void nWin32WindowHandler::LogWindowSystemErrors()
{
    for (const std::string& error : TakeWindowSystemErrors())
    {
        n_log_print("nWin32WindowHandler: the window system refused a request, the program goes on: %s\n",
                    error.c_str());
    }
}

int nWin32WindowHandler::WndProc(MessageQueue& queue, const Message& msg)
{
    // Messages for unknown windows, or for windows without user data, get default processing only.
    Window* window = Window::FromId(msg.window);
    nWin32WindowHandler* handler = window ? static_cast<nWin32WindowHandler*>(window->GetUserData()) : nullptr;
    if (!handler)
    {
        queue.DefaultProcessing(msg);
        return 0;
    }
    return handler->HandleMessage(msg);
}

// Cases that break fall through to default processing at the end; cases that return skip it.
int nWin32WindowHandler::HandleMessage(const Message& msg)
{
    nInputServer* input = this->refInputServer.isvalid();
    switch (msg.type)
    {
    case MessageType::Size:
        // The minimize and hide codes count as minimized, and every other size code as restored.
        // Mouse capture is released on every size or focus change.
        this->OnMinimized(msg.code == SizeMinimized || msg.code == SizeMaxHide);
        this->hWnd->SetCapture(false);
        break;

    case MessageType::SetFocus:
        if (input)
        {
            input->ObtainFocus();
        }
        this->hWnd->SetCapture(false);
        break;

    case MessageType::KillFocus:
        if (input)
        {
            input->LoseFocus();
        }
        this->hWnd->SetCapture(false);
        break;

    case MessageType::Paint:
        this->OnPaint();
        break;

    case MessageType::Close:
        // A child window ignores close requests and leaves them to default processing, since its
        // host decides.
        if (this->parentHwnd)
        {
            break;
        }
        // Close requests return before default processing, and OnClose's answer alone decides
        // whether the main loop ends.
        if (this->OnClose())
        {
            this->quitRequested = true;
        }
        // the window stays; the program ends its main loop
        return 0;

    case MessageType::Destroy:
        // gone from under the program: it ends as after a close request
        if (!this->quitRequested)
        {
            n_log_print("nWin32WindowHandler: another program destroyed the window, the program ends\n");
        }
        // Set even when a close already asked for it, so the loop ends in both cases.
        this->quitRequested = true;
        return 0;

    case MessageType::SetCursor:
        // When OnSetCursor handles the cursor, default processing would reset it, so it is
        // skipped.
        if (this->OnSetCursor())
        {
            return 1;
        }
        break;

    case MessageType::EraseBackground:
        // Returns 1 with no default erase, since the frame covers the whole window.
        return 1;

    case MessageType::KeyDown:
        // Keys without a mapping are still passed on, as N_KEY_NONE.
        this->LinkKeyEvent(nInputEvent::KeyDown, TranslateKey(msg.code));
        break;

    case MessageType::KeyUp:
        this->LinkKeyEvent(nInputEvent::KeyUp, TranslateKey(msg.code));
        break;

    case MessageType::Char:
        // Characters pass their code unchanged.
        this->LinkKeyEvent(nInputEvent::Char, int(msg.code));
        break;

    case MessageType::Command:
        if (msg.code == ToggleFullscreenCommand)
        {
            // carried out once the pump is through: presses that came
            // while a switch was made leave only the mode asked last
            this->toggleAsked = !this->toggleAsked;
        }
        break;

    case MessageType::SysCommand:
        if (this->displayMode.GetType() == nDisplayMode2::Fullscreen && SwallowedInFullscreen(SysCommandType(msg.code)))
        {
            return 1;
        }
        break;

    case MessageType::MouseMove:
        this->LinkMouseEvent(nInputEvent::MouseMove, 0, msg.x, msg.y);
        this->OnMouseMoved(msg.x, msg.y);
        break;

    case MessageType::LButtonDown:
    case MessageType::RButtonDown:
    case MessageType::MButtonDown:
    case MessageType::LButtonUp:
    case MessageType::RButtonUp:
    case MessageType::MButtonUp:
    case MessageType::LButtonDblClk:
    case MessageType::RButtonDblClk:
    case MessageType::MButtonDblClk:
    {
        // A child window takes keyboard focus when clicked.
        if (this->parentHwnd)
        {
            this->hWnd->SetFocus();
        }
        // Downs capture the mouse and ups release it; any other button message counts as a double
        // click.
        nInputEvent::Type type = nInputEvent::ButtonDoubleClick;
        if (msg.type == MessageType::LButtonDown || msg.type == MessageType::RButtonDown ||
            msg.type == MessageType::MButtonDown)
        {
            this->hWnd->SetCapture(true);
            type = nInputEvent::ButtonDown;
        }
        else if (msg.type == MessageType::LButtonUp || msg.type == MessageType::RButtonUp ||
                 msg.type == MessageType::MButtonUp)
        {
            this->hWnd->SetCapture(false);
            type = nInputEvent::ButtonUp;
        }
        this->LinkMouseEvent(type, int(ButtonOf(msg.type)), msg.x, msg.y);
        break;
    }

    default:
        break;
    }
    this->msgQueue.DefaultProcessing(msg);
    return 0;
}

// Without an input server, the event is dropped.
void nWin32WindowHandler::LinkKeyEvent(nInputEvent::Type type, int key)
{
    nInputServer* input = this->refInputServer.isvalid();
    if (!input)
    {
        return;
    }
    nInputEvent* e = input->NewEvent();
    e->SetType(type);
    e->SetDeviceId(nInputEvent::Keyboard);
    e->SetKey(key);
    input->LinkEvent(e);
}

void nWin32WindowHandler::LinkMouseEvent(nInputEvent::Type type, int button, int x, int y)
{
    nInputServer* input = this->refInputServer.isvalid();
    if (!input)
    {
        return;
    }
    nInputEvent* e = input->NewEvent();
    e->SetType(type);
    e->SetDeviceId(nInputEvent::Mouse);
    e->SetButton(button);
    e->SetAbsPos(x, y);
    // The relative position is the absolute one divided by the mode's size. For example, x = 400
    // in an 800-wide mode gives 0.5.
    e->SetRelPos(float(x) / float(this->displayMode.GetWidth()), float(y) / float(this->displayMode.GetHeight()));
    input->LinkEvent(e);
}
