//------------------------------------------------------------------------------
//  vfxtest.cc
//------------------------------------------------------------------------------
#include "veldorin/vfx/vfxtest.h"
#include "file/nfileserver2.h"
#include "gfx2/nfontdesc.h"
#include "graphics/celltreebuilder.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/veldorin/datatree.h"

namespace vfxtest
{
// Builds the home data tree before anything else because the "home" assign is set from it before
// Open, and switches the gfx server class to "ntestgfxserver" before Open so the server that Open
// creates is the gfx double.
void VfxTest::SetUp()
{
    const std::string home = datatree::MakeRenderPathHome();
    this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "VFX Test");
    nKernelServer* ks = this->foundation->GetKernelServer();
    // The support package is added only while its class is still unknown, so tests that run later
    // in the same process do not add it a second time.
    if (!ks->FindClass("ntestgfxserver"))
    {
        ks->AddPackage(engineworld::SupportPackage);
    }
    this->foundation->SetServerClass("/sys/servers/gfx", "ntestgfxserver");
    nFileServer2::Instance()->SetAssign("home", home.c_str());
    // On failure ASSERT_TRUE leaves SetUp at once, but foundation is already set, so TearDown
    // still closes and deletes it.
    ASSERT_TRUE(this->foundation->Open());
    // Log lines from here on go to this->log, which TakeLog drains and checks.
    nKernelServer::Instance()->SetLogHandler(&this->log);

    nFileServer2* fileServer = nFileServer2::Instance();
    // Each test gets fresh "gfxlib" and "data" folders; the object file written below is
    // "gfxlib:fx/flash" with a local box from 0 0 0 to 1 1 1.
    const std::string gfxlibDir = testenv::MakeTempDir("gfxlib");
    this->dataDir = testenv::MakeTempDir("data");
    fileServer->SetAssign("gfxlib", gfxlibDir.c_str());
    fileServer->SetAssign("data", this->dataDir.c_str());
    testenv::WriteFile(gfxlibDir + "/fx/flash.o2",
                       datatree::ObjectFile("ntransformnode", ".setlocalbox 0 0 0 1 1 1\n"));
}

void VfxTest::TearDown()
{
    // SetUp never got as far as creating the foundation, so there is nothing to close.
    if (!this->foundation)
    {
        return;
    }
    // The level is detached from the graphics server and the Ptr released before the world closes,
    // so the live-object count checked after Close can reach 0.
    if (this->world.IsOpen())
    {
        if (this->world.Subsystems().GetGraphicsServer())
        {
            this->world.Subsystems().GetGraphicsServer()->SetLevel(nullptr);
        }
        this->level = nullptr;
        this->world.Close();
        EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    }
    // Runs before the foundation closes, so an undefined assign logged at any point in the test
    // still fails it.
    this->TakeLog();
    this->foundation->Close();
    nKernelServer::Instance()->SetLogHandler(nullptr);
    delete this->foundation;
    this->foundation = nullptr;
}

void VfxTest::WriteTable(const workbook::Sheet& rows)
{
    // The table is read when the layers open, so a test calls this before OpenLayers.
    testenv::WriteFile(this->dataDir + "/tables/effects.xml", workbook::Workbook({{"effects", rows}}));
}

void VfxTest::OpenLayers()
{
    typedef Application::Subsystems S;
    this->world.Open(S::MessageLayer | S::GraphicsLayer | S::VfxLayer);
    nFontDesc desc;
    desc.SetTypeFace("Arial");
    desc.SetHeight(16);
    nGfxServer2::Instance()->NewFont("GuiDefault", desc);
    this->Vfx()->SetTime(10.0);
}

Graphics::Level* VfxTest::MakeLevel(const vector3& eye)
{
    this->level = Graphics::Level::Create();
    Graphics::CellTreeBuilder builder;
    bbox3 box;
    box.minCorner = vector3(-100.0f, -100.0f, -100.0f);
    box.maxCorner = vector3(100.0f, 100.0f, 100.0f);
    // The level's cells are a quad tree, built with 2 over the box from -100 to 100 on every axis.
    builder.BuildQuadTreeCells(this->level, 2, box);
    Graphics::Server::Instance()->SetLevel(this->level);
    this->level->GetCamera()->SetTransform(At(eye));
    return this->level;
}

VFX::Server* VfxTest::Vfx() const
{
    return this->world.Subsystems().GetVfxServer();
}

nTestGfxServer* VfxTest::Gfx() const
{
    // The cast holds only because SetUp made "ntestgfxserver" the class of the gfx server.
    return static_cast<nTestGfxServer*>(nGfxServer2::Instance());
}

// The clock moves first, so pending effect messages are handled at the new time before OnFrame
// updates the effects.
void VfxTest::FrameAt(double t)
{
    this->Vfx()->SetTime(t);
    this->Vfx()->HandlePendingMessages();
    this->Vfx()->OnFrame();
}

std::string VfxTest::TakeLog()
{
    // The log is copied and cleared, so every call checks and returns only the lines logged since
    // the previous call.
    std::string text = this->log.text;
    this->log.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the effects world's log";
    return text;
}
}
