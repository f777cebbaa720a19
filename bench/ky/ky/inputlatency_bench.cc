//------------------------------------------------------------------------------
//  BM_InputToDisplayFrames: how many frames a player waits to see a pointer
//  move. The game's menu (1024 x 768 on the GL device, on the X display
//  DISPLAY names) gets mouse moves onto the first stage's button and off
//  it, pushed into SDL's event queue between two frames; each swap notes
//  the button's pixel (the swap record double, tests/support/swaprecord.h),
//  and "swaps" counts the swaps from the push to the first that shows the
//  button's new tint (the median of the moves, "swaps_max" the most).
//  Beside it a raw SDL and GL frame loop of our own with the same present
//  schedule - each frame takes SDL's events, draws a scene into a
//  framebuffer, then the button onto the window in the tint the last move
//  gives, and swaps - the least a frame loop can do: "raw_swaps"; "ratio"
//  is swaps over raw_swaps. Without a display the game's window is
//  headless, with no swaps to watch: only the raw loop runs, on SDL's
//  offscreen driver.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"
#include "support/stagegame.h"
#include "support/swaprecord.h"

#include "gfx2/nd3d9server.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
const int Width = 1024;
const int Height = 768;
/// the first stage's button in the menu: the pointer on it, a pixel of it
/// beside the pointer, and the pointer off it (the menu's layout)
const int OnX = Width * 30 / 100;
const int OnY = Height * 2667 / 10000;
const int PixelX = Width * 34 / 100;
const int PixelY = Height * 25 / 100;
const int OffX = Width * 75 / 100;
const int OffY = Height * 60 / 100;
/// frames a move may take before the run counts it as never shown
const int MostSwaps = 12;

void PushMotion(SDL_Window* window, int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

int Distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    }
    return d;
}

/// the swap record watches the button's pixel while it lives
struct WatchedButton
{
    WatchedButton() { swaprecord::Watch(PixelX, PixelY); }
    ~WatchedButton()
    {
        swaprecord::Stop();
        swaprecord::Watch(-1, -1);
    }
};

/// A frame loop's two tints of the button, and the swaps a move takes to
/// show.
class Mover
{
public:
    Mover(SDL_Window* window, const std::function<void()>& frame) : window(window), frame(frame) {}

    /// the tints on and off, each after the loop has settled
    void Learn()
    {
        this->on = this->Settled(OnX, OnY);
        this->off = this->Settled(OffX, OffY);
    }

    /// the tints differ enough to tell them apart (the game's button by
    /// about 20 of 765, the light of its background by a few)
    bool Tells() const { return Distance(this->on, this->off) >= 12; }

    /// the swaps from a move (onto the button or off it) to the first that
    /// shows it; MostSwaps + 1 when none did
    int Move(bool onto)
    {
        const uint32_t want = onto ? this->on : this->off;
        const uint32_t other = onto ? this->off : this->on;
        swaprecord::Clear();
        PushMotion(this->window, onto ? OnX : OffX, onto ? OnY : OffY);
        for (int f = 0; f < MostSwaps; ++f)
        {
            this->frame();
            const std::vector<uint32_t> pixels = swaprecord::Pixels();
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                if (Distance(pixels[i], want) < Distance(pixels[i], other))
                {
                    return int(i) + 1;
                }
            }
        }
        return MostSwaps + 1;
    }

private:
    uint32_t Settled(int x, int y)
    {
        PushMotion(this->window, x, y);
        for (int f = 0; f < 8; ++f)
        {
            this->frame();
        }
        swaprecord::Clear();
        this->frame();
        const std::vector<uint32_t> pixels = swaprecord::Pixels();
        return pixels.empty() ? 0 : pixels.back();
    }

    SDL_Window* window;
    std::function<void()> frame;
    uint32_t on = 0;
    uint32_t off = 0;
};

/// The raw frame loop: SDL's events, a scene into a framebuffer, the button
/// onto the window in its tint, the swap.
class RawLoop
{
public:
    RawLoop()
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        this->window = SDL_CreateWindow("raw", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
        this->context = this->window ? SDL_GL_CreateContext(this->window) : nullptr;
        if (!this->context)
        {
            return;
        }
        SDL_GL_SetSwapInterval(0);
        glGenRenderbuffers(1, &this->colour);
        glBindRenderbuffer(GL_RENDERBUFFER, this->colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
        glGenFramebuffers(1, &this->scene);
        glBindFramebuffer(GL_FRAMEBUFFER, this->scene);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->colour);
    }

