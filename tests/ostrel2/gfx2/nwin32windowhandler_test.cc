/*
 * Checks the window handler behind the D3D9 graphics server: key translation, turning queued
 * window messages into input events, close and destroy, child windows, Alt+Enter mode switches,
 * system commands, the error box, icons, repaints and titles. Most tests open the display, post
 * messages into the handler's MessageQueue and run Pump. They then look at the input server's
 * events, the display mode, the Window object or the log. Once the window has been closed or
 * destroyed, Pump answers false on every later call. Events reads the queued input events without
 * removing them, so tests call FlushEvents before posting the messages they want to see.
 */
#include "d3d9test.h"
#include "file/nfileserver2.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nwin32loghandler.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/window/virtualkey.h"
#include "support/cmdcall.h"

#include <cstring>

using namespace platform::window;
// A short name for the display mode class used throughout.
typedef nDisplayMode2 DM;

namespace
{
// One input event, reduced to the fields the tests compare.
struct Seen
{
    int type;
    int device;
    int key;
    int absX;
    int absY;
    float relX;
    float relY;
};

/// the handler's Error as n_fatal_error calls it, without the abort
void Error(nLogHandler* handler, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Hands the variable arguments on as a va_list, the form the handler's Error takes.
    handler->Error(format, args);
    va_end(args);
}

/// a small PNG of one colour at path
void WritePng(const std::string& path, uint32_t argb)
{
    // 16 × 16 pixels of one colour, 64 bytes per row in A8R8G8B8.
    const std::vector<uint32_t> pixels(16 * 16, argb);
    // The file is first written empty, then overwritten by the saved image.
    ASSERT_TRUE(testenv::WriteFile(path, ""));
    std::string error;
    ASSERT_TRUE(platform::d3dx::SaveSurfaceToFile(path, platform::d3dx::ImageFileFormat::PNG,
                                                  platform::d3dx::Format::A8R8G8B8, pixels.data(), 16, 16, 16 * 4,
                                                  &error))
        << error;
}

std::vector<Seen> Events(nInputServer* input)
{
    std::vector<Seen> seen;
    // The walk only reads the queue, so calling Events twice answers the same events.
    for (nInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        seen.push_back({e->GetType(), e->GetDeviceId(), e->GetKey(), e->GetAbsXPos(), e->GetAbsYPos(),
                        e->GetRelXPos(), e->GetRelYPos()});
    }
    return seen;
}
}

