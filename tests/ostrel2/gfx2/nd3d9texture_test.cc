// Textures on the null device: image files with their mip chains, render
// targets, locks, saving, device loss and broken files.
#include "d3d9test.h"
#include "gfx2/nd3d9texture.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/texture.h"

#include <cstring>

namespace d3dx = platform::d3dx;

namespace
{
/// a w x h A8R8G8B8 image whose pixel (x, y) is 0xFF00yyxx
d3dx::Image Pattern(int w, int h)
{
    d3dx::Image image;
    std::string error;
    EXPECT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            // y goes in the second byte and x in the lowest, so pixel (3, 2) reads 0xFF000203. The
            // tests use sizes up to 256, so x and y each fit in their byte.
            const uint32_t argb = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
            // Level 0 is addressed as tightly packed rows of w * 4 bytes.
            memcpy(image.Level(0, 0) + (size_t(y) * size_t(w) + size_t(x)) * 4, &argb, 4);
        }
    }
    return image;
}

/// an image of zeroed pixels
d3dx::Image Blank(d3dx::ResourceType type, d3dx::Format format, int size, int levels)
{
    d3dx::Image image;
    std::string error;
    // The image is square with one layer of depth; a cube type gives six faces of size by size,
    // which the cube cases rely on.
    EXPECT_TRUE(image.Create(type, format, size, size, 1, levels, &error)) << error;
    return image;
}

class TextureTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        this->dir = testenv::MakeTempDir("textures");
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    /// the image written as a file of that kind; its path
    std::string Write(const std::string& name, const d3dx::Image& image, d3dx::ImageFileFormat kind)
    {
        std::vector<unsigned char> bytes;
        std::string error;
        // Every test file is written by the same d3dx encoder, in memory, and the loader then
        // reads it back from disk.
        EXPECT_TRUE(d3dx::SaveTextureToFileInMemory(image, kind, &bytes, &error)) << error;
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, std::string(bytes.begin(), bytes.end())));
        return path;
    }

    nD3D9Texture* Load(const std::string& path)
    {
        // The texture is named by its path, so each written file gets its own object.
        nTexture2* tex = this->gfx->NewTexture(path.c_str());
        tex->SetFilename(path.c_str());
        EXPECT_TRUE(tex->Load()) << path;
        return static_cast<nD3D9Texture*>(tex);
    }

    std::string dir;
};
}

TEST_F(TextureTest, ImageFilesBecomeTexturesWithTheirLevelsAndByteSizes)
{
    const struct
    {
        const char* name;
        d3dx::Image image;
        d3dx::ImageFileFormat kind;
        nTexture2::Type type;
        nTexture2::Format format;
        int levels;
        int byteSize;
    } cases[] = {
        // one level in a PNG: a full chain, 65536 + 21845 pixels of 4 bytes
        {"a.png", Pattern(256, 256), d3dx::ImageFileFormat::PNG, nTexture2::TEXTURE_2D, nTexture2::A8R8G8B8, 9, 349524},
        // a DDS keeps its levels: two here, not the four of a chain (any
        // chain counts a third more: 64 + 21 pixels)
        {"b.dds", Blank(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, 8, 2), d3dx::ImageFileFormat::DDS,
         nTexture2::TEXTURE_2D, nTexture2::A8R8G8B8, 2, 340},
        {"c.dds", Blank(d3dx::ResourceType::Texture, d3dx::Format::DXT1, 256, 9), d3dx::ImageFileFormat::DDS,
         nTexture2::TEXTURE_2D, nTexture2::DXT1, 9, 43690},
        // a DDS with one level stays at one
        {"d.dds", Blank(d3dx::ResourceType::CubeTexture, d3dx::Format::R5G6B5, 64, 1), d3dx::ImageFileFormat::DDS,
         nTexture2::TEXTURE_CUBE, nTexture2::R5G6B5, 1, 49152},
        // one 8-bit channel stays one: a cube of light alone
        {"e.dds", Blank(d3dx::ResourceType::CubeTexture, d3dx::Format::A8, 64, 1), d3dx::ImageFileFormat::DDS,
         nTexture2::TEXTURE_CUBE, nTexture2::A8, 1, 24576},
    };
    // The expected byte sizes fit level-0 pixels plus a third of them, rounded down, when there is
    // more than one level, times bytes per pixel, times six for a cube. For a.png: 65536 + 21845 =
    // 87381 pixels × 4 bytes = 349524. c.dds has the same pixels at half a byte each: 43690. d.dds
    // has one level, so no third is added: 64 × 64 × 2 bytes × 6 faces = 49152.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        nD3D9Texture* tex = this->Load(this->Write(c.name, c.image, c.kind));
        EXPECT_EQ(nResource::Valid, tex->GetState());
        EXPECT_EQ(c.type, tex->GetType());
        EXPECT_EQ(c.format, tex->GetFormat());
        EXPECT_EQ(c.image.Width(), tex->GetWidth());
        EXPECT_EQ(c.levels, tex->GetNumMipLevels());
        // The level count is checked on both the wrapper and its device texture, so the two must
        // agree.
        EXPECT_EQ(c.levels, int(tex->GetBaseTexture()->GetLevelCount()));
        EXPECT_EQ(c.byteSize, tex->GetByteSize());
        // Only a cube type exposes a cube texture; a 2D one returns null.
        EXPECT_EQ(c.type == nTexture2::TEXTURE_CUBE, nullptr != tex->GetTextureCube());
        tex->Release();
    }
}

