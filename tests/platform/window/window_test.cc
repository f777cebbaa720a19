/*
 * Tests the window layer with no display: window classes and windows (creation, lookup by id,
 * placement, icons) and the MessageQueue that turns key, text, mouse and close input into
 * messages. Also covered are the accelerator table, default handling of system commands, requests
 * from other threads to bring a window to the front, SDL key translation and the choice of video
 * back end. Drain empties the queue into readable strings so that each test compares a whole
 * message sequence. The WindowTest fixture registers two classes, one with double clicks, creates
 * one window of each, and afterwards destroys both windows before unregistering the classes.
 */
#include "platform/window/accelerator.h"
#include "platform/window/messagequeue.h"
#include "platform/window/sdlinput.h"
#include "platform/window/virtualkey.h"
#include "platform/window/window.h"
#include "platform/system/deviceprobe.h"

#include "support/forkchild.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace platform::window;

namespace
{
/// every waiting message as "Type(code)" or "Type(x,y)" for mouse messages
std::vector<std::string> Drain(MessageQueue& q)
{
    std::vector<std::string> out;
    Message m;
    while (q.Peek(&m))
    {
        // Mouse messages always show their position, even (0,0); other messages show their code
        // only when it is non-zero, so messages such as SetCursor or Close appear bare.
        std::string s = MessageTypeName(m.type);
        if (IsButtonMessage(m.type) || m.type == MessageType::MouseMove)
        {
            s += "(" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
        }
        else if (m.code != 0)
        {
            s += "(" + std::to_string(m.code) + ")";
        }
        out.push_back(s);
    }
    return out;
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterWindowClass({"dbl", ClassDoubleClicks}));
        ASSERT_TRUE(RegisterWindowClass({"plain", 0}));
        this->window = Window::Create("dbl", "test", StyleOverlappedWindow | StyleMinimize, 0, nullptr);
        this->plain = Window::Create("plain", "test", StyleOverlappedWindow, 0, nullptr);
        ASSERT_TRUE(this->window && this->plain);
    }
    void TearDown() override
    {
        // The windows go first because unregistering a class that still has a live window fails,
        // as the first test checks.
        this->window.reset();
        this->plain.reset();
        EXPECT_TRUE(UnregisterWindowClass("dbl"));
        EXPECT_TRUE(UnregisterWindowClass("plain"));
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Window> plain;
    MessageQueue q;
};
}

