// Video textures on the null device: a player of the video server fills a
// dynamic texture of the video's size; it goes back when the texture
// unloads and comes again after a device reset.
#include "d3d9test.h"
#include "gfx2/nd3d9texture.h"
#include "kernel/ntimeserver.h"
#include "video/directshowpackage.h"
#include "video/nvideoserver.h"
#include "videoenc/videoencoder.h"

namespace
{
class VideoTextureTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        this->ks->AddPackage(DirectShowPackage);
        this->video = static_cast<nVideoServer*>(this->ks->New("ndshowserver", "/sys/servers/video"));
        ASSERT_TRUE(this->video->Open());
        this->dir = testenv::MakeTempDir("videotextures");
        ASSERT_TRUE(this->gfx->OpenDisplay());
        nTimeServer::Instance()->StopTime();
        nTimeServer::Instance()->SetTime(1.0);
    }
    void TearDown() override
    {
        this->video->Close();
        this->video->Release();
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    std::string WriteVideo(const char* name, int w, int h, int frames)
    {
        videoenc::Settings s;
        s.width = w;
        s.height = h;
        s.frames = frames;
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, videoenc::Encode(s)));
        return path;
    }

    /// the green byte of a pixel of a loaded 2D texture
    int Green(nTexture2* tex, int x, int y)
    {
        nTexture2::LockInfo info;
        EXPECT_TRUE(tex->Lock(nTexture2::ReadOnly, 0, info));
        const int g = static_cast<const uint8_t*>(info.surfPointer)[y * info.surfPitch + x * 4 + 1];
        tex->Unlock(0);
        return g;
    }

    /// the built-in pattern's frame a texture shows
    int FrameOf(nTexture2* tex) { return videoenc::FrameOfLuma((this->Green(tex, 0, 0) * 256) / 298 + 16); }

    void Frame(double seconds)
    {
        nTimeServer* time = nTimeServer::Instance();
        time->SetTime(time->GetTime() + seconds);
        this->video->Trigger();
    }

    nVideoServer* video = nullptr;
    std::string dir;
};
}

TEST_F(VideoTextureTest, AnOggFileBecomesADynamicTextureThatThePlayerFills)
{
    const std::string path = this->WriteVideo("clip.ogg", 48, 32, 10);
    nTexture2* tex = this->gfx->NewTexture(path.c_str());
    tex->SetFilename(path.c_str());
    EXPECT_FALSE(tex->CanLoadAsync()) << "the video server belongs to the main thread";
    ASSERT_TRUE(tex->Load());
    EXPECT_EQ(nResource::Valid, tex->GetState());
    EXPECT_EQ(48, tex->GetWidth());
    EXPECT_EQ(32, tex->GetHeight());
    EXPECT_EQ(nTexture2::A8R8G8B8, tex->GetFormat());
    EXPECT_EQ(nTexture2::TEXTURE_2D, tex->GetType());
    EXPECT_EQ(nTexture2::DynamicTexture | nTexture2::VideoTexture, tex->GetUsage());
    EXPECT_EQ(1, this->video->GetNumPlayers());

    this->Frame(0.0);
    this->Frame(3.0 / 25.0);
    EXPECT_EQ(2, this->FrameOf(tex));

    // a reset makes the texture again, with a new player from the start
    this->Device()->SetCooperativeLevel(platform::gfx::Result::DeviceNotReset);
    ASSERT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();
    EXPECT_EQ(nResource::Valid, tex->GetState());
    EXPECT_EQ(1, this->video->GetNumPlayers());
    this->Frame(1.0 / 25.0);
    EXPECT_EQ(0, this->FrameOf(tex));

    tex->Unload();
    EXPECT_EQ(0, this->video->GetNumPlayers()) << "the player went back to the video server";
    tex->Release();
}

TEST_F(VideoTextureTest, AVideoThePlayerCannotOpenLeavesTheTextureUnloaded)
{
    const std::string path = this->dir + "/noise.ogg";
    ASSERT_TRUE(testenv::WriteFile(path, std::string(5000, 'n')));
    nTexture2* tex = this->gfx->NewTexture(path.c_str());
    tex->SetFilename(path.c_str());
    EXPECT_FALSE(tex->Load());
    EXPECT_EQ(nResource::Unloaded, tex->GetState());
    EXPECT_EQ(0, this->video->GetNumPlayers());
    EXPECT_NE(std::string::npos, this->log->text.find("noise.ogg' holds no Theora stream")) << this->log->text;
    tex->Release();
}
