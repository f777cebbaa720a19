#include "misc/ncaptureserver.h"

#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

/// a gfx server that notes the frame calls and screenshots, with the
/// camera's horizontal extent at each screenshot
class nCaptureGfxServer : public nGfxServer2
{
public:
    bool BeginFrame() override
    {
        this->calls += "beginframe ";
        return true;
    }
    void EndScene() override { this->calls += "endscene "; }
    void PresentScene() override { this->calls += "present "; }
    void EndFrame() override { this->calls += "endframe "; }
    bool SaveScreenShot(const char* fileName, int fileFormat) override
    {
        const std::string name = fileName;
        this->calls += "shot:" + name.substr(name.rfind('/', name.rfind('/') - 1) + 1) + ":" +
                       std::to_string(fileFormat) + " ";
        return this->saveResult;
    }
    std::string calls;
    bool saveResult = true;
};

/// a scene server that notes each render with the projection's off-centre
/// terms of the gfx server's camera
class nCaptureSceneServer : public nSceneServer
{
public:
    void RenderScene() override
    {
        const matrix44& p = nGfxServer2::Instance()->GetCamera().GetProjection();
        char text[64];
        snprintf(text, sizeof(text), "render(%.2f,%.2f) ", p.m[2][0], p.m[2][1]);
        this->renders += text;
    }
    std::string renders;
};

/// a shader that keeps the render-target offsets it is given
class nCaptureShader : public nShader2
{
public:
    void SetVector4(nShaderState::Param p, const vector4& v) override
    {
        if (nShaderState::RendertargetOffSet == p)
        {
            char text[64];
            snprintf(text, sizeof(text), "(%g %g %g %g) ", v.x, v.y, v.z, v.w);
            this->offsets += text;
        }
    }
    std::string offsets;
};

N_IMPLEMENT_CLASS(nCaptureGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nCaptureSceneServer, "nsceneserver")
N_IMPLEMENT_CLASS(nCaptureShader, "nshader2")

namespace
{
void CapturePackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "ncapturegfxserver", nCaptureGfxServer);
    N_ADD_MODULE(ks, "ncapturesceneserver", nCaptureSceneServer);
    N_ADD_MODULE(ks, "ncaptureshader", nCaptureShader);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return 0 == stat(path.c_str(), &st) && S_ISDIR(st.st_mode);
}

class CaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->log = new testenv::CaptureLog;
        this->ks->SetLogHandler(this->log);
        this->ks->AddPackage(CapturePackage);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->gfx = static_cast<nCaptureGfxServer*>(this->ks->New("ncapturegfxserver", "/sys/servers/gfx"));
        this->scene = static_cast<nCaptureSceneServer*>(this->ks->New("ncapturesceneserver", "/sys/servers/scene"));
        this->capture = static_cast<nCaptureServer*>(this->ks->New("ncaptureserver", "/sys/servers/capture"));
        this->base = testenv::MakeTempDir("capture");
        this->capture->SetBaseDirectory(this->base.c_str());
    }
    void TearDown() override
    {
        this->capture->Release();
        delete this->ks;
        delete this->log;
    }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nCaptureGfxServer* gfx = nullptr;
    nCaptureSceneServer* scene = nullptr;
    nCaptureServer* capture = nullptr;
    std::string base;
};
}

TEST_F(CaptureTest, CapturingGoesIntoTheFirstFreeFolderWithTheTimeLockedUntilItStops)
{
    ASSERT_TRUE(testenv::WriteFile(this->base + "/0001/old.jpg", "x"));
    ASSERT_TRUE(testenv::WriteFile(this->base + "/0002/old.jpg", "x"));
    nTimeServer* time = nTimeServer::Instance();
    this->capture->SetFrameTime(0.05);
    ASSERT_TRUE(this->capture->Start());
    EXPECT_TRUE(this->capture->IsCapturing());
    EXPECT_TRUE(IsFolder(this->base + "/0003"));
    EXPECT_DOUBLE_EQ(0.05, time->GetLockDeltaT());
    // a new frame time waits for the next start
    this->capture->SetFrameTime(0.1);
    EXPECT_DOUBLE_EQ(0.05, time->GetLockDeltaT());

    EXPECT_TRUE(this->capture->Trigger());
    EXPECT_TRUE(this->capture->Trigger());
    EXPECT_EQ("shot:0003/00001.jpg:1 shot:0003/00002.jpg:1 ", this->gfx->calls);

    this->capture->Stop();
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, time->GetLockDeltaT());
    this->gfx->calls.clear();
    EXPECT_TRUE(this->capture->Trigger()) << "an idle trigger captures nothing";
    EXPECT_EQ("", this->gfx->calls);

    // the next capture takes the next folder and counts from 1 again
    this->capture->Toggle();
    EXPECT_DOUBLE_EQ(0.1, time->GetLockDeltaT());
    this->capture->Trigger();
    EXPECT_EQ("shot:0004/00001.jpg:1 ", this->gfx->calls);
    this->capture->Toggle();
    EXPECT_FALSE(this->capture->IsCapturing());
}