    ~RawLoop()
    {
        if (this->context)
        {
            glDeleteFramebuffers(1, &this->scene);
            glDeleteRenderbuffers(1, &this->colour);
            SDL_GL_DeleteContext(this->context);
        }
        if (this->window)
        {
            SDL_DestroyWindow(this->window);
        }
    }

    SDL_Window* Window() const { return this->context ? this->window : nullptr; }

    void Frame()
    {
        SDL_PumpEvents();
        SDL_Event events[16];
        int n = 0;
        while ((n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        {
            for (int i = 0; i < n; ++i)
            {
                if (SDL_MOUSEMOTION == events[i].type)
                {
                    this->hovered = events[i].motion.x < Width / 2 && events[i].motion.y < Height / 2;
                }
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, this->scene);
        glViewport(0, 0, Width, Height);
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // the button: the window's upper left quarter, the GL rows upward
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, Height / 2, Width / 2, Height / 2);
        const float tint = this->hovered ? 0.9f : 0.3f;
        glClearColor(tint, tint, tint, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(this->window);
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint colour = 0;
    GLuint scene = 0;
    bool hovered = false;
};

/// the swaps of each move, onto the button and off it in turn
std::vector<int> Moves(Mover& mover, int moves)
{
    std::vector<int> swaps;
    for (int i = 0; i < moves; ++i)
    {
        swaps.push_back(mover.Move(0 == i % 2));
    }
    return swaps;
}

double Median(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

/// the raw loop's swaps of as many moves, on a window of its own; empty
/// without one
std::vector<int> RawMoves(int moves)
{
    std::vector<int> swaps;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return swaps;
    }
    {
        RawLoop raw;
        if (raw.Window())
        {
            Mover mover(raw.Window(), [&raw] { raw.Frame(); });
            // the window system's own first events (the pointer entering
            // the new window) come in the first frames
            for (int f = 0; f < 30; ++f)
            {
                raw.Frame();
            }
            mover.Learn();
            swaps = Moves(mover, moves);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return swaps;
}

void BM_InputToDisplayFrames(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 0);
    const bool display = getenv("DISPLAY") && getenv("DISPLAY")[0];
    if (!display)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    const int moves = sidebyside::Smoke() ? 2 : 20;
    WatchedButton watched;
    // the raw side first, so neither window takes the other's events
    const std::vector<int> raw = RawMoves(moves);
    if (raw.empty() || Median(raw) > MostSwaps)
    {
        state.SkipWithError("no window for the raw loop, or its moves never showed");
        return;
    }
    state.counters["raw_swaps"] = Median(raw);
    if (!display)
    {
        // the game's window is headless without one: no swaps to watch
        for (auto _ : state)
        {
        }
        state.SetLabel("no display: the raw loop alone");
        return;
    }
    stagegame::StageGame game("gl", Width, Height, true);
    auto* device = game.IsOpen() ? dynamic_cast<platform::gfx::GLDevice*>(nD3D9Server::Instance()->GetD3DDevice())
                                 : nullptr;
    SDL_Window* window = device ? static_cast<SDL_Window*>(device->Context()->Window()) : nullptr;
    if (!window)
    {
        state.SkipWithError("the game has no GL window");
        return;
    }
    Mover mover(window, [&game] { game.WholeFrame(); });
    // the menu's first frames compile its shader variants
    for (int f = 0; f < 30; ++f)
    {
        game.WholeFrame();
    }
    mover.Learn();
    if (!mover.Tells())
    {
        state.SkipWithError("the button's tint did not change under the pointer");
        return;
    }
    std::vector<int> swaps;
    for (auto _ : state)
    {
        const std::vector<int> some = Moves(mover, 2);
        swaps.insert(swaps.end(), some.begin(), some.end());
    }
    state.counters["swaps"] = Median(swaps);
    state.counters["swaps_max"] = *std::max_element(swaps.begin(), swaps.end());
    state.counters["ratio"] = Median(swaps) / Median(raw);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) +
                   (device->RendersToWindow() ? ", into the window" : ", through a framebuffer"));
}
BENCHMARK(BM_InputToDisplayFrames)->Unit(benchmark::kMillisecond)->Iterations(sidebyside::Smoke() ? 1 : 10);
}