TEST(nWin32WindowHandler, TranslateKeyMapsVirtualKeysToTheEngineKeyCodes)
{
    // The mouse buttons get their N_KEY_ codes without a name check. VkF1 + 23 still maps to f24,
    // while VkF1 + 24 falls outside the table and answers 0.
    const struct
    {
        uint32_t virtualKey;
        int key;
        const char* name;   ///< the input server's name of the code, null for none
    } cases[] = {
        {VkLButton, N_KEY_LBUTTON, nullptr}, {VkRButton, N_KEY_RBUTTON, nullptr},
        {VkMButton, N_KEY_MBUTTON, nullptr}, {VkBack, 4, "bs"},
        {VkTab, 5, "tab"},                   {VkReturn, 6, "return"},
        {VkShift, 7, "shift"},               {VkCapital, 11, "capital"},
        {VkEscape, 12, "esc"},               {VkSpace, 13, "space"},
        {VkHome, 17, "home"},                {VkLeft, 18, "left"},
        {VkDown, 21, "down"},                {VkSelect, 22, "select"},
        {VkSnapshot, 25, "snap"},            {VkHelp, 28, "help"},
        {'1', 29, "1"},                      {'9', 37, "9"},
        {'0', 38, "0"},                      {'A', 39, "a"},
        {'Z', 64, "z"},                      {VkLWin, 65, "lwin"},
        {VkApps, 67, "apps"},                {VkNumpad0, 68, "num0"},
        {VkNumpad0 + 9, 77, "num9"},         {VkMultiply, 78, "mult"},
        {VkDivide, 83, "divide"},            {VkF1, 84, "f1"},
        {VkF1 + 23, 107, "f24"},             {VkNumLock, 108, "numlock"},
        {VkScroll, 109, "scroll"},           {VkOem1, 110, "semicolon"},
        {VkOem2, 111, "slash"},              {VkOem3, 112, "tilde"},
        {VkOem4, 113, "leftbracket"},        {VkOem7, 116, "quote"},
        {VkOemComma, 117, "comma"},          {VkOemMinus, 118, "underbar"},
        {VkOemPeriod, 119, "period"},        {VkOemPlus, 120, "equality"},
        // keys outside the table
        {3, 0, nullptr},                     {VkBrowserBack, 0, nullptr},
        {VkF1 + 24, 0, nullptr},             {255, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        // Each virtual key must map to the given code. Where a name is given, the input server
        // must also call that code by it.
        EXPECT_EQ(nWin32WindowHandler::TranslateKey(c.virtualKey), c.key) << "virtual key " << c.virtualKey;
        if (c.name)
        {
            EXPECT_STREQ(nKeyToName(c.key), c.name);
        }
    }
}

TEST_F(D3D9Test, PumpTurnsWindowMessagesIntoInputEvents)
{
    // Relative positions below are the absolute ones divided by this size.
    ASSERT_TRUE(this->gfx->OpenDisplay());   // 64 x 48
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    const uint32_t w = handler.GetHwnd();
    ASSERT_NE(w, 0u);
    const nEnv* hwnd = static_cast<nEnv*>(this->ks->Lookup("/sys/env/hwnd"));
    ASSERT_NE(hwnd, nullptr);
    // The window id is published as the integer environment variable /sys/env/hwnd.
    EXPECT_EQ(uint32_t(const_cast<nEnv*>(hwnd)->GetI()), w);
    // Drops the events produced by opening, so the list below starts with the messages posted
    // here.
    this->input->FlushEvents();

    MessageQueue& q = handler.GetMessageQueue();
    q.KeyDown(w, 'A', 0);
    // The text is UTF-8: "a", then a two-byte sequence. They come out as two Char events, 'a' and
    // 0xE9.
    q.Text(w, "a\xC3\xA9", 0);
    q.KeyUp(w, 'A', 0);
    q.KeyDown(w, VkEscape, 0);   // its character follows it
    q.MouseMove(w, 32, 12, 0);
    // The right button shows up as button 1 and the left as button 0 in the events below.
    q.MouseButton(w, ButtonRight, true, 16, 24, 1000, 0);
    q.MouseButton(w, ButtonRight, false, 16, 24, 1050, 0);
    // The second right press, 200 after the first, comes out as ButtonDoubleClick in place of
    // ButtonDown. The left press at 5000 stays a plain ButtonDown.
    q.MouseButton(w, ButtonRight, true, 17, 24, 1200, 0);   // quick second click
    q.MouseButton(w, ButtonRight, false, 17, 24, 1250, 0);
    q.MouseButton(w, ButtonLeft, true, 16, 24, 5000, 0);    // slow: a plain press
    q.Focus(w, false);
    q.Focus(w, true);
    q.MouseWheel(w, 1, 0, 0, 0);   // no event for the wheel
    // One Pump takes every message that is waiting.
    EXPECT_TRUE(this->Pump());
    EXPECT_EQ(q.NumWaiting(), 0u);

    const int K = nInputEvent::Keyboard;
    const int M = nInputEvent::Mouse;
    // 32 / 64 = 0.5 and 12 / 48 = 0.25, and the double click at x = 17 gives 17 / 64. Focus events
    // carry device 0.
    const Seen expected[] = {
        {nInputEvent::KeyDown, K, N_KEY_A, 0, 0, 0, 0},
        {nInputEvent::Char, K, 'a', 0, 0, 0, 0},
        {nInputEvent::Char, K, 0xE9, 0, 0, 0, 0},
        {nInputEvent::KeyUp, K, N_KEY_A, 0, 0, 0, 0},
        {nInputEvent::KeyDown, K, N_KEY_ESC, 0, 0, 0, 0},
        {nInputEvent::Char, K, 27, 0, 0, 0, 0},
        {nInputEvent::MouseMove, M, 0, 32, 12, 0.5f, 0.25f},
        {nInputEvent::ButtonDown, M, 1, 16, 24, 0.25f, 0.5f},
        {nInputEvent::ButtonUp, M, 1, 16, 24, 0.25f, 0.5f},
        {nInputEvent::ButtonDoubleClick, M, 1, 17, 24, 17.0f / 64.0f, 0.5f},
        {nInputEvent::ButtonUp, M, 1, 17, 24, 17.0f / 64.0f, 0.5f},
        {nInputEvent::ButtonDown, M, 0, 16, 24, 0.25f, 0.5f},
        {nInputEvent::FocusLost, 0, 0, 0, 0, 0, 0},
        {nInputEvent::FocusGained, 0, 0, 0, 0, 0, 0},
    };
    const std::vector<Seen> seen = Events(this->input);
    // The wheel message produced nothing, so the count must be exactly the 14 rows above.
    ASSERT_EQ(seen.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < seen.size(); i++)
    {
        EXPECT_EQ(seen[i].type, expected[i].type) << i;
        EXPECT_EQ(seen[i].device, expected[i].device) << i;
        EXPECT_EQ(seen[i].key, expected[i].key) << i;
        EXPECT_EQ(seen[i].absX, expected[i].absX) << i;
        EXPECT_EQ(seen[i].absY, expected[i].absY) << i;
        EXPECT_FLOAT_EQ(seen[i].relX, expected[i].relX) << i;
        EXPECT_FLOAT_EQ(seen[i].relY, expected[i].relY) << i;
    }
    this->input->FlushEvents();

    // minimising the window takes the focus away
    q.Resized(w, SizeMinimized, 0, 0);
    // Minimising sets the handler's minimised flag and posts a single FocusLost event.
    EXPECT_TRUE(this->Pump());
    EXPECT_TRUE(handler.IsWindowMinimized());
    ASSERT_EQ(Events(this->input).size(), 1u);
    EXPECT_EQ(Events(this->input)[0].type, nInputEvent::FocusLost);
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, CloseOfTheTopLevelWindowEndsThePumpForGood)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    MessageQueue& q = handler.GetMessageQueue();
    q.QuitRequest();   // taken and ignored
    EXPECT_TRUE(this->Pump());

    q.CloseRequest(handler.GetHwnd());
    // Closing the top-level window ends the pump. A second Pump with nothing posted answers false
    // too.
    EXPECT_FALSE(this->Pump());
    EXPECT_TRUE(handler.IsWindowOpen()) << "the window stays until the program closes it";
    EXPECT_FALSE(this->Pump());

    // the script's switch reaches the handler
    cmdcall::Call(this->gfx, "setskipmsgloop", {"true"});
    EXPECT_TRUE(handler.GetSkipMsgLoop());
    // With the skip switch on, Pump answers true even after the close.
    EXPECT_TRUE(this->Pump()) << "a host program pumps the messages";
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, ChildWindowTakesTheParentSizeAndLeavesCloseToTheHost)
{
    WindowClass hostClass;
    hostClass.name = "host window class";
    ASSERT_TRUE(RegisterWindowClass(hostClass));
    std::unique_ptr<Window> host = Window::Create("host window class", "host", StyleOverlappedWindow, 0, nullptr);
    ASSERT_TRUE(host);
    host->SetPlacement(0, 0, 320, 200, ZOrder::NotTopMost);
    // The parent's id goes into /sys/env/parent_hwnd before the display opens. OpenDisplay then
    // makes a child of that window.
    static_cast<nEnv*>(this->ks->New("nenv", "/sys/env/parent_hwnd"))->SetI(int(host->Id()));

    // The fullscreen 1024 × 768 request gives way: the mode becomes ChildWindow at the host's 320
    // × 200.
    this->gfx->SetDisplayMode(Mode(DM::Fullscreen, 1024, 768));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    EXPECT_EQ(this->gfx->GetDisplayMode().GetType(), DM::ChildWindow);
    EXPECT_EQ(this->gfx->GetDisplayMode().GetWidth(), 320);
    EXPECT_EQ(this->gfx->GetDisplayMode().GetHeight(), 200);
    EXPECT_EQ(this->gfx->GetParentWindow(), host->Id());
    Window* child = handler.GetWindow();
    EXPECT_EQ(child->Parent(), host->Id());
    EXPECT_EQ(child->GetStyle(), uint32_t(StyleChild | StyleTabStop));
    EXPECT_EQ(child->Width(), 320);

    handler.GetMessageQueue().CloseRequest(handler.GetHwnd());
    // A close request on the child does not end the pump, unlike one on a top-level window.
    EXPECT_TRUE(this->Pump());

    this->gfx->CloseDisplay();
    // After CloseDisplay the handler reports itself minimised, while the child Window object is
    // not.
    EXPECT_TRUE(handler.IsWindowMinimized());
    EXPECT_FALSE(child->IsMinimized()) << "a child window is not minimised";
    host.reset();
    EXPECT_TRUE(UnregisterWindowClass("host window class"));
}