TEST_F(CaptureTest, AFolderThatCannotBeMadeOrWrittenStopsTheCaptureWithAMessage)
{
    // a file where the base folder would be
    ASSERT_TRUE(testenv::WriteFile(this->base + "/file", "x"));
    this->capture->SetBaseDirectory((this->base + "/file").c_str());
    EXPECT_FALSE(this->capture->Start());
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, nTimeServer::Instance()->GetLockDeltaT());
    EXPECT_NE(std::string::npos, this->log->text.find("could not create the capture folder")) << this->log->text;

    this->capture->SetBaseDirectory(this->base.c_str());
    ASSERT_TRUE(this->capture->Start());
    this->gfx->saveResult = false;
    EXPECT_FALSE(this->capture->Trigger());
    EXPECT_FALSE(this->capture->IsCapturing());
    EXPECT_DOUBLE_EQ(0.0, nTimeServer::Instance()->GetLockDeltaT());
    EXPECT_NE(std::string::npos, this->log->text.find("00001.jpg'; the capture stops")) << this->log->text;
}

TEST_F(CaptureTest, ATiledScreenshotRendersEachTileAndRestoresTheCameraSwitchesAndOffset)
{
    auto* shared = static_cast<nCaptureShader*>(
        nResourceServer::Instance()->NewResource("ncaptureshader", "shared", nResource::Shader));
    nCamera2 camera(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(camera);
    this->scene->SetOcclusionQuery(true);
    this->scene->SetGuiEnabled(true);
    this->scene->SetClipPlaneFencing(false);
    this->scene->SetRenderCameras(true);
    ASSERT_TRUE(this->capture->SaveTiledScreenshot(2, 2));

    EXPECT_EQ("beginframe endscene shot:0001/Y00_X00.png:3 present endframe "
              "beginframe endscene shot:0001/Y00_X01.png:3 present endframe "
              "beginframe endscene shot:0001/Y01_X00.png:3 present endframe "
              "beginframe endscene shot:0001/Y01_X01.png:3 present endframe ",
              this->gfx->calls);
    // bottom left, bottom right, top left, top right: the off-centre terms
    EXPECT_EQ("render(-1.00,-1.00) render(1.00,-1.00) render(-1.00,1.00) render(1.00,1.00) ", this->scene->renders);
    EXPECT_EQ("(0 0.5 0 0.5) (0.5 1 0 0.5) (0 0.5 0.5 1) (0.5 1 0.5 1) (0 1 0 1) ", shared->offsets);

    EXPECT_TRUE(this->scene->GetOcclusionQuery());
    EXPECT_TRUE(this->scene->GetGuiEnabled());
    EXPECT_FALSE(this->scene->GetClipPlaneFencing());
    EXPECT_TRUE(this->scene->GetRenderCameras());
    EXPECT_EQ(nCamera2::Perspective, this->gfx->GetCamera().GetType());
    EXPECT_FLOAT_EQ(camera.GetProjection().m[0][0], this->gfx->GetCamera().GetProjection().m[0][0]);
    shared->Release();
}

TEST_F(CaptureTest, ScriptCommandsSetTheFolderAndFrameTimeAndCapture)
{
    using cmdcall::Call;
    Call(this->capture, "setbasedirectory", {this->base + "/cmd"});
    EXPECT_EQ(this->base + "/cmd", Call(this->capture, "getbasedirectory"));
    Call(this->capture, "setframetime", {"0.25"});
    EXPECT_EQ("0.25", Call(this->capture, "getframetime"));
    Call(this->capture, "start");
    EXPECT_EQ("true", Call(this->capture, "iscapturing"));
    EXPECT_TRUE(IsFolder(this->base + "/cmd/0001"));
    Call(this->capture, "toggle");
    EXPECT_EQ("false", Call(this->capture, "iscapturing"));
    EXPECT_EQ("true", Call(this->capture, "savetiledscreenshot", {"1", "1"}));
    EXPECT_EQ("beginframe endscene shot:0002/Y00_X00.png:3 present endframe ", this->gfx->calls);
}

TEST_F(CaptureTest, WrongCallOrdersFailTheirAssertions)
{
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
