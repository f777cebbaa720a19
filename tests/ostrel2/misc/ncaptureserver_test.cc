/*
 * Drives nCaptureServer in a test engine world on the null device. Start must take the first
 * unused numbered folder and lock the time server's step until capture stops, each Trigger writes
 * the next numbered JPEG, and a folder that cannot be made or written stops capture with a log
 * message. A tiled screenshot must render and read back every tile, then restore the camera, the
 * scene switches and the shared offset. nCaptureSceneServer stands in for the scene server and
 * records each render, and CaptureTest lists the written images and the device's frame calls after
 * a mark.
 */
#include "misc/ncaptureserver.h"

#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9shader.h"
#include "platform/gfx/effect/effect.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "resource/nresourceserver.h"
#include "scene/nsceneserver.h"
#include "platform/gfx/null/nulldevice.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

/// the render-target offset the shared effect holds now
std::string SharedOffset()
{
    // No null check is made, so the shader resource named shared must be loaded, which needs the
    // display open, before this runs.
    auto* shared =
        static_cast<nD3D9Shader*>(nResourceServer::Instance()->FindResource("shared", nResource::Shader));
    platform::gfx::Effect* effect = shared->GetEffect();
    float v[4] = {};
    effect->GetVector(effect->GetParameterByName("RendertargetOffSet"), v);
    char text[64];
    // %g prints 0.5 and 1 without trailing zeros, which is the form the expected strings use.
    snprintf(text, sizeof(text), "(%g %g %g %g) ", v[0], v[1], v[2], v[3]);
    return text;
}

/// a scene server that notes each render with the projection's off-centre
/// terms of the gfx server's camera and the shared render-target offset;
/// its render begins the gfx scene, as the render path's passes do
class nCaptureSceneServer : public nSceneServer
{
public:
    void RenderScene() override
    {
        nGfxServer2::Instance()->BeginScene();
        const matrix44& p = nGfxServer2::Instance()->GetCamera().GetProjection();
        char text[64];
        // For a 2 by 2 tiling these terms read -1 or 1 on each axis, one pair per tile.
        snprintf(text, sizeof(text), "render(%.2f,%.2f) ", p.m[2][0], p.m[2][1]);
        this->renders += text;
        this->offsets += SharedOffset();
    }
    std::string renders;
    std::string offsets;
};

N_IMPLEMENT_CLASS(nCaptureSceneServer, "nsceneserver")

namespace
{
void CapturePackage(nKernelServer* ks)
{
    // This lets SetUp choose ncapturesceneserver by name as the scene server class.
    N_ADD_MODULE(ks, "ncapturesceneserver", nCaptureSceneServer);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    // Returns false when the path is missing or names a plain file.
    return 0 == stat(path.c_str(), &st) && S_ISDIR(st.st_mode);
}

/// a JPEG or PNG file
bool IsImage(const std::string& path)
{
    const std::string bytes = testenv::ReadFile(path);
    // Compares only the leading signature bytes; an empty or short read fails both compares.
    return (0 == bytes.compare(0, 2, "\xFF\xD8")) || (0 == bytes.compare(0, 4, "\x89PNG"));
}

/// the engine world with the capture and scene servers, the display open
class CaptureTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The class package must be added and the scene class chosen before Start, so Start can
        // create ncapturesceneserver.
        this->world.AddClasses(CapturePackage);
        this->world.SetServerClass(nServerTable::Scene, "ncapturesceneserver");
        this->world.KeepOnNullDevice(true, false);
        this->world.Start({nServerTable::Capture, nServerTable::Scene});
        ASSERT_TRUE(this->world.OpenDisplay());
        this->log = &this->world.Log();
        this->gfx = this->world.Gfx();
        this->scene = this->world.Get<nCaptureSceneServer>(nServerTable::Scene);
        this->capture = this->world.Get<nCaptureServer>(nServerTable::Capture);
        // Each test gets a fresh temporary base folder, so folder numbering starts at 0001.
        this->base = testenv::MakeTempDir("capture");
        this->capture->SetBaseDirectory(this->base.c_str());
    }

    /// the image files below the base folder, "<folder>/<file>" in order
    std::string Files(const std::vector<std::string>& names) const
    {
        std::string found;
        for (const std::string& name : names)
        {
            // Missing or non-image paths add nothing, so the result lists only the written names,
            // in the order asked.
            found += IsImage(this->base + "/" + name) ? name + " " : "";
        }
        return found;
    }
    /// the frame calls of the device record: scene end, read back,
    /// present
    std::string FrameCalls(size_t from) const
    {
        std::string calls;
        for (const std::string& call : this->world.CallsFrom(from))
        {
            for (const char* name : {"EndScene", "GetRenderTargetData", "Present"})
            {
                // A position of 0 keeps only the calls whose text begins with the name.
                if (0 == call.find(name))
                {
                    calls += std::string(name) + " ";
                }
            }
        }
        return calls;
    }
    // This is the size of the null device's call record now; FrameCalls(from) then sees only the
    // calls made after it.
    size_t Mark() const { return this->world.NullDevice()->Calls().size(); }

    testenv::CaptureLog* log = nullptr;
    nD3D9Server* gfx = nullptr;
    nCaptureSceneServer* scene = nullptr;
    nCaptureServer* capture = nullptr;
    std::string base;
};
}