TEST_F(D3D9Test, AltEnterSwitchesBetweenFullscreenAndWindowed)
{
    this->gfx->SetDisplayMode(Mode(DM::AlwaysOnTop));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    Window* window = handler.GetWindow();
    // Starts on top of other windows, and not fullscreen.
    EXPECT_TRUE(window->IsTopMost());
    EXPECT_FALSE(window->IsFullscreen());
    const uint32_t w = handler.GetHwnd();

    // Three presses, so the mode goes to fullscreen, back to windowed and to fullscreen again.
    const DM::Type expected[] = {DM::Fullscreen, DM::Windowed, DM::Fullscreen};
    for (DM::Type type : expected)
    {
        handler.GetMessageQueue().KeyDown(w, VkReturn, ModAlt);
        handler.GetMessageQueue().KeyUp(w, VkReturn, ModAlt);
        EXPECT_TRUE(this->Pump());
        EXPECT_EQ(this->gfx->GetDisplayMode().GetType(), type);
        ASSERT_TRUE(this->gfx->IsDisplayOpen());
        // Each switch rebuilds the device. The adapter's last present parameters are windowed
        // exactly when the mode is not Fullscreen.
        EXPECT_EQ(this->Adapter()->LastPresentParams().windowed, type != DM::Fullscreen);
        EXPECT_EQ(window->IsFullscreen(), type == DM::Fullscreen);
        // The always-on-top placement does not survive the first switch.
        EXPECT_FALSE(window->IsTopMost());
        EXPECT_FALSE(window->IsMinimized());
    }
    EXPECT_EQ(handler.GetWindow(), window) << "the device is rebuilt, the window stays";

    // Return alone is a key, not the accelerator
    this->input->FlushEvents();
    // Return without the Alt modifier leaves the mode at Fullscreen.
    handler.GetMessageQueue().KeyDown(w, VkReturn, 0);
    EXPECT_TRUE(this->Pump());
    EXPECT_EQ(this->gfx->GetDisplayMode().GetType(), DM::Fullscreen);
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, AltEnterPressesOfOnePumpSwitchOnceToTheModeAskedLast)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    const uint32_t w = handler.GetHwnd();
    MessageQueue& q = handler.GetMessageQueue();
    // Counts the CreateDevice calls in the adapter's call log, so a difference gives the number of
    // device rebuilds.
    auto devicesMade = [this]() {
        int n = 0;
        for (const std::string& call : this->Adapter()->Calls())
        {
            n += call.compare(0, 13, "CreateDevice(") == 0 ? 1 : 0;
        }
        return n;
    };

    struct Case
    {
        const char* what;
        int presses;
        int repeats;   ///< auto-repeats of Enter held after the first press
        DM::Type after;
        int rebuilds;
    };
    // presses that wait while a switch is made reach the next pump together
    const Case cases[] = {
        {"three presses: the other mode, once", 3, 0, DM::Fullscreen, 1},
        {"two presses: where it was, no switch", 2, 0, DM::Fullscreen, 0},
        {"Enter held: one press", 1, 5, DM::Windowed, 1},
    };
    // The cases share one open display and run in order. Three presses end in Fullscreen with one
    // rebuild, and two presses cancel out with none. The five repeats of the held key count for
    // nothing, so its single press flips to Windowed.
    for (const Case& c : cases)
    {
        const int made = devicesMade();
        for (int i = 0; i < c.presses; i++)
        {
            q.KeyDown(w, VkReturn, ModAlt);
            for (int r = 0; r < c.repeats; r++)
            {
                // The last argument marks an auto-repeat of the held key.
                q.KeyDown(w, VkReturn, ModAlt, true);
            }
            q.KeyUp(w, VkReturn, ModAlt);
        }
        EXPECT_TRUE(this->Pump()) << c.what;
        EXPECT_EQ(c.after, this->gfx->GetDisplayMode().GetType()) << c.what;
        // However many presses wait, at most one device rebuild happens per Pump.
        EXPECT_EQ(c.rebuilds, devicesMade() - made) << c.what;
        ASSERT_TRUE(this->gfx->IsDisplayOpen()) << c.what;
    }
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, AWindowDestroyedFromOutsideEndsThePumpAndTheLogSaysWhy)
{
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
    this->log->text.clear();
    // Posts the destruction of the window as it would arrive from another program.
    handler.GetMessageQueue().Destroyed(handler.GetHwnd());
    EXPECT_FALSE(this->Pump());
    EXPECT_FALSE(this->Pump()) << "for good";
    // The log must explain why the pump ended.
    EXPECT_NE(std::string::npos, this->log->text.find("another program destroyed the window")) << this->log->text;
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, FullscreenSwallowsMoveSizeMaximiseAndMenuCommands)
{
    for (DM::Type type : {DM::Fullscreen, DM::Windowed})
    {
        this->gfx->SetDisplayMode(Mode(type));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
        Message m;
        m.type = MessageType::SysCommand;
        m.window = handler.GetHwnd();
        // Maximize as a system command, posted directly as a Message.
        m.code = uint32_t(SysCommandType::Maximize);
        handler.GetMessageQueue().Post(m);
        EXPECT_TRUE(this->Pump());
        // Only the windowed mode lets the window maximise.
        EXPECT_EQ(handler.GetWindow()->IsMaximized(), type != DM::Fullscreen) << DM::TypeToString(type);
        // Alt alone asks for the menu: nothing to see either way, but no key event
        this->input->FlushEvents();
        // Alt pressed alone, then released without the modifier.
        handler.GetMessageQueue().KeyDown(handler.GetHwnd(), VkMenu, ModAlt);
        handler.GetMessageQueue().KeyUp(handler.GetHwnd(), VkMenu, 0);
        EXPECT_TRUE(this->Pump());
        // In neither mode does Alt alone turn into an input event.
        EXPECT_EQ(this->input->FirstEvent(), nullptr);
        this->gfx->CloseDisplay();
    }
}