TEST_F(TextureTest, PixelsArriveAndLocksReachTheLevels)
{
    nD3D9Texture* tex = this->Load(this->Write("p.png", Pattern(4, 4), d3dx::ImageFileFormat::PNG));
    // A 4×4 PNG gets a full chain of 4, 2 and 1 pixel sides: 3 levels.
    ASSERT_EQ(3, tex->GetNumMipLevels());
    nTexture2::LockInfo info;
    ASSERT_TRUE(tex->Lock(nTexture2::ReadOnly, 0, info));
    // The pitch is 4 pixels × 4 bytes.
    EXPECT_EQ(16, info.surfPitch);
    uint32_t pixel = 0;
    // Row 2, column 3 lies at offset 2 × 16 + 12 = 44 and holds Pattern's 0xFF000203.
    memcpy(&pixel, static_cast<char*>(info.surfPointer) + 2 * info.surfPitch + 3 * 4, 4);
    EXPECT_EQ(0xFF000203u, pixel);
    tex->Unlock(0);

    // write level 0 white, then refill the chain from it
    ASSERT_TRUE(tex->Lock(nTexture2::WriteOnly, 0, info));
    // The pitch times 4 rows covers all of level 0.
    memset(info.surfPointer, 0xFF, size_t(info.surfPitch) * 4);
    tex->Unlock(0);
    // GenerateMipMaps rebuilds levels 1 and 2 from level 0, so the 1×1 level 2 turns white as
    // well.
    tex->GenerateMipMaps();
    ASSERT_TRUE(tex->Lock(nTexture2::ReadOnly, 2, info));
    memcpy(&pixel, info.surfPointer, 4);
    EXPECT_EQ(0xFFFFFFFFu, pixel);
    tex->Unlock(2);
    // The levels are numbered 0 to 2, so Lock on level 3 returns false.
    EXPECT_FALSE(tex->Lock(nTexture2::ReadOnly, 3, info)) << "no such level";
    tex->Release();
}

TEST_F(TextureTest, ACubeFaceIsLockedAloneAndKeepsWhatIsWritten)
{
    nD3D9Texture* cube = this->Load(
        this->Write("cube.dds", Blank(d3dx::ResourceType::CubeTexture, d3dx::Format::A8R8G8B8, 8, 1),
                    d3dx::ImageFileFormat::DDS));
    nTexture2::LockInfo info;
    // A single face of level 0 is locked; its pitch is 8 pixels × 4 bytes = 32.
    ASSERT_TRUE(cube->LockCubeFace(nTexture2::WriteOnly, nTexture2::PosY, 0, info));
    EXPECT_EQ(32, info.surfPitch);
    memset(info.surfPointer, 0xAB, size_t(info.surfPitch) * 8);
    cube->UnlockCubeFace(nTexture2::PosY, 0);

    const struct
    {
        nTexture2::CubeFace face;
        uint32_t pixel;
    } cases[] = {{nTexture2::PosY, 0xABABABABu}, {nTexture2::NegY, 0u}, {nTexture2::PosX, 0u}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(cube->LockCubeFace(nTexture2::ReadOnly, c.face, 0, info)) << c.face;
        // Pixel (7, 7), the last of the face, is read. The variable starts at 1, so a 0 result
        // really comes from the face.
        uint32_t pixel = 1;
        memcpy(&pixel, static_cast<char*>(info.surfPointer) + 7 * info.surfPitch + 7 * 4, 4);
        EXPECT_EQ(c.pixel, pixel) << c.face;
        cube->UnlockCubeFace(c.face, 0);
    }
    // The cube was saved with one level, so level 1 cannot be locked.
    EXPECT_FALSE(cube->LockCubeFace(nTexture2::ReadOnly, nTexture2::PosX, 1, info)) << "no such level";
    cube->Release();

    nD3D9Texture* flat = this->Load(this->Write("flat.png", Pattern(4, 4), d3dx::ImageFileFormat::PNG));
    // A 2D texture has no faces, so LockCubeFace fails its type assertion.
    EXPECT_OSTREL_FATAL(flat->LockCubeFace(nTexture2::ReadOnly, nTexture2::PosX, 0, info),
                        "this->GetType\\(\\) == TEXTURE_CUBE");
    flat->Release();
}

