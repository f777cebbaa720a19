/*
 * Tests nDShowServer in a headless world started with the video and input servers. The server
 * plays a file over the gfx server's window and manages texture players. SetUp opens the display,
 * minimises the window and installs a manual reference clock for the playback graphs. It then
 * stops the kernel clock at 10 s and opens the server. Frame drives one frame: it queues key
 * events, moves both clocks by the same step, calls Trigger and flushes the events. The tests
 * check the dialog-box switches the device records, where the video window sits, skipping by key,
 * the end of a file, frame timing, players and script commands.
 */
#include "videotest.h"
#include "gfx2/nd3d9server.h"
#include "platform/gfx/null/nulldevice.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/ntimeserver.h"
#include "platform/video/filtergraph.h"
#include "platform/video/referenceclock.h"
#include "platform/window/window.h"
#include "support/cmdcall.h"
#include "video/ndshowserver.h"
#include "video/noggtheoraplayer.h"

#include <memory>

namespace
{
/// the video server over the gfx server's headless application window of
/// 320 x 240 (minimised), the input server, a stopped kernel clock the test
/// sets and a manual clock for the playback graphs
class DShowTest : public VideoTest
{
protected:
    // Asks for a 320 x 240 display, an input server of class ninputserver and the null device. It
    // then starts the world with the video server.
    void StartWorld() override
    {
        this->world.SetDisplaySize(320, 240);
        this->world.SetServerClass(nServerTable::Input, "ninputserver");
        this->world.KeepOnNullDevice(true, false);
        this->world.Start({nServerTable::Video});
    }
    void SetUp() override
    {
        VideoTest::SetUp();
        this->gfx = this->world.Gfx();
        this->input = this->world.Get<nInputServer>(nServerTable::Input);
        ASSERT_TRUE(this->world.OpenDisplay());
        this->window = this->gfx->GetWindowHandler().GetWindow();
        ASSERT_TRUE(this->window);
        this->window->Minimize();
        // The manual clock is installed before the server opens. TearDown uninstalls it only after
        // the world has stopped.
        platform::video::ReferenceClock::Install(&this->clock);
        // A stopped kernel clock moves only when Frame sets it, so each test controls the time the
        // server sees.
        nTimeServer::Instance()->StopTime();
        nTimeServer::Instance()->SetTime(10.0);
        this->video = this->world.Get<nDShowServer>(nServerTable::Video);
        ASSERT_TRUE(this->video->Open());
    }

    void TearDown() override
    {
        // Some tests close the server themselves, so closing here is skipped in that case.
        if (this->video->IsOpen())
        {
            this->video->Close();
        }
        this->world.Stop();
        platform::video::ReferenceClock::Install(nullptr);
    }

    /// the dialog-box switches of the device record: "enter leave ..."
    std::string DialogSwitches() const
    {
        std::string switches;
        // Keeps only the dialog-box mode switches that device 0 recorded, in order. So "enter
        // leave " means one switch on followed by one switch off.
        for (const std::string& call : this->world.CallsFrom(0))
        {
            switches += ("SetDialogBoxMode(1)" == call) ? "enter " : (("SetDialogBoxMode(0)" == call) ? "leave " : "");
        }
        return switches;
    }

    /// one frame: the keys of the frame, the clocks moved on, the trigger;
    /// the events are flushed afterwards as the frame does
    void Frame(double seconds, std::initializer_list<int> keysDown = {})
    {
        for (int key : keysDown)
        {
            nInputEvent* e = this->input->NewEvent();
            e->SetType(nInputEvent::KeyDown);
            e->SetDeviceId(nInputEvent::Keyboard);
            e->SetKey(key);
            this->input->LinkEvent(e);
        }
        // Both clocks advance by the same step before Trigger, so the graph's time and the kernel
        // time agree.
        this->clock.Advance(seconds);
        nTimeServer* time = nTimeServer::Instance();
        time->SetTime(time->GetTime() + seconds);
        this->video->Trigger();
        // Events are flushed after Trigger, so the keys queued for this frame are seen only by
        // this Trigger.
        this->input->FlushEvents();
    }

    /// the window rectangle of the current playback: "left top width height"
    std::string VideoRect()
    {
        platform::video::VideoWindow* w = this->video->GetVideoWindow();
        if (!w)
        {
            return "none";
        }
        long l, t, wd, h;
        w->GetWindowPosition(&l, &t, &wd, &h);
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(wd) + " " + std::to_string(h);
    }