TEST_F(D3D9Test, TheErrorBoxShowsWithTheApplicationWindowMinimised)
{
    // full screen, where the box would sit behind the window
    this->gfx->SetDisplayMode(Mode(DM::Fullscreen));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    nEnv* hwnd = static_cast<nEnv*>(this->ks->Lookup("/sys/env/hwnd"));
    ASSERT_NE(nullptr, hwnd);
    // The window is found through the id published in /sys/env/hwnd.
    Window* window = Window::FromId(uint32_t(hwnd->GetI()));
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->IsMinimized());
    ASSERT_TRUE(window->IsFullscreen());

    // "errors" is the name that prefixes each message the handler shows.
    nWin32LogHandler handler("errors");
    ASSERT_TRUE(handler.Open());
    testing::internal::CaptureStderr();
    Error(&handler, "%s\n", "it broke");
    // The box text goes to stderr here, prefixed with the handler's name.
    EXPECT_EQ("errors: it broke\n", testing::internal::GetCapturedStderr()) << "the box";
    // Showing the box minimises the fullscreen window and takes it out of fullscreen.
    EXPECT_TRUE(window->IsMinimized());
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_FALSE(handler.IsOpen()) << "the handler is done before the program ends";

    // a window id that names no window, or a variable of another type, is
    // left alone
    for (const char* value : {"0", "12345", "text"})
    {
        SCOPED_TRACE(value);
        // "text" needs a string variable, so the integer variable is released and a new nenv takes
        // its place before SetS.
        if (0 == strcmp(value, "text"))
        {
            hwnd->Release();
            hwnd = static_cast<nEnv*>(this->ks->New("nenv", "/sys/env/hwnd"));
            hwnd->SetS(value);
        }
        else
        {
            // atoi gives 0 and 12345, ids that name no window.
            hwnd->SetI(atoi(value));
        }
        nWin32LogHandler other("errors");
        ASSERT_TRUE(other.Open());
        testing::internal::CaptureStderr();
        Error(&other, "%s\n", "again");
        // In each case the box still appears.
        EXPECT_EQ("errors: again\n", testing::internal::GetCapturedStderr());
    }
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, TheWindowShowsTheIconOfTheDisplayMode)
{
    const std::string icons = testenv::MakeTempDir("textures");
    // Two one-colour icons and one file that is not an image, under icons/ of the directory the
    // "textures" assign points at.
    WritePng(icons + "/icons/Icon.png", 0xFF2040A0u);
    WritePng(icons + "/icons/Ship.png", 0xFFA04020u);
    ASSERT_TRUE(testenv::WriteFile(icons + "/icons/Broken.png", "no picture"));
    nFileServer2::Instance()->SetAssign("textures", (icons + "/").c_str());

    // the mode's icon shows when the window is shown
    this->gfx->SetDisplayMode(Mode(DM::Windowed));
    // A windowed mode made here names "Icon" as its icon.
    EXPECT_STREQ("Icon", this->gfx->GetDisplayMode().GetIcon().Get());
    ASSERT_TRUE(this->gfx->OpenDisplay());
    Window* window = this->gfx->GetWindowHandler().GetWindow();
    EXPECT_EQ("Icon", window->IconName());

    // "seticon" changes the open window too; a name without a picture
    // leaves the icon as it is and says why
    cmdcall::Call(this->gfx, "seticon", {"Ship"});
    // seticon changes both the mode's icon name and the open window's icon.
    EXPECT_STREQ("Ship", this->gfx->GetDisplayMode().GetIcon().Get());
    EXPECT_EQ("Ship", window->IconName());
    for (const char* bad : {"Missing", "Broken"})
    {
        SCOPED_TRACE(bad);
        this->log->text.clear();
        cmdcall::Call(this->gfx, "seticon", {bad});
        // The mode takes the bad name anyway. The window keeps Ship, and the log says which name
        // had no picture.
        EXPECT_STREQ(bad, this->gfx->GetDisplayMode().GetIcon().Get());
        EXPECT_EQ("Ship", window->IconName());
        EXPECT_NE(std::string::npos, this->log->text.find(std::string("no window icon '") + bad + "'"))
            << this->log->text;
    }
    this->gfx->CloseDisplay();
}