TEST_F(CaptureTest, CapturingGoesIntoTheFirstFreeFolderWithTheTimeLockedUntilItStops)
{
    // 0001 and 0002 already exist with files in them, so Start must take 0003.
    ASSERT_TRUE(testenv::WriteFile(this->base + "/0001/old.jpg", "x"));
    ASSERT_TRUE(testenv::WriteFile(this->base + "/0002/old.jpg", "x"));
    nTimeServer* time = nTimeServer::Instance();
    this->capture->SetFrameTime(0.05);
    ASSERT_TRUE(this->capture->Start());
    EXPECT_TRUE(this->capture->IsCapturing());
    EXPECT_TRUE(IsFolder(this->base + "/0003"));
    // Start locks the time server's delta to the frame time.
    EXPECT_DOUBLE_EQ(0.05, time->GetLockDeltaT());
    // a new frame time waits for the next start
    this->capture->SetFrameTime(0.1);
    EXPECT_DOUBLE_EQ(0.05, time->GetLockDeltaT());

    // Two triggers write 00001 and 00002, so 00003 must be absent.
    EXPECT_TRUE(this->capture->Trigger());
    EXPECT_TRUE(this->capture->Trigger());
    EXPECT_EQ("0003/00001.jpg 0003/00002.jpg ", this->Files({"0003/00001.jpg", "0003/00002.jpg", "0003/00003.jpg"}));

    // stopped by script as well
    cmdcall::Call(this->capture, "stop");
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, time->GetLockDeltaT());
    const size_t idle = this->Mark();
    EXPECT_TRUE(this->capture->Trigger()) << "an idle trigger captures nothing";
    EXPECT_EQ("", this->FrameCalls(idle));
    EXPECT_EQ("", this->Files({"0003/00003.jpg"}));

    // the next capture takes the next folder and counts from 1 again
    this->capture->Toggle();
    EXPECT_DOUBLE_EQ(0.1, time->GetLockDeltaT());
    this->capture->Trigger();
    EXPECT_EQ("0004/00001.jpg ", this->Files({"0004/00001.jpg", "0004/00002.jpg"}));
    this->capture->Toggle();
    EXPECT_FALSE(this->capture->IsCapturing());
}

TEST_F(CaptureTest, AFolderThatCannotBeMadeOrWrittenStopsTheCaptureWithAMessage)
{
    // a file where the base folder would be
    ASSERT_TRUE(testenv::WriteFile(this->base + "/file", "x"));
    // A plain file stands where the base folder should be, so no numbered folder can be created
    // under it.
    this->capture->SetBaseDirectory((this->base + "/file").c_str());
    EXPECT_FALSE(this->capture->Start());
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, nTimeServer::Instance()->GetLockDeltaT());
    EXPECT_NE(std::string::npos, this->log->text.find("could not create the capture folder")) << this->log->text;

    this->capture->SetBaseDirectory(this->base.c_str());
    ASSERT_TRUE(this->capture->Start());
    // the folder (the failed start counted one) turns into a file: the
    // frame cannot be saved
    ASSERT_EQ(0, rmdir((this->base + "/0002").c_str()));
    ASSERT_TRUE(testenv::WriteFile(this->base + "/0002", "x"));
    EXPECT_FALSE(this->capture->Trigger());
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, nTimeServer::Instance()->GetLockDeltaT());
    EXPECT_NE(std::string::npos, this->log->text.find("00001.jpg'; the capture stops")) << this->log->text;
}

