//------------------------------------------------------------------------------
//  The GUI and the scene in one engine world, as the tool windows run them:
//  a frame of the scene server draws its render path, whose GUI pass draws
//  the engine GUI through the same gfx server.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "scene/nsceneserver.h"
#include "script/nscriptserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/ostrel2/ntestgfxserver.h"

#include <algorithm>

namespace
{
/// one pass that clears and draws the GUI with the GUI's own effect
std::string GuiPath()
{
    // One section with one pass that clears and draws the GUI. The shader path is the source
    // tree's data/shaders directory, and gui.fx is named by its shaders: form.
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"tool\" shaderPath=\"" +
           testenv::SourceDir() +
           "/data/shaders/\">\n"
           "  <Shaders><Shader name=\"gui\" file=\"shaders:gui.fx\"/></Shaders>\n"
           "  <Section name=\"default\">\n"
           "    <Pass name=\"gui\" shader=\"gui\" clearColor=\"0 0 0 1\" drawGui=\"true\"/>\n"
           "  </Section>\n"
           "</RenderPath>\n";
}
}

TEST_F(EngineTest, TheSceneFrameDrawsTheGuiThroughItsRenderPath)
{
    // The gfx double records its calls in nTestGfxServer::Log, which the checks at the end search.
    this->world.UseGfxDouble();
    this->world.Start({nServerTable::Gui, nServerTable::Scene});
    nString result;
    // Empty handlers named OnGuiServerOpen and OnGuiServerClose are defined in the script server
    // before the GUI opens.
    this->world.Get<nScriptServer>(nServerTable::Script)
        ->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
    ASSERT_TRUE(this->world.OpenScene(GuiPath())) << this->world.Log().text;

    // a label of a brush of a small texture file
    namespace d3dx = platform::d3dx;
    const std::string dir = this->world.MakeDir("tooltextures");
    d3dx::Image image;
    std::string error;
    // A blank 16 x 16 A8R8G8B8 texture with one mip level, saved as DDS in memory and written to
    // tool.dds.
    ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, 16, 16, 1, 1, &error)) << error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::DDS, &bytes, &error)) << error;
    ASSERT_TRUE(testenv::WriteFile(dir + "/tool.dds", std::string(bytes.begin(), bytes.end())));
    // The trailing slash lets "tex:tool.dds" resolve to the file just written.
    nFileServer2::Instance()->SetAssign("tex", (dir + "/").c_str());
    nGuiServer* gui = this->world.Get<nGuiServer>(nServerTable::Gui);
    gui->SetDisplaySize(64, 48);
    ASSERT_TRUE(gui->Open());
    nGuiSkin* skin = gui->NewSkin("tool");
    // The brush takes the 8 x 8 region at the texture's origin.
    skin->AddBrush("panel", "tex:tool.dds", vector2(0.0f, 0.0f), vector2(8.0f, 8.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f));
    gui->SetSkin(skin);
    // The label is created under the GUI's root window. On the 64 x 48 GUI display its rect spans
    // x 16..48 and y 12..36: 0.25 * 64 = 16 and 0.75 * 48 = 36.
    auto* label = static_cast<nGuiLabel*>(this->world.Kernel()->New("nguilabel", "/res/gui/UserRootWindow/panel"));
    label->SetRect(rectangle(0.25f, 0.25f, 0.75f, 0.75f));
    label->SetDefaultBrush("panel");

    // The log is emptied first so that only this frame's calls are searched.
    nTestGfxServer::Log().clear();
    ASSERT_TRUE(this->world.SceneFrame({}, engineworld::World::LookFrom(vector3(0.0f, 0.0f, 5.0f))));
    const std::vector<std::string>& log = nTestGfxServer::Log();
    // The logged fields are flags, four colour components, depth and stencil; the colour is the
    // pass's clearColor 0 0 0 1.
    const auto clear = std::find(log.begin(), log.end(), "Clear 1 0 0 0 1 1 0");
    // The six indices of the label's quad.
    const auto draw = std::find(log.begin(), log.end(), "Draw 6");
    ASSERT_NE(log.end(), clear) << this->world.Log().text;
    ASSERT_NE(log.end(), draw) << "the label's quad";
    // Iterators into one vector compare by position, so this checks that the clear comes earlier
    // in the log than the draw.
    EXPECT_LT(clear, draw) << "the pass clears, then the GUI draws";
    // The GUI effect's DiffMap0 is bound to the brush's texture file.
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "shaders:gui.fx: DiffMap0 tex:tool.dds"));
}