TEST_F(TextureTest, SavedTexturesLoadAgainAndTheCommandSavesJpg)
{
    nD3D9Texture* tex = this->Load(this->Write("s.png", Pattern(8, 8), d3dx::ImageFileFormat::PNG));
    const std::string copy = this->dir + "/copy.png";
    // PNG is lossless, so the copy loads with the same pixels: (5, 7) must read 0xFF000705.
    EXPECT_TRUE(tex->SaveTextureToFile(copy.c_str(), nTexture2::PNG));
    nD3D9Texture* again = this->Load(copy);
    nTexture2::LockInfo info;
    ASSERT_TRUE(again->Lock(nTexture2::ReadOnly, 0, info));
    uint32_t pixel = 0;
    memcpy(&pixel, static_cast<char*>(info.surfPointer) + 7 * info.surfPitch + 5 * 4, 4);
    EXPECT_EQ(0xFF000705u, pixel);
    again->Unlock(0);

    // the script command writes JPG whatever the name says
    nCmdProto* proto = tex->GetClass()->FindCmdByName("savetexturetofile");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(N_FOURCC('S', 'T', 'T', 'F'), proto->GetId());
    nCmd* cmd = proto->NewCmd();
    const std::string viaScript = this->dir + "/script.png";
    cmd->In()->SetS(viaScript.c_str());
    // Dispatch runs the command on tex; its output bool is the result of the save.
    tex->Dispatch(cmd);
    EXPECT_TRUE(cmd->Out()->GetB());
    proto->RelCmd(cmd);
    const std::string bytes = testenv::ReadFile(viaScript);
    ASSERT_GE(bytes.size(), 2u);
    // The first two bytes are checked against the marker every JPEG file starts with, whatever the
    // extension says.
    EXPECT_EQ('\xFF', bytes[0]);
    EXPECT_EQ('\xD8', bytes[1]) << "a JPEG file";

    // a folder that does not exist: a message and false, not success
    EXPECT_FALSE(tex->SaveTextureToFile((this->dir + "/none/x.png").c_str(), nTexture2::PNG));
    EXPECT_NE(std::string::npos, this->log->text.find("Failed to save texture!"));
    again->Release();
    tex->Release();
}

TEST_F(TextureTest, RenderTargetsGetTheSurfacesTheirUsageAsksFor)
{
    // Colour plus depth usage gives both surfaces; the depth surface is D24X8 and matches the
    // target's 32×16 size.
    nD3D9Texture* both = static_cast<nD3D9Texture*>(this->gfx->NewRenderTarget(
        "both", 32, 16, nTexture2::A8R8G8B8, nTexture2::RenderTargetColor | nTexture2::RenderTargetDepth));
    ASSERT_NE(both, nullptr);
    ASSERT_NE(both->GetRenderTargetSurface(), nullptr);
    ASSERT_NE(both->GetDepthStencilSurface(), nullptr);
    EXPECT_EQ(platform::gfx::Format::D24X8, both->GetDepthStencilSurface()->GetFormat());
    EXPECT_EQ(32u, both->GetDepthStencilSurface()->Width());
    EXPECT_EQ(16, both->GetHeight());
    // Render targets are made with one level only.
    EXPECT_EQ(1, both->GetNumMipLevels());
    EXPECT_TRUE(both->GetRenderTargetSurface()->IsRenderTarget());

    nD3D9Texture* stencil = static_cast<nD3D9Texture*>(
        this->gfx->NewRenderTarget("stencil", 32, 16, nTexture2::A8R8G8B8, nTexture2::RenderTargetStencil));
    ASSERT_NE(stencil, nullptr);
    EXPECT_TRUE(stencil->IsLoaded());
    EXPECT_EQ(nullptr, stencil->GetRenderTargetSurface());
    EXPECT_EQ(nullptr, stencil->GetDepthStencilSurface());

    // asking again gives the loaded one unchanged
    nTexture2* same = this->gfx->NewRenderTarget("both", 8, 8, nTexture2::R5G6B5, nTexture2::RenderTargetColor);
    EXPECT_EQ(same, both);
    EXPECT_EQ(32, same->GetWidth());
    same->Release();

    // A compressed format such as DXT1 cannot be a render target, and asking for one is fatal.
    EXPECT_OSTREL_FATAL(this->gfx->NewRenderTarget("dxt", 8, 8, nTexture2::DXT1, nTexture2::RenderTargetColor),
                        "nD3D9Texture: invalid render target pixel format!");
    stencil->Release();
    both->Release();
}