TEST_F(WindowTest, WindowsComeFromRegisteredClassesAndAreFoundById)
{
    EXPECT_FALSE(RegisterWindowClass({"dbl", 0})) << "a class name is registered once";
    std::string error;
    // Creating from an unregistered class returns null and names the class in the error text.
    EXPECT_EQ(Window::Create("unknown", "x", 0, 0, &error), nullptr);
    EXPECT_NE(error.find("unknown"), std::string::npos);
    EXPECT_FALSE(UnregisterWindowClass("dbl")) << "a window of the class lives";

    // tests run without a display
    EXPECT_TRUE(this->window->IsHeadless());
    EXPECT_EQ(Window::FromId(this->window->Id()), this->window.get());
    // StyleMinimize makes the window start minimised and hidden; SetPlacement then shows it at the
    // given client size and, with TopMost, on top.
    EXPECT_TRUE(this->window->IsMinimized());
    EXPECT_FALSE(this->window->IsVisible());
    int w = 0;
    int h = 0;
    this->window->SetPlacement(10, 20, 320, 200, ZOrder::TopMost);
    ASSERT_TRUE(Window::ClientSizeOf(this->window->Id(), &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(this->window->IsVisible());
    EXPECT_TRUE(this->window->IsTopMost());
    const uint32_t id = this->window->Id();
    // Destroying the window removes its id from lookup, so FromId and ClientSizeOf both fail for
    // it afterwards.
    this->window.reset();
    EXPECT_EQ(Window::FromId(id), nullptr);
    EXPECT_FALSE(Window::ClientSizeOf(id, &w, &h));
}

TEST_F(WindowTest, KeysWithAltAreSystemKeysAndSomeKeysBringTheirCharacter)
{
    const uint32_t w = this->window->Id();
    const struct
    {
        std::vector<std::pair<uint32_t, uint32_t>> presses;   ///< (key, modifiers), down then up
        std::vector<std::string> expected;
    } cases[] = {
        {{{'A', 0}}, {"KeyDown(65)", "KeyUp(65)"}},
        {{{'A', ModShift | ModCtrl}}, {"KeyDown(65)", "KeyUp(65)"}},
        {{{VkBack, 0}}, {"KeyDown(8)", "Char(8)", "KeyUp(8)"}},
        {{{VkReturn, 0}}, {"KeyDown(13)", "Char(13)", "KeyUp(13)"}},
        {{{VkTab, 0}}, {"KeyDown(9)", "Char(9)", "KeyUp(9)"}},
        {{{VkEscape, 0}}, {"KeyDown(27)", "Char(27)", "KeyUp(27)"}},
        {{{'X', ModAlt}}, {"SysKeyDown(88)", "SysKeyUp(88)"}},
        {{{VkF10, 0}}, {"SysKeyDown(121)", "SysKeyUp(121)"}},
        // Alt alone asks for the menu
        {{{VkMenu, 0}}, {"SysKeyDown(18)", "SysKeyUp(18)", "SysCommand(6)"}},
    };
    // Backspace, Return, Tab and Escape add a Char between down and up, letters get none even with
    // Shift or Ctrl, and Alt or F10 turn the pair into system keys.
    for (const auto& c : cases)
    {
        for (const auto& p : c.presses)
        {
            this->q.KeyDown(w, p.first, p.second);
            this->q.KeyUp(w, p.first, p.second);
        }
        EXPECT_EQ(Drain(this->q), c.expected);
    }
    // Alt with another key in between is no menu request
    this->q.KeyDown(w, VkMenu, ModAlt);
    this->q.KeyDown(w, 'X', ModAlt);
    this->q.KeyUp(w, 'X', ModAlt);
    // VkMenu is a system key even with no modifier flags, as in the Alt case above, so its release
    // is a SysKeyUp.
    this->q.KeyUp(w, VkMenu, 0);
    EXPECT_EQ(Drain(this->q),
              (std::vector<std::string>{"SysKeyDown(18)", "SysKeyDown(88)", "SysKeyUp(88)", "SysKeyUp(18)"}));
}

TEST_F(WindowTest, TextBecomesOneCharacterPerCodePoint)
{
    const uint32_t w = this->window->Id();
    // Sequences of one, two, three and four UTF-8 bytes each become a single Char whose code is
    // the code point.
    this->q.Text(w, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0);
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"Char(97)", "Char(233)", "Char(8364)", "Char(128512)"}));
    // broken sequences are skipped byte by byte, never read past the end
    this->q.Text(w, std::string("\xC3") + "b" + "\xFF" + "\xE2\x82", 0);
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"Char(98)"}));
}

TEST_F(WindowTest, QuickSecondPressIsADoubleClickForWindowsThatWantThem)
{
    const uint32_t w = this->window->Id();
    const struct
    {
        const char* what;
        uint32_t window;
        MouseButton second;
        int dx;
        uint32_t dt;
        const char* expected;
    } cases[] = {
        {"quick, close by", w, ButtonLeft, 2, 500, "LButtonDblClk(12,10)"},
        {"too slow", w, ButtonLeft, 0, 501, "LButtonDown(10,10)"},
        {"too far", w, ButtonLeft, 3, 100, "LButtonDown(13,10)"},
        {"other button", w, ButtonRight, 0, 100, "RButtonDown(10,10)"},
        {"class without double clicks", this->plain->Id(), ButtonLeft, 0, 100, "LButtonDown(10,10)"},
    };
    // Each case presses left at (10,10) at time t, releases 10 later, then presses the case's
    // button dx to the right and dt after the first press. The cases are 10000 apart, so none
    // pairs with the one before. A press within 500 and within 2 pixels counts as a double click;
    // 501 or 3 pixels does not.
    uint32_t t = 10000;
    for (const auto& c : cases)
    {
        this->q.MouseButton(c.window, ButtonLeft, true, 10, 10, t, 0);
        this->q.MouseButton(c.window, ButtonLeft, false, 10, 10, t + 10, 0);
        this->q.MouseButton(c.window, c.second, true, 10 + c.dx, 10, t + c.dt, 0);
        const std::vector<std::string> got = Drain(this->q);
        ASSERT_EQ(got.size(), 3u) << c.what;
        EXPECT_EQ(got[2], c.expected) << c.what;
        t += 10000;
    }
    // a third press starts over
    this->q.MouseButton(w, ButtonMiddle, true, 5, 5, t, 0);
    this->q.MouseButton(w, ButtonMiddle, true, 5, 5, t + 100, 0);
    this->q.MouseButton(w, ButtonMiddle, true, 5, 5, t + 200, 0);
    EXPECT_EQ(Drain(this->q),
              (std::vector<std::string>{"MButtonDown(5,5)", "MButtonDblClk(5,5)", "MButtonDown(5,5)"}));
    // every move asks for the cursor first
    this->q.MouseMove(w, 3, 4, 0);
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"SetCursor", "MouseMove(3,4)"}));
}