TEST_F(D3D9Test, APaintShowsTheLastFrameAgainOnlyInAWindowOutsideDialogBoxMode)
{
    for (DM::Type type : {DM::Windowed, DM::Fullscreen})
    {
        SCOPED_TRACE(DM::TypeToString(type));
        this->gfx->SetDisplayMode(Mode(type));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        nD3D9WindowHandler& handler = this->gfx->GetWindowHandler();
        // The present count before the repaint message.
        const uint32_t before = this->Device()->NumPresents();
        handler.GetMessageQueue().Exposed(handler.GetHwnd());
        EXPECT_TRUE(this->Pump());
        // A windowed display presents its last frame once more; a fullscreen one does not.
        const uint32_t shown = type == DM::Windowed ? 1u : 0u;
        EXPECT_EQ(before + shown, this->Device()->NumPresents());

        // while a dialog box is up the device shows nothing of its own
        this->gfx->EnterDialogBoxMode();
        // In dialog box mode, an exposed window adds no present in either mode.
        handler.GetMessageQueue().Exposed(handler.GetHwnd());
        EXPECT_TRUE(this->Pump());
        EXPECT_EQ(before + shown, this->Device()->NumPresents());
        this->gfx->LeaveDialogBoxMode();
        this->gfx->CloseDisplay();
    }
}

TEST_F(D3D9Test, TheWindowTitleIsTheDisplayModesAndChangesAnOpenWindow)
{
    // Set before the display opens, the title is stored in the display mode.
    this->gfx->SetWindowTitle("Before");
    EXPECT_STREQ("Before", this->gfx->GetDisplayMode().GetWindowTitle().Get());
    ASSERT_TRUE(this->gfx->OpenDisplay());
    Window* window = this->gfx->GetWindowHandler().GetWindow();
    EXPECT_EQ("Before", window->Title());

    // While the display is open, setting the title changes the window and the stored mode
    // together.
    this->gfx->SetWindowTitle("While open");
    EXPECT_EQ("While open", window->Title());
    EXPECT_STREQ("While open", this->gfx->GetDisplayMode().GetWindowTitle().Get());
    // the next opening shows the title too
    this->gfx->CloseDisplay();
    // The reopened window is made with the last title set.
    ASSERT_TRUE(this->gfx->OpenDisplay());
    EXPECT_EQ("While open", this->gfx->GetWindowHandler().GetWindow()->Title());
    this->gfx->CloseDisplay();
}
