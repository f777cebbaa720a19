//------------------------------------------------------------------------------
//  nDShowServer
//------------------------------------------------------------------------------
#include "video/ndshowserver.h"
#include "file/nfileserver2.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "platform/video/filtergraph.h"
#include "platform/window/window.h"
#include "resource/nresourceserver.h"
#include "video/nvideoplayer.h"

// the graph's calls are checked the way their results read
#define SUCCEEDED(hr) platform::video::Succeeded(hr)

N_IMPLEMENT_CLASS(nDShowServer, "nvideoserver")

namespace
{
/// the style of the video window: a child clipped like its siblings
const uint32_t VideoWindowStyle = platform::window::StyleChild | platform::window::StyleClipSiblings |
                                  platform::window::StyleClipChildren;

// On failure the out pointer is set to null, so ReleaseInterface can be applied to it either way.
template <class IFACE>
platform::video::HResult Query(platform::video::GraphBuilder* graph, platform::video::InterfaceId id, IFACE** iface)
{
    void* out = nullptr;
    const platform::video::HResult hr = graph->QueryInterface(id, &out);
    *iface = SUCCEEDED(hr) ? static_cast<IFACE*>(out) : nullptr;
    return hr;
}

// Takes the pointer by reference and nulls it, so a second release does nothing and the null
// asserts in Open and PlayFile hold after Stop.
template <class IFACE> void ReleaseInterface(IFACE*& iface)
{
    if (iface)
    {
        iface->Release();
        iface = nullptr;
    }
}
}

// The graph interfaces stay null until PlayFile creates them.
nDShowServer::nDShowServer() :
    refHwnd("/sys/env/hwnd"),
    refInputServer("/sys/servers/input"),
    graphBuilder(nullptr),
    mediaControl(nullptr),
    mediaEvent(nullptr),
    videoWindow(nullptr),
    basicVideo(nullptr),
    skipInputOnce(false),
    lastTime(0.0),
    timeStarted(false)
{
}

nDShowServer::~nDShowServer()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

// No graph may be left over from earlier playback; only PlayFile creates these interfaces.
bool nDShowServer::Open()
{
    n_assert(!this->IsOpen());
    n_assert(0 == this->graphBuilder);
    n_assert(0 == this->mediaControl);
    n_assert(0 == this->mediaEvent);
    n_assert(0 == this->videoWindow);
    n_assert(0 == this->basicVideo);
    return nVideoServer::Open();
}

// Deletes from the front until the list is empty, because DeleteVideoPlayer erases each player
// from players; an upward index would skip entries.
void nDShowServer::Close()
{
    n_assert(this->IsOpen());
    while (this->players.Size() > 0)
    {
        this->DeleteVideoPlayer(this->players[0]);
    }
    if (this->IsPlaying())
    {
        this->Stop();
    }
    nVideoServer::Close();
}

// Interfaces queried from the graph builder are released before the builder itself.
void nDShowServer::ReleaseGraph()
{
    ReleaseInterface(this->basicVideo);
    ReleaseInterface(this->videoWindow);
    ReleaseInterface(this->mediaControl);
    ReleaseInterface(this->mediaEvent);
    ReleaseInterface(this->graphBuilder);
}

// Stops any running video, enters dialog box mode, builds a graph for the mangled path and queries
// its interfaces. It then makes the video window a child of the application window and runs the
// graph. A render failure releases the graph, leaves dialog mode and returns false. On success
// dialog mode lasts until Stop.
bool nDShowServer::PlayFile(const char* filename)
{
    n_assert(filename);
    if (this->IsPlaying())
    {
        this->Stop();
    }
    n_assert(0 == this->graphBuilder);
    n_assert(0 == this->mediaControl);
    n_assert(0 == this->mediaEvent);
    n_assert(0 == this->videoWindow);
    n_assert(0 == this->basicVideo);

    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->EnterDialogBoxMode();
    const nString mangledPath = nFileServer2::Instance()->ManglePath(filename);

    platform::video::HResult hr = platform::video::CreateFilterGraph(&this->graphBuilder);
    if (!SUCCEEDED(hr))
    {
        n_fatal_error("nDShowServer: could not create DirectShow filter graph!");
    }
    hr = this->graphBuilder->RenderFile(mangledPath.Get());
    if (!SUCCEEDED(hr))
    {
        // a video that cannot play is skipped, not the end of the program
        n_log_print("nDShowServer::PlayFile(): could not render file '%s' (%s)\n", mangledPath.Get(),
                    this->graphBuilder->GetLastError().c_str());
        this->ReleaseGraph();
        gfx->LeaveDialogBoxMode();
        return false;
    }
    using platform::video::InterfaceId;
    hr = Query(this->graphBuilder, InterfaceId::MediaControl, &this->mediaControl);
    n_assert(SUCCEEDED(hr));
    hr = Query(this->graphBuilder, InterfaceId::MediaEvent, &this->mediaEvent);
    n_assert(SUCCEEDED(hr));
    hr = Query(this->graphBuilder, InterfaceId::VideoWindow, &this->videoWindow);
    n_assert(SUCCEEDED(hr));
    // BasicVideo is optional and its result is not checked; without it the video fills the client
    // area whatever the scaling setting.
    Query(this->graphBuilder, InterfaceId::BasicVideo, &this->basicVideo);

    // the application window's client rectangle
    const uint32_t hwnd = uint32_t(this->refHwnd->GetI());
    int clientWidth = 0;
    int clientHeight = 0;
    platform::window::Window::ClientSizeOf(hwnd, &clientWidth, &clientHeight);
    long left = 0;
    long top = 0;
    long width = clientWidth;
    long height = clientHeight;
    // Example: a 640x480 video in an 800x600 client area sits at left 80, top 60. A 1024x768 video
    // gets -112, -84.
    if (!this->GetEnableScaling() && this->basicVideo)
    {
        // centred at its own size; a larger video is cut by the window
        this->basicVideo->GetVideoSize(&width, &height);
        left = (clientWidth - width) / 2;
        top = (clientHeight - height) / 2;
    }

    hr = this->videoWindow->put_AutoShow(true);
    n_assert(SUCCEEDED(hr));
    hr = this->videoWindow->put_Owner(hwnd);
    n_assert(SUCCEEDED(hr));
    hr = this->videoWindow->put_WindowStyle(VideoWindowStyle);
    n_assert(SUCCEEDED(hr));
    hr = this->videoWindow->SetWindowPosition(left, top, width, height);
    n_assert(SUCCEEDED(hr));
    hr = this->videoWindow->put_MessageDrain(hwnd);
    n_assert(SUCCEEDED(hr));
    hr = this->videoWindow->HideCursor(true);
    n_assert(SUCCEEDED(hr));

    hr = this->mediaControl->Run();
    n_assert(SUCCEEDED(hr));
    // Makes the first Trigger after playback starts ignore that frame's input events.
    this->skipInputOnce = true;
    return nVideoServer::PlayFile(filename);
}