TEST_F(TextureTest, ALostDeviceRemakesRenderTargetsAndKeepsManagedTextures)
{
    nD3D9Texture* target = static_cast<nD3D9Texture*>(
        this->gfx->NewRenderTarget("rt", 16, 16, nTexture2::X8R8G8B8, nTexture2::RenderTargetColor));
    nD3D9Texture* managed = this->Load(this->Write("m.png", Pattern(4, 4), d3dx::ImageFileFormat::PNG));
    const platform::gfx::BaseTexture* managedBefore = managed->GetBaseTexture();
    // The target is bound to slot 0, so the test can check that the reset clears the slot.
    this->gfx->SetRenderTarget(0, target);
    ASSERT_EQ(this->gfx->GetRenderTarget(0), target);

    // The reset happens inside BeginFrame; the frame is ended so the device is back in its normal
    // state before the checks.
    this->Device()->SetCooperativeLevel(platform::gfx::Result::DeviceNotReset);
    ASSERT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();

    // The target is made again during the reset, so it is Valid with a new surface.
    EXPECT_EQ(nResource::Valid, target->GetState());
    EXPECT_NE(nullptr, target->GetRenderTargetSurface());
    EXPECT_EQ(nullptr, this->gfx->GetRenderTarget(0)) << "an unloaded target leaves its slot";
    EXPECT_EQ(nResource::Valid, managed->GetState());
    EXPECT_EQ(managedBefore, managed->GetBaseTexture()) << "managed textures are not made again";
    managed->Release();
    target->Release();
}

TEST_F(TextureTest, BrokenFilesEndTheProgramNamingTheFile)
{
    // Valid files are written first and read back, giving real bytes to cut short.
    const std::string png = testenv::ReadFile(this->Write("ok.png", Pattern(4, 4), d3dx::ImageFileFormat::PNG));
    const std::string dds =
        testenv::ReadFile(this->Write("ok.dds", Pattern(4, 4), d3dx::ImageFileFormat::DDS));
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"cut.png", png.substr(0, png.size() / 2), "Failed to load 2D texture '.*cut.png'"},
        {"noise.png", std::string(64, 'x'), "Failed to obtain image info for file '.*noise.png'"},
        {"cut.dds", dds.substr(0, 140), "Failed to load 2D texture '.*cut.dds'|Failed to obtain image info for file '.*cut.dds'"},
        {"empty.tga", std::string(), "Failed to obtain image info for file '.*empty.tga'"},
    };
    // A PNG cut in half still yields image info but fails to load. Bytes of noise and an empty
    // file give no info at all. 140 bytes of a DDS may fail at either step, so its regex accepts
    // both messages.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = this->dir + "/" + c.name;
        ASSERT_TRUE(testenv::WriteFile(path, c.bytes));
        nTexture2* tex = this->gfx->NewTexture(c.name);
        tex->SetFilename(path.c_str());
        EXPECT_OSTREL_FATAL(tex->Load(), c.message);
        tex->Release();
    }
    // A missing file fails when it is opened, before any image info is read.
    nTexture2* missing = this->gfx->NewTexture("missing");
    missing->SetFilename((this->dir + "/missing.png").c_str());
    EXPECT_OSTREL_FATAL(missing->Load(), "nD3D9Texture::LoadD3DXFile\\(\\): Failed to open texture file '.*missing.png'!");
    missing->Release();
}
