//------------------------------------------------------------------------------
//  The GUI on the Direct3D 9 server over the null device: the effect
//  "shaders:gui.fx", the shared dynamic mesh and a brush texture read from
//  an image file, drawn in one batch.
//------------------------------------------------------------------------------
#include "audio3/directsoundpackage.h"
#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/nd3d9server.h"
#include "gui/guipackage.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "input/directinput8package.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/null/nulldevice.h"
#include "script/nscriptserver.h"
#include "support/capturelog.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace d3dx = platform::d3dx;

namespace
{
void Package(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
    DirectSoundPackage(ks);
    GuiPackage(ks);
}

class GuiOnDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("OSTREL_GFX_DEVICE", "null", 1);
        this->ks = new nKernelServer;
        this->ks->AddPackage(Package);
        this->log = new testenv::CaptureLog;
        this->ks->SetLogHandler(this->log);
        const std::string dir = testenv::MakeTempDir("guitextures");
        nFileServer2::Instance()->SetAssign("shaders", (testenv::SourceDir() + "/data/shaders/").c_str());
        nFileServer2::Instance()->SetAssign("tex", (dir + "/").c_str());
        this->WriteImage(dir + "/hud.png", 64, 32);

        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("ninputserver", "/sys/servers/input");
        nScriptServer* script = static_cast<nScriptServer*>(this->ks->New("ntclserver", "/sys/servers/script"));
        nString result;
        script->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(
            nDisplayMode2("GUI test", nDisplayMode2::Windowed, 0, 0, 64, 48, false, true, "Icon"));
        ASSERT_TRUE(this->gfx->OpenDisplay());

        this->gui = static_cast<nGuiServer*>(this->ks->New("nguiserver", "/sys/servers/gui"));
        this->gui->SetDisplaySize(64, 48);
        ASSERT_TRUE(this->gui->Open());
        nGuiSkin* skin = this->gui->NewSkin("hud");
        skin->AddBrush("bar", "tex:hud.png", vector2(0.0f, 0.0f), vector2(32.0f, 8.0f),
                       vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->gui->SetSkin(skin);
    }

    void TearDown() override
    {
        if (this->gui)
        {
            this->gui->Close();
        }
        if (this->gfx)
        {
            this->gfx->Release();
        }
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
        delete this->log;
    }

    void WriteImage(const std::string& path, int w, int h)
    {
        d3dx::Image image;
        std::string error;
        ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::PNG, &bytes, &error)) << error;
        ASSERT_TRUE(testenv::WriteFile(path, std::string(bytes.begin(), bytes.end())));
    }

    /// one frame with the GUI pass; the device's calls of the frame
    std::vector<std::string> Frame()
    {
        platform::gfx::NullDevice* device = dynamic_cast<platform::gfx::NullDevice*>(this->gfx->GetD3DDevice());
        const size_t before = device->Calls().size();
        EXPECT_TRUE(this->gfx->BeginFrame());
        EXPECT_TRUE(this->gfx->BeginScene());
        this->gui->Render();
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
        return std::vector<std::string>(device->Calls().begin() + long(before), device->Calls().end());
    }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nD3D9Server* gfx = nullptr;
    nGuiServer* gui = nullptr;
};
}

TEST_F(GuiOnDeviceTest, LabelsOfOneBrushDrawInOneCall)
{
    for (const char* name : {"a", "b", "c"})
    {
        const std::string path = std::string("/res/gui/UserRootWindow/") + name;
        nGuiLabel* label = static_cast<nGuiLabel*>(this->ks->New("nguilabel", path.c_str()));
        label->SetRect(rectangle(0.1f, 0.1f, 0.6f, 0.3f));
        label->SetDefaultBrush("bar");
    }
    const std::vector<std::string> calls = this->Frame();
    std::vector<std::string> draws;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(draws),
                 [](const std::string& c) { return 0 == c.find("Draw"); });
    EXPECT_EQ(std::vector<std::string>{"DrawPrimitive(TriangleList, 0, 6)"}, draws) << this->log->text;
    EXPECT_EQ(std::string::npos, this->log->text.find("nothing is drawn")) << this->log->text;
    // the texture's size came from the image file
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("bar");
    EXPECT_FLOAT_EQ(31.5f / 64.0f, size.x);
    EXPECT_FLOAT_EQ(7.5f / 48.0f, size.y);
}
