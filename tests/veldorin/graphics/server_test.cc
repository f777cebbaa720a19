//------------------------------------------------------------------------------
//  Graphics::Server: opening and closing, the frame, its counters, dialog-box
//  mode and the pick query.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "gfx2/nd3d9server.h"
#include "graphics/animtable.h"
#include "platform/gfx/null/nulladapter.h"
#include "platform/gfx/null/nulldevice.h"
#include "scene/nsceneserver.h"
#include "support/testenv.h"
#include "support/veldorin/characters.h"
#include "video/nvideoserver.h"

namespace
{
// The cast holds only while the fixture runs on the null device.
platform::gfx::NullDevice* NullDevice()
{
    return static_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
}

// These are the watched counters the frame fills in; each is expected to read 0 before any frame.
const char* const Counters[] = {
    "veldoShapesVisible",      "veldoLightVisible",       "veldoShapesLit",
    "veldoCellsVisitedCamera", "veldoCellsVisitedLight",  "veldoCellsOutsideCamera",
    "veldoCellsOutsideLight",  "veldoCellsVisibleCamera", "veldoCellsVisibleLight",
};
}

TEST_F(GraphicsTest, OpenRunsTheScriptThenOpensTheSceneAndShowsAnEmptyFrame)
{
    // SetUp opened it: the script named the render path, no table was there
    nSceneServer* scene = nSceneServer::Instance();
    EXPECT_TRUE(scene->IsOpen());
    EXPECT_TRUE(scene->GetObeyLightLinks());
    EXPECT_STREQ("home:renderpath.xml", scene->GetRenderPathFilename().Get());
    EXPECT_TRUE(nVideoServer::Instance()->IsOpen());
    EXPECT_FALSE(Graphics::AnimTable::HasInstance());
    const std::string opened = this->TakeLog();
    EXPECT_NE(std::string::npos, opened.find("OnGraphicsStartup ran"));
    EXPECT_NE(std::string::npos, opened.find("Graphics::Server::Open(): Warning, data:tables/anims.xml doesn't exist!\n"));
    // No frame has been rendered yet, so the frame count and every counter are still 0.
    EXPECT_EQ(0, this->server->GetFrameCount());
    for (const char* counter : Counters)
    {
        EXPECT_EQ(0, Watched(counter)) << counter;
    }

    this->server->Close();
    EXPECT_FALSE(scene->IsOpen());
    EXPECT_FALSE(nVideoServer::Instance()->IsOpen());
    EXPECT_NE(std::string::npos, this->TakeLog().find("OnGraphicsShutdown ran"));

    // the handed-over settings go over the script's, after it ran
    static_cast<platform::gfx::NullAdapter*>(nD3D9Server::Instance()->GetD3D())->Config().recordCalls = true;
    // Settings handed to the server before Open override the ones the startup script set.
    this->server->SetRenderPath("home:renderpath.xml");
    this->server->SetFeatureSet("dx9");
    ASSERT_TRUE(this->server->Open());
    EXPECT_NE(std::string::npos, this->TakeLog().find("nGfxServer2: set feature set override to 'dx9'\n"));
    EXPECT_EQ(nGfxServer2::DX9, nGfxServer2::Instance()->GetFeatureSetOverride());
    // the new device's display shows a cleared frame when it opens, the
    // server one more
    EXPECT_EQ(2u, NullDevice()->NumPresents());
    EXPECT_EQ(2u, NullDevice()->CountOf("Clear"));
}

TEST_F(GraphicsTest, ATableFileIsOpenedAndClosedWithTheServer)
{
    this->server->Close();
    // The table file is written before reopening, so Open finds it and logs no missing-file
    // warning.
    ASSERT_TRUE(testenv::WriteFile(this->dataDir + "/tables/anims.xml", characters::WalkerTable()));
    this->TakeLog();
    ASSERT_TRUE(this->server->Open());
    EXPECT_EQ(std::string::npos, this->TakeLog().find("anims.xml"));
    ASSERT_TRUE(Graphics::AnimTable::HasInstance());
    Graphics::AnimTable* table = Graphics::AnimTable::Instance();
    EXPECT_STREQ("data:tables/anims.xml", table->GetFileName().Get());
    EXPECT_TRUE(table->IsOpen());
    EXPECT_STREQ("walker", table->GetCategoryNames()[0].Get());
    // Close closes the table but keeps the instance, and the next Open reopens that same instance.
    this->server->Close();
    // closed, and kept until the server goes
    ASSERT_TRUE(Graphics::AnimTable::HasInstance());
    EXPECT_FALSE(table->IsOpen());
    // opened again, the same table reads the file again
    ASSERT_TRUE(this->server->Open());
    EXPECT_EQ(table, Graphics::AnimTable::Instance());
    EXPECT_TRUE(table->IsOpen());
}

