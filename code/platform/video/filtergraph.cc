//------------------------------------------------------------------------------
//  platform::video::CreateFilterGraph and the graph behind it
//------------------------------------------------------------------------------
#include "platform/video/filtergraph.h"
#include "platform/video/overlaywindow.h"
#include "platform/video/referenceclock.h"
#include "platform/video/theorasource.h"

#include <deque>

namespace platform
{
namespace video
{
namespace
{
// A single object serves all five interfaces. There is no playback thread: frames advance only
// when Run, GetState, GetEvent or GetCurrentImage call Advance, so a caller that never polls sees
// no progress.
class FilterGraph final : public GraphBuilder,
                          public MediaControl,
                          public MediaEvent,
                          public VideoWindow,
                          public BasicVideo
{
public:
    // The clock is fetched once here; every play time is measured against it.
    FilterGraph() : clock(ReferenceClock::Current()) {}

    // --- Unknown ------------------------------------------------------------
    uint32_t AddRef() override { return ++this->refCount; }
    uint32_t Release() override
    {
        const uint32_t count = --this->refCount;
        if (0 == count)
        {
            delete this;
        }
        return count;
    }
    HResult QueryInterface(InterfaceId id, void** out) override;

    // --- GraphBuilder -------------------------------------------------------
    HResult RenderFile(const std::string& path) override;
    const std::string& GetLastError() const override { return this->lastError; }

    // --- MediaControl -------------------------------------------------------
    HResult Run() override;
    HResult Pause() override;
    HResult Stop() override;
    HResult GetState(FilterState* out) override
    {
        this->Advance();
        *out = this->state;
        return Ok;
    }

    // --- MediaEvent ---------------------------------------------------------
    HResult GetEvent(long* eventCode, intptr_t* param1, intptr_t* param2, long msTimeout) override;
    HResult FreeEventParams(long, intptr_t, intptr_t) override { return Ok; }

    // --- VideoWindow --------------------------------------------------------
    HResult put_AutoShow(bool b) override
    {
        this->autoShow = b;
        return Ok;
    }
    HResult put_Owner(uint32_t id) override
    {
        this->owner = id;
        return Ok;
    }
    HResult get_Owner(uint32_t* id) override
    {
        *id = this->owner;
        return Ok;
    }
    HResult put_WindowStyle(uint32_t s) override
    {
        this->style = s;
        return Ok;
    }
    HResult get_WindowStyle(uint32_t* s) override
    {
        *s = this->style;
        return Ok;
    }
    HResult SetWindowPosition(long left, long top, long width, long height) override;
    HResult GetWindowPosition(long* left, long* top, long* width, long* height) override
    {
        *left = this->left;
        *top = this->top;
        *width = this->width;
        *height = this->height;
        return Ok;
    }
    HResult put_MessageDrain(uint32_t id) override
    {
        this->drain = id;
        return Ok;
    }
    HResult HideCursor(bool hide) override
    {
        this->cursorHidden = hide;
        this->overlay.HideCursor(hide);
        return Ok;
    }
    HResult IsCursorHidden(bool* hidden) override
    {
        *hidden = this->cursorHidden;
        return Ok;
    }
    HResult get_Visible(bool* v) override
    {
        *v = this->visible;
        return Ok;
    }

    // --- BasicVideo ---------------------------------------------------------
    HResult GetVideoSize(long* w, long* h) override;
    HResult GetCurrentImage(std::vector<uint8_t>* bgra) override;
    HResult GetFramesShown(long* frames) override
    {
        *frames = this->framesShown;
        return Ok;
    }

private:
    // Private, so the object can end only through Release reaching zero.
    ~FilterGraph() override = default;

    /// the playing time in seconds
    double PlayTime() const;
    /// decodes the frames that are due, shows the last one, posts the end
    void Advance();
    void Present();

    // Starts at 1 for the reference that CreateFilterGraph hands out.
    uint32_t refCount = 1;
    ReferenceClock* clock;
    TheoraSource source;
    std::string lastError;
    FilterState state = FilterState::Stopped;
    /// the clock's reading when the play time was 0
    double startTime = 0.0;
    /// the play time while paused
    double pausedAt = 0.0;
    bool ended = false;
    std::deque<long> events;
    std::vector<uint8_t> image;
    long framesShown = 0;

    bool autoShow = true;
    bool visible = false;
    uint32_t owner = 0;
    uint32_t drain = 0;
    uint32_t style = 0;
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    bool cursorHidden = false;
    OverlayWindow overlay;
};

HResult FilterGraph::QueryInterface(InterfaceId id, void** out)
{
    switch (id)
    {
    case InterfaceId::GraphBuilder:
        *out = static_cast<GraphBuilder*>(this);
        break;
    case InterfaceId::MediaControl:
        *out = static_cast<MediaControl*>(this);
        break;
    case InterfaceId::MediaEvent:
        *out = static_cast<MediaEvent*>(this);
        break;
    case InterfaceId::VideoWindow:
        *out = static_cast<VideoWindow*>(this);
        break;
    case InterfaceId::BasicVideo:
        *out = static_cast<BasicVideo*>(this);
        break;
    default:
        *out = nullptr;
        return NoInterface;
    }
    this->AddRef();
    return Ok;
}

HResult FilterGraph::RenderFile(const std::string& path)
{
    // A graph renders only one file; a second call fails once a source is open.
    if (this->source.IsOpen())
    {
        return Fail;
    }
    // The probe separates a file that cannot be opened (FileNotFound) from one the decoder rejects
    // (UnsupportedStream).
    FILE* probe = fopen(path.c_str(), "rb");
    if (!probe)
    {
        this->lastError = "cannot open the file";
        return FileNotFound;
    }
    fclose(probe);
    if (!this->source.Open(path, &this->lastError))
    {
        return UnsupportedStream;
    }
    // The window rectangle's size is reset to the video size, replacing any earlier
    // SetWindowPosition size.
    this->width = this->source.Width();
    this->height = this->source.Height();
    // One frame at 4 bytes per pixel: a 640x480 video takes 1,228,800 bytes.
    this->image.assign(size_t(this->width) * size_t(this->height) * 4, 0);
    return Ok;
}

double FilterGraph::PlayTime() const
{
    // While running, time flows from the clock; in every other state it stays frozen at pausedAt.
    switch (this->state)
    {
    case FilterState::Running:
        return this->clock->Now() - this->startTime;
    default:
        return this->pausedAt;
    }
}

HResult FilterGraph::Run()
{
    if (!this->source.IsOpen())
    {
        return NotConnected;
    }
    if (FilterState::Running != this->state)
    {
        // Resumes from the frozen position: paused at 2.5 s with the clock at 100, startTime
        // becomes 97.5, so PlayTime reads 2.5 and grows from there.
        this->startTime = this->clock->Now() - this->PlayTime();
        this->state = FilterState::Running;
        // autoShow can only turn visibility on, never off.
        this->visible = this->visible || this->autoShow;
        // the first frame is due at once
        this->Advance();
    }
    return Ok;
}

HResult FilterGraph::Pause()
{
    if (!this->source.IsOpen())
    {
        return NotConnected;
    }
    // Pausing while already paused or stopped keeps the frozen time unchanged.
    this->pausedAt = this->PlayTime();
    this->state = FilterState::Paused;
    return Ok;
}

HResult FilterGraph::Stop()
{
    // a stopped graph keeps its position: Run goes on from there
    this->pausedAt = this->PlayTime();
    // visible is cleared, so the next Run shows video again only when autoShow is set.
    this->state = FilterState::Stopped;
    this->visible = false;
    this->overlay.Hide();
    return Ok;
}

HResult FilterGraph::SetWindowPosition(long l, long t, long w, long h)
{
    if (w <= 0 || h <= 0)
    {
        return InvalidArg;
    }
    // Only the stored rectangle changes; the overlay receives it with the next presented frame.
    this->left = l;
    this->top = t;
    this->width = w;
    this->height = h;
    return Ok;
}

HResult FilterGraph::GetVideoSize(long* w, long* h)
{
    if (!this->source.IsOpen())
    {
        return NotConnected;
    }
    *w = this->source.Width();
    *h = this->source.Height();
    return Ok;
}

HResult FilterGraph::GetCurrentImage(std::vector<uint8_t>* bgra)
{
    this->Advance();
    // False, not an error, until a frame has been presented. The copy is the last decoded frame,
    // whether or not the overlay showed it.
    if (0 == this->framesShown)
    {
        return False;
    }
    *bgra = this->image;
    return Ok;
}

// msTimeout is ignored: an empty queue answers Abort at once rather than waiting. Each event is
// handed out once, oldest first, with both params 0.
HResult FilterGraph::GetEvent(long* eventCode, intptr_t* param1, intptr_t* param2, long /*msTimeout*/)
{
    this->Advance();
    if (this->events.empty())
    {
        return Abort;
    }
    *eventCode = this->events.front();
    *param1 = 0;
    *param2 = 0;
    this->events.pop_front();
    return Ok;
}

void FilterGraph::Advance()
{
    if (FilterState::Running != this->state)
    {
        return;
    }
    const double now = this->PlayTime();
    // At 25 fps with play time 0.1 s, frames due at 0, 0.04 and 0.08 s are all decoded in one call
    // when polling comes late, but only the last is presented.
    const double frameLength = 1.0 / this->source.Fps();
    bool decoded = false;
    // frame n is due at n / fps; the stream has ended once the frame after
    // the last one would be due
    while (!this->ended && double(this->source.FramesDecoded()) * frameLength <= now)
    {
        if (this->source.NextFrame())
        {
            decoded = true;
        }
        else
        {
            // ended is never cleared, so EventComplete is queued only once per graph, and later
            // runs decode nothing more.
            this->ended = true;
            this->events.push_back(EventComplete);
        }
    }
    if (decoded)
    {
        this->Present();
    }
}

void FilterGraph::Present()
{
    const int w = this->source.Width();
    // The row stride is 4 bytes per pixel. When the copy fails, framesShown and the overlay keep
    // the previous frame.
    if (!this->source.CurrentImage(this->image.data(), w * 4))
    {
        return;
    }
    // Set to the decoded count, so frames decoded but skipped without presenting still count.
    this->framesShown = this->source.FramesDecoded();
    if (this->visible)
    {
        // The frame is sent to the overlay only while visible; image is refreshed either way for
        // GetCurrentImage.
        this->overlay.Show(this->owner, this->left, this->top, this->width, this->height, this->image.data(), w,
                           this->source.Height(), w * 4);
    }
}
}

HResult CreateFilterGraph(GraphBuilder** out)
{
    if (!out)
    {
        return InvalidArg;
    }
    *out = new FilterGraph;
    return Ok;
}
}
}
