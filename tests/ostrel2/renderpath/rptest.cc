//------------------------------------------------------------------------------
//  Render path test fixture.
//------------------------------------------------------------------------------
#include "rptest.h"

#include "file/nfileserver2.h"
#include "platform/gfx/null/nulldevice.h"

N_IMPLEMENT_CLASS(nRpTestGui, "nroot")

namespace
{
void RpTestPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "nrptestgui", nRpTestGui);
}

/// a small texture file
void WriteTexture(const std::string& path)
{
    // ASSERT_TRUE inside a void helper returns only from this helper, so a failed write is
    // recorded as a test failure while SetUp goes on.
    ASSERT_TRUE(testenv::WriteFile(path, engineworld::TextureFile(4, 4)));
}
}

std::vector<std::string>& RpLog()
{
    // The log comes from a static accessor of the gfx double, so it is shared by every test and
    // must be cleared by the fixture.
    return nTestGfxServer::Log();
}

std::vector<std::string> RpLogLines(const std::string& prefix)
{
    return nTestGfxServer::LogLines(prefix);
}

//------------------------------------------------------------------------------
void nRpTestGui::Render()
{
    // Marks where in the logged call order the GUI was drawn.
    RpLog().push_back("gui Render");
}

//------------------------------------------------------------------------------
void RenderPathTest::SetUp()
{
    this->world.UseGfxDouble();
    this->world.SetDisplaySize(1024, 768);
    this->world.AddClasses(RpTestPackage);
    this->world.Start({nServerTable::Variable, nServerTable::Gfx});
    this->ks = this->world.Kernel();
    this->gfx = this->world.Get<nTestGfxServer>(nServerTable::Gfx);
    ASSERT_TRUE(this->world.OpenDisplay());
    this->world.NullDevice()->SetKeepVertices(true);
    // the device has its base effects: from here on the tests' own
    nFileServer2::Instance()->SetAssign("shaders", FixturePath("shaders/").c_str());
    this->dir = testenv::MakeTempDir("renderpath") + "/";
    WriteTexture(this->dir + "textures/detail.dds");
    WriteTexture(this->dir + "textures/noise.dds");
    nFileServer2::Instance()->SetAssign("textures", (this->dir + "textures/").c_str());
    // Each test starts inside an open frame with an empty log, so nothing logged during setup
    // shows up in the test's checks.
    this->gfx->BeginFrame();
    RpLog().clear();
}

void RenderPathTest::TearDown()
{
    // gfx stays null if SetUp failed before it was fetched; the frame is ended only when one is
    // still open.
    if (this->gfx && this->gfx->InBeginFrame())
    {
        this->gfx->EndFrame();
    }
    EngineTest::TearDown();
    // Cleared after the base teardown, so lines logged while shutting down do not reach the next
    // test.
    RpLog().clear();
}

std::string RenderPathTest::FixturePath(const char* name)
{
    return testenv::SourceDir() + "/tests/ostrel2/renderpath/fixtures/" + name;
}

std::string RenderPathTest::WriteFile(const std::string& text)
{
    // The counter is static, so it is shared by all tests: the first call writes rp1.xml, the next
    // rp2.xml, and no name repeats within a run.
    static int counter = 0;
    const std::string path = this->dir + "rp" + std::to_string(++counter) + ".xml";
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

std::vector<float> RenderPathTest::LastDrawnVertices() const
{
    const auto& drawn = this->world.NullDevice()->Drawn();
    // Answers an empty vector when nothing has been drawn yet.
    return drawn.empty() ? std::vector<float>() : drawn.back().floats;
}