TEST_F(WindowTest, AltReturnIsTheAcceleratorCommand)
{
    // Translate matches only key-down messages whose key and modifiers are exactly those of an
    // entry, so Ctrl+Alt+Return, a release and Alt+Space yield nothing; a match becomes a Command
    // for the same window.
    AcceleratorTable table({{VkReturn, ModAlt, 1001}});
    const uint32_t w = this->window->Id();
    const struct
    {
        uint32_t key;
        uint32_t modifiers;
        bool up;
        bool expected;
    } cases[] = {
        {VkReturn, ModAlt, false, true},          {VkReturn, 0, false, false},
        {VkReturn, ModAlt | ModCtrl, false, false}, {VkReturn, ModAlt, true, false},
        {VkSpace, ModAlt, false, false},
    };
    for (const auto& c : cases)
    {
        if (c.up)
        {
            this->q.KeyUp(w, c.key, c.modifiers);
        }
        else
        {
            this->q.KeyDown(w, c.key, c.modifiers);
        }
        Message m;
        ASSERT_TRUE(this->q.Peek(&m));
        Message command;
        EXPECT_EQ(table.Translate(m, &command), c.expected) << c.key << " " << c.modifiers;
        if (c.expected)
        {
            EXPECT_EQ(command.type, MessageType::Command);
            EXPECT_EQ(command.code, 1001u);
            EXPECT_EQ(command.window, w);
        }
        // Clear empties the queue so that the next case's Peek sees only its own message.
        this->q.Clear();
    }
}

TEST_F(WindowTest, DefaultProcessingActsOnSystemCommands)
{
    const uint32_t w = this->window->Id();
    this->window->SetPlacement(0, 0, 100, 80, ZOrder::NotTopMost);
    Message m;
    m.type = MessageType::SysCommand;
    m.window = w;
    m.code = uint32_t(SysCommandType::Maximize);
    // Maximize and Minimize change the window state at once and each queue a Size message with its
    // code (2, then 1); Move adds nothing to the queue here.
    this->q.DefaultProcessing(m);
    EXPECT_TRUE(this->window->IsMaximized());
    m.code = uint32_t(SysCommandType::Minimize);
    this->q.DefaultProcessing(m);
    EXPECT_TRUE(this->window->IsMinimized());
    m.code = uint32_t(SysCommandType::Move);
    this->q.DefaultProcessing(m);
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"Size(2)", "Size(1)"}));

    // the close button: a system command whose default asks the owner to close
    this->q.CloseRequest(w);
    // CloseRequest queues a SysCommand rather than Close; the default for that command queues
    // Close, and the default for Close queues nothing.
    ASSERT_TRUE(this->q.Peek(&m));
    EXPECT_EQ(m.type, MessageType::SysCommand);
    this->q.DefaultProcessing(m);
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"Close"}));
    m.type = MessageType::Close;
    this->q.DefaultProcessing(m);
    EXPECT_TRUE(Drain(this->q).empty()) << "closing is the owner's decision";
}

TEST_F(WindowTest, AWindowAskedFromAnotherThreadComesToTheFrontAtTheNextPump)
{
    // "window" is minimised, "plain" shown
    this->plain->SetPlacement(0, 0, 100, 80, ZOrder::NotTopMost);
    // RequestFront, called on another thread, only records the request; the windows change when
    // the owning thread drains its queue.
    bool found[4] = {};
    std::thread asker([&found] {
        found[0] = RequestFront("dbl", "test");
        found[1] = RequestFront("plain", "test");
        found[2] = RequestFront("dbl", "other title");
        found[3] = RequestFront("other class", "test");
    });
    asker.join();
    EXPECT_TRUE(found[0]);
    EXPECT_TRUE(found[1]);
    EXPECT_FALSE(found[2]) << "the title must match";
    EXPECT_FALSE(found[3]) << "the class must match";
    EXPECT_TRUE(this->window->IsMinimized()) << "nothing happens off the pumping thread";

    // restored with its Size message, then focused; the shown one is only
    // focused
    EXPECT_EQ(Drain(this->q), (std::vector<std::string>{"Size", "SetFocus", "SetFocus"}));
    EXPECT_FALSE(this->window->IsMinimized());
    EXPECT_TRUE(this->window->IsVisible());
    EXPECT_TRUE(Drain(this->q).empty()) << "a request is served once";

    // a new title is found by its new name; a window gone is found no more
    this->window->SetTitle("renamed");
    // Lookup uses the current title, so the old title no longer matches.
    EXPECT_FALSE(RequestFront("dbl", "test"));
    EXPECT_TRUE(RequestFront("dbl", "renamed"));
    this->window.reset();
    EXPECT_TRUE(Drain(this->q).empty()) << "the request of a window gone is dropped";
    EXPECT_FALSE(RequestFront("dbl", "renamed"));
}

