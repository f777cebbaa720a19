#ifndef PLATFORM_VIDEO_FILTERGRAPH_H
#define PLATFORM_VIDEO_FILTERGRAPH_H
//------------------------------------------------------------------------------
//  Full-screen video playback shaped like the COM filter graph the engine
//  drives: one reference-counted graph object that answers QueryInterface
//  for its five interfaces (building, control, events, the video window and
//  the basic video queries). It renders Ogg Theora files.
//
//  Playback follows the graph's reference clock (referenceclock.h). Like the
//  engine, the graph runs on the window's thread: it decodes the frames that
//  are due whenever it is asked for events (the owner polls them once per
//  frame), keeps the last one as the current image and shows it in the
//  video window. At the end of the stream, once the last frame's time has
//  passed, it posts EventComplete.
//
//  The video window is a borderless window kept above its owner, placed at
//  the window position relative to the owner's client area and cut to it,
//  that never takes the focus (keys stay with the owner). It exists only on
//  a display; headless, the graph keeps the same state and the current
//  image, so callers behave alike.
//------------------------------------------------------------------------------
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace video
{
/// COM-style results: negative values are failures
typedef int32_t HResult;
const HResult Ok = 0;
const HResult False = 1;
const HResult Fail = int32_t(0x80004005u);
const HResult NoInterface = int32_t(0x80004002u);
const HResult InvalidArg = int32_t(0x80070057u);
/// no event within the wait (the graph never waits)
const HResult Abort = int32_t(0x80004004u);
/// the file is missing or cannot be read
const HResult FileNotFound = int32_t(0x80070002u);
/// the file holds nothing the graph can render
const HResult UnsupportedStream = int32_t(0x80040265u);
/// a call that needs a rendered file before it
const HResult NotConnected = int32_t(0x80040209u);

inline bool Succeeded(HResult hr)
{
    return hr >= 0;
}

enum class InterfaceId
{
    GraphBuilder,
    MediaControl,
    MediaEvent,
    VideoWindow,
    BasicVideo,
};

/// media event codes
const long EventComplete = 1;

/// what each interface inherits: references and interface queries
class Unknown
{
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    /// one more reference on the asked interface in `out`, or NoInterface
    virtual HResult QueryInterface(InterfaceId id, void** out) = 0;

protected:
    virtual ~Unknown() = default;
};

class GraphBuilder : public virtual Unknown
{
public:
    /// builds the graph that plays the file (a path of the file system);
    /// FileNotFound or UnsupportedStream (the reason in GetLastError())
    virtual HResult RenderFile(const std::string& path) = 0;
    /// why the last RenderFile failed
    virtual const std::string& GetLastError() const = 0;
};

enum class FilterState
{
    Stopped,
    Paused,
    Running,
};

class MediaControl : public virtual Unknown
{
public:
    virtual HResult Run() = 0;
    virtual HResult Pause() = 0;
    /// stops and hides the window; Run goes on from the same place
    virtual HResult Stop() = 0;
    virtual HResult GetState(FilterState* state) = 0;
};

class MediaEvent : public virtual Unknown
{
public:
    /// the next event; Abort when there is none (the timeout is not waited)
    virtual HResult GetEvent(long* eventCode, intptr_t* param1, intptr_t* param2, long msTimeout) = 0;
    virtual HResult FreeEventParams(long eventCode, intptr_t param1, intptr_t param2) = 0;
};

class VideoWindow : public virtual Unknown
{
public:
    /// shows the window whenever the graph runs
    virtual HResult put_AutoShow(bool autoShow) = 0;
    /// the owning window's id (platform::window); the video window stays
    /// above it
    virtual HResult put_Owner(uint32_t ownerWindowId) = 0;
    virtual HResult get_Owner(uint32_t* ownerWindowId) = 0;
    virtual HResult put_WindowStyle(uint32_t style) = 0;
    virtual HResult get_WindowStyle(uint32_t* style) = 0;
    /// in the owner's client coordinates; width and height above 0
    virtual HResult SetWindowPosition(long left, long top, long width, long height) = 0;
    virtual HResult GetWindowPosition(long* left, long* top, long* width, long* height) = 0;
    /// the window whose input the video window would pass on (it takes none)
    virtual HResult put_MessageDrain(uint32_t drainWindowId) = 0;
    virtual HResult HideCursor(bool hide) = 0;
    virtual HResult IsCursorHidden(bool* hidden) = 0;
    /// whether the window is shown
    virtual HResult get_Visible(bool* visible) = 0;
};

class BasicVideo : public virtual Unknown
{
public:
    /// the picture size of the rendered file
    virtual HResult GetVideoSize(long* width, long* height) = 0;
    /// the current image as BGRA rows of the picture width; False before
    /// the first frame
    virtual HResult GetCurrentImage(std::vector<uint8_t>* bgra) = 0;
    /// frames shown so far
    virtual HResult GetFramesShown(long* frames) = 0;
};

/// a new, empty graph with one reference, on the current reference clock
HResult CreateFilterGraph(GraphBuilder** out);
}
}
#endif