TEST_F(CaptureTest, ATiledScreenshotRendersEachTileAndRestoresTheCameraSwitchesAndOffset)
{
    nCamera2 camera(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(camera);
    // These four switches are set to values that the screenshot must restore afterwards.
    this->scene->SetOcclusionQuery(true);
    this->scene->SetGuiEnabled(true);
    this->scene->SetClipPlaneFencing(false);
    this->scene->SetRenderCameras(true);
    const size_t before = this->Mark();
    // A 2 by 2 tiling renders four frames, each with a scene end, a read back and a present.
    ASSERT_TRUE(this->capture->SaveTiledScreenshot(2, 2));

    EXPECT_EQ("EndScene GetRenderTargetData Present EndScene GetRenderTargetData Present "
              "EndScene GetRenderTargetData Present EndScene GetRenderTargetData Present ",
              this->FrameCalls(before));
    // The tiles go into a new folder 0001 and are named Y<row>_X<column>.
    EXPECT_EQ("0001/Y00_X00.png 0001/Y00_X01.png 0001/Y01_X00.png 0001/Y01_X01.png ",
              this->Files({"0001/Y00_X00.png", "0001/Y00_X01.png", "0001/Y01_X00.png", "0001/Y01_X01.png"}));
    // bottom left, bottom right, top left, top right: the off-centre terms
    EXPECT_EQ("render(-1.00,-1.00) render(1.00,-1.00) render(-1.00,1.00) render(1.00,1.00) ", this->scene->renders);
    // The first two numbers follow the tile column and the last two the tile row, each a half of
    // 0..1. The trailing (0 1 0 1), read after the call, is the restored full offset.
    EXPECT_EQ("(0 0.5 0 0.5) (0.5 1 0 0.5) (0 0.5 0.5 1) (0.5 1 0.5 1) (0 1 0 1) ",
              this->scene->offsets + SharedOffset());

    EXPECT_TRUE(this->scene->GetOcclusionQuery());
    EXPECT_TRUE(this->scene->GetGuiEnabled());
    EXPECT_FALSE(this->scene->GetClipPlaneFencing());
    EXPECT_TRUE(this->scene->GetRenderCameras());
    // The camera type and the projection scale must match the camera set before the call.
    EXPECT_EQ(nCamera2::Perspective, this->gfx->GetCamera().GetType());
    EXPECT_FLOAT_EQ(camera.GetProjection().m[0][0], this->gfx->GetCamera().GetProjection().m[0][0]);
}

TEST_F(CaptureTest, ScriptCommandsSetTheFolderAndFrameTimeAndCapture)
{
    using cmdcall::Call;
    // Every argument and result passes as text, so the frame time reads back as "0.25" and the
    // booleans as "true" or "false".
    Call(this->capture, "setbasedirectory", {this->base + "/cmd"});
    EXPECT_EQ(this->base + "/cmd", Call(this->capture, "getbasedirectory"));
    Call(this->capture, "setframetime", {"0.25"});
    EXPECT_EQ("0.25", Call(this->capture, "getframetime"));
    Call(this->capture, "start");
    EXPECT_EQ("true", Call(this->capture, "iscapturing"));
    // The cmd folder did not exist before, so Start had to create it with 0001 inside.
    EXPECT_TRUE(IsFolder(this->base + "/cmd/0001"));
    Call(this->capture, "toggle");
    EXPECT_EQ("false", Call(this->capture, "iscapturing"));
    const size_t before = this->Mark();
    // With capture off, the 1 by 1 screenshot takes the next free folder, 0002.
    EXPECT_EQ("true", Call(this->capture, "savetiledscreenshot", {"1", "1"}));
    EXPECT_EQ("EndScene GetRenderTargetData Present ", this->FrameCalls(before));
    EXPECT_EQ("cmd/0002/Y00_X00.png ", this->Files({"cmd/0002/Y00_X00.png"}));
}

TEST_F(CaptureTest, WrongCallOrdersFailTheirAssertions)
{
    // Each wrong order must trip a fatal assertion whose text names the failed check: Stop or
    // CaptureFrame while idle, a zero tile count, and a second Start.
    EXPECT_OSTREL_FATAL(this->capture->Stop(), "IsCapturing");
    EXPECT_OSTREL_FATAL(this->capture->CaptureFrame(), "IsCapturing");
    EXPECT_OSTREL_FATAL(this->capture->SaveTiledScreenshot(0, 1), "numTilesX > 0");
    EXPECT_OSTREL_FATAL(
        {
            this->capture->Start();
            this->capture->Start();
        },
        "IsCapturing");
}