TEST_F(GraphicsTest, CloseDropsTheLevel)
{
    Ptr<Graphics::Level> kept = this->MakeLevel(2, Box(vector3(-10, -10, -10), vector3(10, 10, 10)));
    this->level = 0;
    // The count of 2 is the local Ptr plus the server's hold on the level; Close drops the
    // server's, leaving 1.
    EXPECT_EQ(2, kept->GetRefCount());
    this->server->Close();
    EXPECT_EQ(nullptr, this->server->GetLevel());
    EXPECT_EQ(1, kept->GetRefCount());
}

TEST_F(GraphicsTest, CountersHoldTheLastFrameOnly)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 50), vector3(0, 0, 0));
    this->AddShape("test/box", vector3(0, 0, 0));
    this->AddShape("test/box", vector3(30, 0, 0));
    this->AddLight(nLight::Point, vector3(0, 0, 5), 10.0f);

    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(1, this->server->GetFrameCount());
    // Both shapes are in view, but only the one at the origin lies within range 10 of the light at
    // (0, 0, 5), so one shape is lit.
    const int shapes = Watched("veldoShapesVisible");
    const int visited = Watched("veldoCellsVisitedCamera");
    EXPECT_EQ(2, shapes);
    EXPECT_EQ(1, Watched("veldoLightVisible"));
    EXPECT_EQ(1, Watched("veldoShapesLit"));
    EXPECT_GT(visited, 0);
    EXPECT_GT(Watched("veldoCellsVisitedLight"), 0);

    // A second frame reports the same values, because the counters are set from scratch each frame
    // and do not add up.
    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(2, this->server->GetFrameCount());
    EXPECT_EQ(shapes, Watched("veldoShapesVisible"));
    EXPECT_EQ(visited, Watched("veldoCellsVisitedCamera"));
    EXPECT_EQ(1, Watched("veldoShapesLit"));
}

TEST_F(GraphicsTest, DialogBoxModeRendersNothingAndCountsNoFrame)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 50), vector3(0, 0, 0));
    this->AddShape("test/box", vector3(0, 0, 0));
    ASSERT_TRUE(this->Frame());
    ASSERT_EQ(1, Watched("veldoShapesVisible"));

    nGfxServer2::Instance()->EnterDialogBoxMode();
    // The present count is taken after entering dialog-box mode; in that mode Frame returns false,
    // presents nothing, counts no frame and leaves the counters as they were.
    const uint32_t presents = NullDevice()->NumPresents();
    EXPECT_FALSE(this->Frame());
    EXPECT_EQ(1, this->server->GetFrameCount());
    EXPECT_EQ(presents, NullDevice()->NumPresents());
    EXPECT_EQ(1, Watched("veldoShapesVisible"));

    nGfxServer2::Instance()->LeaveDialogBoxMode();
    // Once the mode is left, frames render, count and present again.
    EXPECT_TRUE(this->Frame());
    EXPECT_EQ(2, this->server->GetFrameCount());
    EXPECT_EQ(presents + 1, NullDevice()->NumPresents());
}

TEST_F(GraphicsTest, AFrameAttachesTheCamerasEntitiesLightsFirst)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 50), vector3(0, 0, 0));
    Ptr<Graphics::Entity> near = this->AddShape("test/box", vector3(5, 0, 5));
    Ptr<Graphics::Entity> far = this->AddShape("test/box", vector3(-40, 0, -40));
    Ptr<Graphics::LightEntity> light = this->AddLight(nLight::Point, vector3(5, 0, 10), 10.0f);

    // BeginRender and Render run without EndRender, so the scene server's groups can be inspected
    // in the middle of the frame.
    ASSERT_TRUE(this->server->BeginRender());
    this->server->Render();
    nSceneServer* scene = nSceneServer::Instance();
    // There are three root groups: the light first, then the two shapes in cell order.
    ASSERT_EQ(3, scene->GetNumRootGroups());
    EXPECT_EQ(&light->GetRenderContext(), scene->GetGroupAt(scene->GetRootGroupAt(0)).renderContext);
    // the shapes in cell order: the far one's leaf is below child 0
    EXPECT_EQ(&far->GetRenderContext(), scene->GetGroupAt(scene->GetRootGroupAt(1)).renderContext);
    EXPECT_EQ(&near->GetRenderContext(), scene->GetGroupAt(scene->GetRootGroupAt(2)).renderContext);
    // the lit shape carries its light, the light the shape it lights
    ASSERT_EQ(1, near->GetRenderContext().GetNumLinks());
    EXPECT_EQ(&light->GetRenderContext(), near->GetRenderContext().GetLinkAt(0));
    // The far shape lies beyond the light's range of 10, so it gets no link.
    EXPECT_EQ(0, far->GetRenderContext().GetNumLinks());
    ASSERT_EQ(1, light->GetRenderContext().GetNumLinks());
    EXPECT_EQ(&near->GetRenderContext(), light->GetRenderContext().GetLinkAt(0));
    // The shape's render context is stamped with the current frame count.
    EXPECT_EQ(uint(this->server->GetFrameCount()), near->GetRenderContext().GetFrameId());
    this->server->EndRender();
}