TEST_F(WindowTest, TheIconSetIsNamed)
{
    EXPECT_EQ("", this->window->IconName()) << "the system's icon at first";
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x00000000u};
    // The pixels are 32-bit values for a 2 x 2 icon; a null pixel pointer or a zero width keeps
    // the earlier icon and its name.
    this->window->SetIcon("Icon", pixels, 2, 2);
    EXPECT_EQ("Icon", this->window->IconName());
    this->window->SetIcon("Broken", nullptr, 2, 2);
    this->window->SetIcon("Empty", pixels, 0, 2);
    EXPECT_EQ("Icon", this->window->IconName()) << "an icon without pixels changes nothing";
}

TEST(SdlInput, KeyCodesBecomeVirtualKeys)
{
    // Letters and digits map to their upper-case character codes and both Enter keys to VkReturn.
    // Function and keypad keys map to consecutive ranges from VkF1 and VkNumpad0, and a key with
    // no mapping gives VkNone.
    const std::pair<int32_t, uint32_t> cases[] = {
        {SDLK_a, 'A'},           {SDLK_z, 'Z'},          {SDLK_0, '0'},          {SDLK_RETURN, VkReturn},
        {SDLK_KP_ENTER, VkReturn}, {SDLK_F1, VkF1},       {SDLK_F24, VkF1 + 23},  {SDLK_KP_0, VkNumpad0},
        {SDLK_KP_9, VkNumpad0 + 9}, {SDLK_RALT, VkMenu},  {SDLK_BACKQUOTE, VkOem3}, {SDLK_EQUALS, VkOemPlus},
        {SDLK_VOLUMEUP, VkNone},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VirtualKeyFromSdl(c.first), c.second) << c.first;
    }
}

// a container or a headless CI run has no display and often no runtime
// folder: the start must not try a Wayland connection that prints its
// complaint before the program's own log
TEST(VideoBackEnd, WithoutADisplayNothingIsTriedAndNothingPrinted)
{
    const struct
    {
        const char* what;
        const char* xDisplay;
        const char* waylandDisplay;
        bool runtimeDir;
    } cases[] = {
        {"no display at all", nullptr, nullptr, false},
        {"a Wayland display name without its runtime folder", nullptr, "wayland-0", false},
        {"an X display that does not answer", ":97", nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case runs in a forked child, so the environment changes and the redirected stderr
        // never touch this process. The child points descriptor 2 at a temporary file, runs the
        // display probe, the graphics check and a window's creation, and returns whatever was
        // printed, joined with the probe result and back end. '|none|offscreen' thus means nothing
        // was printed, no display was found and the offscreen back end was chosen.
        const forkchild::Outcome outcome = forkchild::Run([&c] {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            if (c.xDisplay)
            {
                setenv("DISPLAY", c.xDisplay, 1);
            }
            if (c.waylandDisplay)
            {
                setenv("WAYLAND_DISPLAY", c.waylandDisplay, 1);
            }
            if (!c.runtimeDir)
            {
                unsetenv("XDG_RUNTIME_DIR");
            }
            FILE* errors = tmpfile();
            if (!errors)
            {
                return std::string("no temporary file");
            }
            // Flushing before dup2 keeps earlier buffered output out of the file.
            fflush(stderr);
            dup2(fileno(errors), 2);
            const bool available = DisplayAvailable();
            platform::CanOpenGraphicsContext();
            RegisterWindowClass({"headless", 0});
            std::unique_ptr<Window> w = Window::Create("headless", "t", StyleOverlappedWindow, 0, nullptr);
            const std::string backEnd = VideoBackEnd();
            w.reset();
            // Flushing again pushes everything the calls printed into the file before it is read
            // back from the start.
            fflush(stderr);
            std::string printed;
            rewind(errors);
            for (int ch; (ch = fgetc(errors)) != EOF;)
            {
                printed += char(ch);
            }
            return printed + "|" + (available ? "display" : "none") + "|" + backEnd;
        });
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ("|none|offscreen", outcome.report);
    }
}