// Leaves the dialog box mode entered by PlayFile, releases the graph and restores the application
// window if it is found.
void nDShowServer::Stop()
{
    n_assert(this->IsPlaying());
    nGfxServer2::Instance()->LeaveDialogBoxMode();
    this->ReleaseGraph();
    platform::window::Window* window = platform::window::Window::FromId(uint32_t(this->refHwnd->GetI()));
    if (window)
    {
        window->Restore();
    }
    nVideoServer::Stop();
}

// Each frame, measures the time since the previous call and advances every open player by it; the
// first call gives 0. While the graph plays, it drains queued graph events and stops on
// completion. A key-down of Esc or Space also stops. Always returns true.
bool nDShowServer::Trigger()
{
    n_assert(this->IsOpen());
    const double t = nTimeServer::Instance()->GetTime();
    if (!this->timeStarted)
    {
        this->lastTime = t;
        this->timeStarted = true;
    }
    // Example: lastTime 10.0 and t 2.0 set lastTime to 2.0, so dt is 0 and each open player
    // rewinds.
    if (t < this->lastTime)
    {
        // the clock was reset: every video starts again
        this->lastTime = t;
        for (int i = 0; i < this->players.Size(); i++)
        {
            if (this->players[i]->IsOpen())
            {
                this->players[i]->Rewind();
            }
        }
    }
    const double dt = t - this->lastTime;
    this->lastTime = t;
    for (int i = 0; i < this->players.Size(); i++)
    {
        if (this->players[i]->IsOpen())
        {
            this->players[i]->Decode(dt);
        }
    }

    if (!this->IsPlaying())
    {
        return true;
    }
    long eventCode = 0;
    intptr_t param1 = 0;
    intptr_t param2 = 0;
    // The timeout of 0 only takes events already queued; each event's parameters are freed before
    // the code is checked.
    while (SUCCEEDED(this->mediaEvent->GetEvent(&eventCode, &param1, &param2, 0)))
    {
        this->mediaEvent->FreeEventParams(eventCode, param1, param2);
        if (platform::video::EventComplete == eventCode)
        {
            this->Stop();
            // a key of this frame has nothing left to stop
            return true;
        }
    }
    if (this->skipInputOnce)
    {
        this->skipInputOnce = false;
        return true;
    }
    nInputServer* input = this->refInputServer.get();
    for (nInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        if (nInputEvent::KeyDown == e->GetType() && (N_KEY_ESC == e->GetKey() || N_KEY_SPACE == e->GetKey()))
        {
            this->Stop();
            break;
        }
    }
    return true;
}

// The first free resource name wins: "intro.ogv", then "intro.ogv#1", "intro.ogv#2" and so on. The
// player keeps the plain file name; only its resource name differs. The player is not opened here.
nVideoPlayer* nDShowServer::NewVideoPlayer(nString name)
{
    nResourceServer* rsrcServer = nResourceServer::Instance();
    // one player per request: a texture opens its player, and two textures
    // of one file sharing one would open it twice
    nString rsrcName = name;
    for (int i = 1; rsrcServer->FindResource(rsrcName, nResource::Other); i++)
    {
        rsrcName.Format("%s#%d", name.Get(), i);
    }
    auto* player =
        static_cast<nVideoPlayer*>(rsrcServer->NewResource("noggtheoraplayer", rsrcName, nResource::Other));
    n_assert(player);
    player->SetFilename(name);
    this->players.Append(player);
    return player;
}

// An unlisted player is still closed and released.
void nDShowServer::DeleteVideoPlayer(nVideoPlayer* player)
{
    n_assert(player);
    const int index = this->players.FindIndex(player);
    if (index >= 0)
    {
        this->players.Erase(index);
    }
    if (player->IsOpen())
    {
        player->Close();
    }
    player->Release();
}