    platform::video::ManualReferenceClock clock;
    nD3D9Server* gfx = nullptr;
    nInputServer* input = nullptr;
    platform::window::Window* window = nullptr;
    nDShowServer* video = nullptr;
};

// Settings for a test video of the given size and frame count. The other fields keep their
// defaults.
videoenc::Settings Video(int w, int h, int frames)
{
    videoenc::Settings s;
    s.width = w;
    s.height = h;
    s.frames = frames;
    return s;
}
}

TEST_F(DShowTest, PlayingCoversTheWindowInDialogBoxModeUntilStopped)
{
    const std::string path = this->WriteVideo("intro.ogg", Video(64, 48, 25));
    ASSERT_TRUE(this->video->PlayFile(path.c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    EXPECT_TRUE(this->gfx->InDialogBoxMode());
    platform::video::VideoWindow* w = this->video->GetVideoWindow();
    // Centring a 64 x 48 video in a 320 x 240 window gives left (320 - 64) / 2 = 128 and top (240
    // - 48) / 2 = 96.
    ASSERT_TRUE(w);
    uint32_t owner = 0;
    uint32_t style = 0;
    bool cursorHidden = false;
    bool visible = false;
    w->get_Owner(&owner);
    w->get_WindowStyle(&style);
    w->IsCursorHidden(&cursorHidden);
    w->get_Visible(&visible);
    // The video window must be a clipping child owned by the application window, with its cursor
    // hidden and itself visible.
    EXPECT_EQ(this->window->Id(), owner);
    EXPECT_EQ(platform::window::StyleChild | platform::window::StyleClipSiblings |
                  platform::window::StyleClipChildren,
              style);
    EXPECT_TRUE(cursorHidden);
    EXPECT_TRUE(visible);
    // centred at its own size
    EXPECT_EQ("128 96 64 48", this->VideoRect());

    // Stop leaves dialog-box mode, drops the video window and restores the window that SetUp
    // minimised.
    this->video->Stop();
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_EQ("enter leave ", this->DialogSwitches());
    EXPECT_EQ(nullptr, this->video->GetVideoWindow());
    EXPECT_FALSE(this->window->IsMinimized()) << "the application window is restored";
}

TEST_F(DShowTest, ScalingStretchesTheVideoAndALargerOneIsCentredOverTheEdges)
{
    const std::string big = this->WriteVideo("big.ogg", Video(400, 300, 2));
    ASSERT_TRUE(this->video->PlayFile(big.c_str()));
    // Unscaled, the 400 x 300 video is centred the same way, so its corner goes negative: (320 -
    // 400) / 2 = -40 and (240 - 300) / 2 = -30.
    EXPECT_EQ("-40 -30 400 300", this->VideoRect());
    // With scaling on, the next playback is stretched to the whole 320 x 240 window. Playing while
    // a file plays starts the playback again.
    this->video->SetEnableScaling(true);
    ASSERT_TRUE(this->video->PlayFile(big.c_str()));
    EXPECT_EQ("0 0 320 240", this->VideoRect());
}

TEST_F(DShowTest, ASkipKeyOfTheStartFrameIsIgnoredAndStopsPlaybackInTheNext)
{
    const std::string path = this->WriteVideo("skip.ogg", Video(32, 32, 50));
    struct Case
    {
        int key;
        bool stops;
    };
    // Escape and space stop playback; return and 'A' do not.
    const Case cases[] = {{N_KEY_ESC, true}, {N_KEY_SPACE, true}, {N_KEY_RETURN, false}, {N_KEY_A, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(this->video->PlayFile(path.c_str()));
        // The key pressed in the first frame after PlayFile is ignored. The same key one frame
        // later is acted on.
        this->Frame(0.02, {c.key});
        EXPECT_TRUE(this->video->IsPlaying()) << "the start frame's keys are not looked at";
        this->Frame(0.02, {c.key});
        EXPECT_EQ(!c.stops, this->video->IsPlaying());
        if (this->video->IsPlaying())
        {
            this->video->Stop();
        }
        // Whether playback ended by a key or by Stop, dialog-box mode must be off before the next
        // case.
        EXPECT_FALSE(this->gfx->InDialogBoxMode());
    }

    // a released key does not skip
    ASSERT_TRUE(this->video->PlayFile(path.c_str()));
    this->Frame(0.02);
    // A KeyUp of escape in the second frame is not a press, so the video keeps playing.
    nInputEvent* e = this->input->NewEvent();
    e->SetType(nInputEvent::KeyUp);
    e->SetKey(N_KEY_ESC);
    this->input->LinkEvent(e);
    this->Frame(0.02);
    EXPECT_TRUE(this->video->IsPlaying());
}

TEST_F(DShowTest, TheEndOfTheFileStopsPlaybackEvenWithASkipKeyInThatFrame)
{
    // 5 frames at 25 per second: the last one ends at 0.2 s
    const std::string path = this->WriteVideo("short.ogg", Video(32, 32, 5));
    ASSERT_TRUE(this->video->PlayFile(path.c_str()));
    // After 0.1 + 0.09 = 0.19 s, the last frame has not yet ended. The next step of 0.02 s passes
    // 0.2 s.
    this->Frame(0.1);
    this->Frame(0.09);
    EXPECT_TRUE(this->video->IsPlaying());
    // the end and a skip key in one frame: one stop
    this->Frame(0.02, {N_KEY_ESC});
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    // There is only one leave although both the end and the key came in that frame.
    EXPECT_EQ("enter leave ", this->DialogSwitches());
}

TEST_F(DShowTest, ThePlaybackShowsTheFramesThatAreDue)
{
    const std::string path = this->WriteVideo("frames.ogg", Video(32, 32, 10));
    ASSERT_TRUE(this->video->PlayFile(path.c_str()));
    // Returns "frames shown:frame index". The index is found from the grey of the first pixel in
    // the current image.
    auto shown = [this] {
        void* out = nullptr;
        this->video->GetVideoWindow()->QueryInterface(platform::video::InterfaceId::BasicVideo, &out);
        auto* basic = static_cast<platform::video::BasicVideo*>(out);
        long frames = 0;
        std::vector<uint8_t> image;
        basic->GetCurrentImage(&image);
        basic->GetFramesShown(&frames);
        basic->Release();
        // the frame the grey of the first pixel names
        const int luma = (image[1] * 256) / 298 + 16;
        return std::to_string(frames) + ":" + std::to_string(videoenc::FrameOfLuma(luma));
    };
    // At 25 fps each frame lasts 0.04 s. At 0.03 s frame 0 still shows, at 0.05 s frame 1 shows,
    // and at 0.18 s frame 4 shows, since frame 5 is due at 0.20 s. The shown count is the index
    // plus one.
    EXPECT_EQ("1:0", shown());
    this->Frame(0.03);
    EXPECT_EQ("1:0", shown());
    this->Frame(0.02);
    EXPECT_EQ("2:1", shown());
    this->Frame(0.13);
    EXPECT_EQ("5:4", shown());
}

TEST_F(DShowTest, PlayingWhilePlayingStopsTheFirstAndStartsTheSecond)
{
    const std::string first = this->WriteVideo("first.ogg", Video(32, 32, 50));
    const std::string second = this->WriteVideo("second.ogg", Video(64, 64, 50));
    ASSERT_TRUE(this->video->PlayFile(first.c_str()));
    this->Frame(0.02);
    // Playing while a file plays stops the first playback (one leave) and enters dialog-box mode
    // again. The 64 x 64 video centres at left 128 and top (240 - 64) / 2 = 88.
    ASSERT_TRUE(this->video->PlayFile(second.c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    EXPECT_EQ("enter leave enter ", this->DialogSwitches());
    EXPECT_EQ("128 88 64 64", this->VideoRect());
    // the new playback's start frame is protected again
    this->Frame(0.02, {N_KEY_SPACE});
    EXPECT_TRUE(this->video->IsPlaying());
}

TEST_F(DShowTest, AFileThatCannotBeRenderedFailsWithAMessageAndLeavesNothingPlaying)
{
    const std::string noVideo = this->WriteBytes("novideo.ogg", videoenc::EncodeWithoutVideo());
    // One file holds no video stream and the other does not exist. Both must fail the same way and
    // leave no window.
    for (const std::string& path : {noVideo, this->dir + "/missing.ogg"})
    {
        this->log->text.clear();
        EXPECT_FALSE(this->video->PlayFile(path.c_str()));
        EXPECT_FALSE(this->video->IsPlaying());
        EXPECT_FALSE(this->gfx->InDialogBoxMode());
        EXPECT_NE(std::string::npos, this->log->text.find("nDShowServer::PlayFile(): could not render file '" + path))
            << this->log->text;
        EXPECT_EQ(nullptr, this->video->GetVideoWindow());
    }
    // A frame with a skip key and no playback must pass without effect.
    this->Frame(0.02, {N_KEY_ESC});
}

TEST_F(DShowTest, PlayersAreAdvancedByTheFrameTimeAndRewoundWhenTheClockRunsBack)
{
    const std::string path = this->WriteVideo("tex.ogg", Video(32, 32, 20));
    // Three players for one file, each a separate object. The first one is the resource found
    // under the path.
    nVideoPlayer* a = this->video->NewVideoPlayer(path.c_str());
    nVideoPlayer* b = this->video->NewVideoPlayer(path.c_str());
    nVideoPlayer* closed = this->video->NewVideoPlayer(path.c_str());
    ASSERT_TRUE(a && b && closed);
    EXPECT_NE(a, b) << "each request gets a player of its own";
    EXPECT_TRUE(a->IsA("noggtheoraplayer"));
    EXPECT_EQ(a, this->resourceServer->FindResource(path.c_str(), nResource::Other));
    EXPECT_EQ(3, this->video->GetNumPlayers());
    nMemoryTexture* ta = this->NewTexture(32, 32);
    nMemoryTexture* tb = this->NewTexture(32, 32);
    a->SetTexture(ta);
    b->SetTexture(tb);
    ASSERT_TRUE(a->Open());
    ASSERT_TRUE(b->Open());

    // Players advance only in Trigger, by the frame time. 0.2 s at 25 fps brings both open players
    // to frame 4, while the unopened one stays at -1.
    this->Frame(0.0);
    this->Frame(0.2);
    EXPECT_EQ(4, a->GetFrameIndex());
    EXPECT_EQ(4, b->GetFrameIndex());
    EXPECT_EQ(4, ta->FrameAt(0, 0));
    EXPECT_EQ(-1, closed->GetFrameIndex());

    // the clock runs backwards: both start again from their first frame
    nTimeServer::Instance()->SetTime(1.0);
    this->Frame(0.0);
    EXPECT_EQ(0, static_cast<nOggTheoraPlayer*>(a)->GetDecodedFrames());
    this->Frame(0.04);
    EXPECT_EQ(0, ta->FrameAt(0, 0));
    EXPECT_EQ(0, tb->FrameAt(0, 0));

    // Deleting one player leaves two. Close then removes the rest and their resources, including
    // the unopened player. The textures stay with the test to release.
    this->video->DeleteVideoPlayer(b);
    EXPECT_EQ(2, this->video->GetNumPlayers());
    // closing deletes the rest, open or not
    this->video->Close();
    EXPECT_EQ(0, this->video->GetNumPlayers());
    EXPECT_EQ(0, this->resourceServer->GetNumResources(nResource::Other));
    ta->Release();
    tb->Release();
}

TEST_F(DShowTest, ScriptCommandsOpenCloseAndPlay)
{
    const std::string path = this->WriteVideo("cmd.ogg", Video(32, 32, 50));
    EXPECT_EQ("true", cmdcall::Call(this->video, "isopen"));
    EXPECT_EQ("false", cmdcall::Call(this->video, "getenablescaling"));
    cmdcall::Call(this->video, "setenablescaling", {"true"});
    EXPECT_EQ("true", cmdcall::Call(this->video, "getenablescaling"));
    EXPECT_EQ("true", cmdcall::Call(this->video, "playfile", {path}));
    EXPECT_EQ("true", cmdcall::Call(this->video, "isplaying"));
    cmdcall::Call(this->video, "stop");
    EXPECT_EQ("false", cmdcall::Call(this->video, "isplaying"));
    cmdcall::Call(this->video, "close");
    EXPECT_EQ("false", cmdcall::Call(this->video, "isopen"));
    EXPECT_EQ("true", cmdcall::Call(this->video, "open"));
}

TEST_F(DShowTest, WrongCallOrdersFailTheirAssertions)
{
    // Each call is made in a state its assertion forbids: Stop with nothing playing, Open when
    // already open, deleting a null player, and Trigger after Close.
    EXPECT_OSTREL_FATAL(this->video->Stop(), "IsPlaying");
    EXPECT_OSTREL_FATAL(this->video->Open(), "IsOpen");
    EXPECT_OSTREL_FATAL(this->video->DeleteVideoPlayer(nullptr), "player");
    EXPECT_OSTREL_FATAL(
        {
            this->video->Close();
            this->video->Trigger();
        },
        "IsOpen");
}
