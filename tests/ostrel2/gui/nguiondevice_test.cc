//------------------------------------------------------------------------------
//  The GUI on the Direct3D 9 server over the null device: the effect
//  "shaders:gui.fx", the shared dynamic mesh and a brush texture read from
//  an image file, drawn in one batch.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/null/nulldevice.h"
#include "script/nscriptserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace d3dx = platform::d3dx;

namespace
{
// The fixture runs the GUI on the Direct3D 9 server over the null device, which records each
// device call as a string.
class GuiOnDeviceTest : public EngineTest
{
protected:
    void SetUp() override
    {
        this->world.KeepOnNullDevice(true, false);
        this->world.Start({nServerTable::Gui});
        this->ks = this->world.Kernel();
        this->log = &this->world.Log();
        const std::string dir = testenv::MakeTempDir("guitextures");
        // The "tex" assign points at a temporary directory, so the brush texture "tex:hud.png" is
        // read from the image written there.
        nFileServer2::Instance()->SetAssign("tex", (dir + "/").c_str());
        this->WriteImage(dir + "/hud.png", 64, 32);

        nString result;
        // Empty Tcl procedures with these names are defined before the GUI server is opened.
        this->world.Get<nScriptServer>(nServerTable::Script)
            ->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
        this->gfx = this->world.Gfx();
        ASSERT_TRUE(this->world.OpenDisplay());

        this->gui = this->world.Get<nGuiServer>(nServerTable::Gui);
        // The display size turns brush pixel sizes into screen fractions, as checked at the end of
        // the test.
        this->gui->SetDisplaySize(64, 48);
        ASSERT_TRUE(this->gui->Open());
        nGuiSkin* skin = this->gui->NewSkin("hud");
        // The brush takes a 32x8 pixel area from the top left of the 64x32 image.
        skin->AddBrush("bar", "tex:hud.png", vector2(0.0f, 0.0f), vector2(32.0f, 8.0f),
                       vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->gui->SetSkin(skin);
    }

    void WriteImage(const std::string& path, int w, int h)
    {
        d3dx::Image image;
        std::string error;
        // The image is created as one 32-bit A8R8G8B8 texture with one level. On failure the error
        // text is printed.
        ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::PNG, &bytes, &error)) << error;
        ASSERT_TRUE(testenv::WriteFile(path, std::string(bytes.begin(), bytes.end())));
    }

    /// one frame with the GUI pass; the device's calls of the frame
    std::vector<std::string> Frame()
    {
        // The device's call count is noted first, so only the calls made during this frame are
        // returned.
        const size_t before = this->world.NullDevice()->Calls().size();
        EXPECT_TRUE(this->gfx->BeginFrame());
        EXPECT_TRUE(this->gfx->BeginScene());
        this->gui->Render();
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
        return this->world.CallsFrom(before);
    }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nD3D9Server* gfx = nullptr;
    nGuiServer* gui = nullptr;
};
}

TEST_F(GuiOnDeviceTest, LabelsOfOneBrushDrawInOneCall)
{
    // All three labels share the brush and the rectangle.
    for (const char* name : {"a", "b", "c"})
    {
        const std::string path = std::string("/res/gui/UserRootWindow/") + name;
        nGuiLabel* label = static_cast<nGuiLabel*>(this->ks->New("nguilabel", path.c_str()));
        label->SetRect(rectangle(0.1f, 0.1f, 0.6f, 0.3f));
        label->SetDefaultBrush("bar");
    }
    const std::vector<std::string> calls = this->Frame();
    std::vector<std::string> draws;
    // Only the device calls whose names start with "Draw" are kept.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(draws),
                 [](const std::string& c) { return 0 == c.find("Draw"); });
    // The three labels produce a single draw call. The captured log is printed if the check fails.
    EXPECT_EQ(std::vector<std::string>{"DrawPrimitive(TriangleList, 0, 6)"}, draws) << this->log->text;
    EXPECT_EQ(std::string::npos, this->log->text.find("nothing is drawn")) << this->log->text;
    // the texture's size came from the image file
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("bar");
    // The width is 31.5 pixels over the display width of 64, and the height 7.5 pixels over the
    // display height of 48.
    EXPECT_FLOAT_EQ(31.5f / 64.0f, size.x);
    EXPECT_FLOAT_EQ(7.5f / 48.0f, size.y);
}