TEST_F(GraphicsTest, ThePickQueryFindsShapesInsideItsFrustumOnly)
{
    nArray<Ptr<Graphics::Entity>> picked;
    // With no level yet, the query returns empty.
    this->server->GetEntitiesInFrustum(vector3(0, 0, 0), 10.0f, 1.0f, picked);
    EXPECT_EQ(0, picked.Size());

    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 50), vector3(0, 0, 0));
    Ptr<Graphics::Entity> target = this->AddShape("test/box", vector3(20, 0, 0));
    Ptr<Graphics::Entity> beside = this->AddShape("test/box", vector3(0, 0, 0));
    this->AddLight(nLight::Directional, vector3(20, 0, 0), 1.0f);
    // the real camera looks aside: the pick frustum turns to the target
    this->PlaceCamera(vector3(20, 0, 50), vector3(-100, 0, 50));
    this->server->GetEntitiesInFrustum(vector3(20, 0, 0), 5.0f, 1.0f, picked);
    ASSERT_EQ(1, picked.Size());
    EXPECT_EQ(target, picked[0]);
    // Picking marks the found entity with a PickLink.
    EXPECT_EQ(1, target->GetNumLinks(Graphics::Entity::PickLink));
    EXPECT_EQ(0, beside->GetNumLinks(Graphics::Entity::PickLink));

    // the next query starts afresh; the limits count from the real camera
    target->SetMaxVisibleDistance(40.0f);
    picked.Clear();
    this->server->GetEntitiesInFrustum(vector3(20, 0, 0), 5.0f, 1.0f, picked);
    EXPECT_EQ(0, picked.Size());
    EXPECT_EQ(0, target->GetNumLinks(Graphics::Entity::PickLink));
}

TEST_F(GraphicsTest, MisuseIsFatal)
{
    // rendering without a level
    EXPECT_OSTREL_FATAL(this->server->BeginRender(), "this->curLevel != 0");
    Graphics::Server* second = nullptr;
    // A second server is fatal while one already exists.
    EXPECT_OSTREL_FATAL(second = Graphics::Server::Create(), "0 == Singleton");
    (void)second;
    this->server->Close();
    // SetLevel on a closed server is fatal.
    EXPECT_OSTREL_FATAL(this->server->SetLevel(0), "this->isOpen");
}

TEST_F(GraphicsTest, AMissingRenderPathIsFatal)
{
    this->server->Close();
    this->server->SetRenderPath("home:missing.xml");
    // Open is fatal when the render path file cannot be opened.
    EXPECT_OSTREL_FATAL(this->server->Open(), "could not open render path file 'home:missing.xml'");
}

TEST_F(GraphicsTest, DebugDrawingShowsTheBoxOfEveryShape)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 50), vector3(0, 0, 0));
    this->AddShape("test/box", vector3(0, 0, 0));
    this->AddShape("test/box", vector3(60, 0, 60));
    // seen or not, lit or not: every shape of the tree, no light
    this->AddShape("test/box", vector3(0, 0, 90));
    this->AddLight(nLight::Point, vector3(0, 0, 5), 10.0f);
    ASSERT_TRUE(this->server->BeginRender());
    this->server->Render();
    // The draw calls are counted after rendering, so the difference is RenderDebug's alone: one
    // box per shape in the tree, 3 in all, including the shape at z = 90 behind the camera, and
    // none for the light.
    const uint32_t before = NullDevice()->NumDrawCalls();
    this->server->RenderDebug();
    EXPECT_EQ(before + 3, NullDevice()->NumDrawCalls());
    this->server->EndRender();
}
