/*
 * Checks how the video server handles its controllers, using a controller that appends each call
 * to a shared log string. The test creates the graphics, input and video servers and adds an
 * interruptible controller that plays in the window and an uninterruptible one that does not. It
 * then triggers the server once as is and once after an Escape key-down event. Last, it closes the
 * server and reads the log to see which controllers were stopped and deleted.
 */
#include "videotest.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "video/nvideocontroller.h"
#include "video/nvideoserver2.h"

namespace
{
/// a controller that notes its calls into a shared text and stops at a
/// stop request when triggered
class RecordingController : public nVideoController
{
public:
    RecordingController(std::string* log, const char* name, bool interruptible, bool inWindow) :
        log(log), name(name), interruptible(interruptible), inWindow(inWindow)
    {
    }
    // The destructor also logs, so the log shows when the server deletes a controller it was
    // given.
    ~RecordingController() override { *this->log += this->name + ":deleted "; }
    bool Running() const override { return this->running; }
    bool IsInterruptible() const override { return this->interruptible; }
    void SetStopRequested(bool b) override { this->stopRequested = b; }
    bool PlaysInWindow() const override { return this->inWindow; }
    void Trigger() override
    {
        *this->log += this->name + ":trigger ";
        // A trigger ends playback only after SetStopRequested(true); otherwise running falls only
        // through Stop.
        if (this->stopRequested)
        {
            this->running = false;
        }
    }
    void Stop() override
    {
        *this->log += this->name + ":stop ";
        this->running = false;
    }

    std::string* log;
    std::string name;
    bool interruptible;
    bool inWindow;
    bool running = true;
    bool stopRequested = false;
};
}

TEST_F(VideoTest, TheControllerServerStopsInterruptibleVideosAtASkipKeyAndFollowsTheWindowVideos)
{
    auto* gfx = static_cast<nGfxServer2*>(this->ks->New("ngfxserver2", "/sys/servers/gfx"));
    auto* input = static_cast<nInputServer*>(this->ks->New("ninputserver", "/sys/servers/input"));
    auto* server = static_cast<nVideoServer2*>(this->ks->New("nvideoserver2", "/sys/servers/video2"));
    ASSERT_TRUE(server->Open());
    std::string log;
    auto* window = new RecordingController(&log, "window", true, true);
    auto* locked = new RecordingController(&log, "locked", false, false);
    server->AddVideoController(window);
    server->AddVideoController(locked);
    server->SetUpdateDialogBoxMode(true);

    server->Trigger();
    EXPECT_EQ("window:trigger locked:trigger ", log);
    // Dialog box mode is on because update mode was set and the window controller is running and
    // plays in the window.
    EXPECT_TRUE(gfx->InDialogBoxMode());

    nInputEvent* e = input->NewEvent();
    e->SetType(nInputEvent::KeyDown);
    e->SetKey(N_KEY_ESC);
    // The linked key-down event is what the next Trigger reads as the skip key.
    input->LinkEvent(e);
    log.clear();
    server->Trigger();
    EXPECT_FALSE(window->Running());
    // The uninterruptible controller keeps running through the same key.
    EXPECT_TRUE(locked->Running());
    EXPECT_FALSE(gfx->InDialogBoxMode()) << "no video plays in the window any more";
    EXPECT_FALSE(server->GetUpdateDialogBoxMode());

    log.clear();
    server->Close();
    // The window controller, already stopped, is deleted without a Stop call, while the running
    // one is stopped first; the entries follow the order in which the controllers were added.
    EXPECT_EQ("window:deleted locked:stop locked:deleted ", log);
    EXPECT_EQ(0, server->CountVideos());
    // The test deletes neither controller itself; Close deleted both, as the log shows.
    server->Release();
}
