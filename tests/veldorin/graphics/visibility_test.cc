//------------------------------------------------------------------------------
//  The level's visibility search through the cell tree: which lights the
//  camera sees, which shapes they light, which shapes the camera sees, the
//  limits of distance and size, and the counters that show the work done.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"

namespace
{
typedef Graphics::Entity E;

/// a camera that counts the boxes it is asked about
class CountingCamera : public Graphics::CameraEntity
{
public:
    ClipStatus GetBoxClipStatus(const bbox3& box) override
    {
        this->numTests++;
        return Graphics::CameraEntity::GetBoxClipStatus(box);
    }
    int numTests = 0;
};

/// the cells of the subtree with a shape in or below them
int CellsHolding(Graphics::Cell* cell)
{
    if (0 == cell->GetNumEntitiesInHierarchy(E::Shape))
    {
        return 0;
    }
    int n = 1;
    for (int i = 0; i < cell->GetNumChildCells(); i++)
    {
        n += CellsHolding(cell->GetChildCellAt(i));
    }
    return n;
}

bool Linked(Graphics::Entity* a, Graphics::Entity* b, E::LinkType type)
{
    for (int i = 0; i < a->GetNumLinks(type); i++)
    {
        if (a->GetLinkAt(type, i) == b)
        {
            return true;
        }
    }
    return false;
}
}

class VisibilityTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
        this->MakeLevel(4, Box(vector3(-160, -20, -160), vector3(160, 20, 160)));
        // looking down -z from z = 60
        this->PlaceCamera(vector3(0, 0, 60), vector3(0, 0, 0));
    }
};

TEST_F(VisibilityTest, LightsInViewLightTheShapesTheyReach)
{
    Ptr<Graphics::Entity> seen = this->AddShape("test/box", vector3(0, 0, 0));
    Ptr<Graphics::Entity> behind = this->AddShape("test/box", vector3(0, 0, 100));
    Ptr<Graphics::LightEntity> lamp = this->AddLight(nLight::Point, vector3(2, 0, 0), 5.0f);
    // reaching the shape in view, but beyond its distance from the camera:
    // it lights nothing
    Ptr<Graphics::LightEntity> hidden = this->AddLight(nLight::Point, vector3(0, 0, 30), 80.0f);
    hidden->SetMaxVisibleDistance(10.0f);
    // behind the camera, but a sun reaches every visible shape
    Ptr<Graphics::LightEntity> sun = this->AddLight(nLight::Directional, vector3(0, 0, 100), 1.0f);
    ASSERT_TRUE(this->Frame());

    Graphics::CameraEntity* camera = this->level->GetCamera();
    EXPECT_TRUE(Linked(camera, lamp, E::CameraLink));
    EXPECT_TRUE(Linked(lamp, camera, E::CameraLink));
    EXPECT_FALSE(Linked(camera, hidden, E::CameraLink));
    EXPECT_TRUE(Linked(camera, seen, E::CameraLink));
    EXPECT_FALSE(Linked(camera, behind, E::CameraLink));
    EXPECT_TRUE(Linked(lamp, seen, E::LightLink));
    EXPECT_TRUE(Linked(seen, lamp, E::LightLink));
    EXPECT_FALSE(Linked(lamp, behind, E::LightLink));
    EXPECT_EQ(0, hidden->GetNumLinks(E::LightLink));
    // the sun is linked through its huge box, and reaches the shape behind
    // the camera as well
    EXPECT_TRUE(Linked(camera, sun, E::CameraLink));
    EXPECT_TRUE(Linked(sun, seen, E::LightLink));
    EXPECT_TRUE(Linked(sun, behind, E::LightLink));
    EXPECT_EQ(2, Watched("veldoLightVisible"));
    EXPECT_EQ(3, Watched("veldoShapesLit"));
    EXPECT_EQ(1, Watched("veldoShapesVisible"));
    EXPECT_TRUE(seen->GetRenderContext().GetFlag(nRenderContext::ShapeVisible));

    // the links are the frame's: the next frame starts afresh
    behind->SetTransform(At(vector3(0, 0, -10)));
    ASSERT_TRUE(this->Frame());
    EXPECT_TRUE(Linked(camera, behind, E::CameraLink));
    EXPECT_EQ(1, seen->GetNumLinks(E::CameraLink));
    EXPECT_EQ(2, Watched("veldoShapesVisible"));
}

TEST_F(VisibilityTest, InvisibleDistantOrTinyEntitiesAreSkipped)
{
    Ptr<Graphics::Entity> invisible = this->AddShape("test/box", vector3(0, 0, 0));
    Ptr<Graphics::Entity> distant = this->AddShape("test/box", vector3(10, 0, 0));
    Ptr<Graphics::Entity> tiny = this->AddShape("test/box", vector3(-10, 0, 0));
    Ptr<Graphics::LightEntity> lamp = this->AddLight(nLight::Point, vector3(0, 0, 30), 100.0f);
    invisible->SetVisible(false);
    distant->SetMaxVisibleDistance(50.0f);
    // a box of 2 units 60 away covers about 0.05 of the screen's width
    tiny->SetMinVisibleSize(0.1f);
    ASSERT_TRUE(this->Frame());
    Graphics::CameraEntity* camera = this->level->GetCamera();
    ASSERT_EQ(1, camera->GetNumLinks(E::CameraLink));
    EXPECT_EQ(lamp, camera->GetLinkAt(E::CameraLink, 0));
    // measured from the camera for the light's query too
    EXPECT_EQ(0, lamp->GetNumLinks(E::LightLink));

    tiny->SetMinVisibleSize(0.02f);
    distant->SetMaxVisibleDistance(70.0f);
    // an invisible entity still moves between cells
    Graphics::Cell* cell = invisible->GetCell();
    invisible->SetTransform(At(vector3(100, 0, 100)));
    EXPECT_NE(cell, invisible->GetCell());
    ASSERT_TRUE(this->Frame());
    EXPECT_TRUE(Linked(camera, tiny, E::CameraLink));
    EXPECT_TRUE(Linked(camera, distant, E::CameraLink));
    EXPECT_TRUE(Linked(lamp, distant, E::LightLink));
    EXPECT_FALSE(Linked(lamp, invisible, E::LightLink));
    EXPECT_EQ(0, invisible->GetNumLinks(E::CameraLink));
}

TEST_F(VisibilityTest, CellsWhollyInViewAreNotTestedFurther)
{
    // a camera far above, seeing the whole level
    Ptr<CountingCamera> camera = new CountingCamera;
    camera->SetCamera(nCamera2(60.0f, 1.0f, 1.0f, 10000.0f));
    matrix44 above = At(vector3(0, 1000, 0));
    above.LookAt(vector3(0, 0, 0), vector3(0, 0, -1));
    camera->SetTransform(above);
    this->level->SetCamera(camera);
    for (int i = 0; i < 20; i++)
    {
        this->AddShape("test/box", vector3(-150.0f + 15.0f * i, 0, -150.0f + 15.0f * i));
    }
    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(20, Watched("veldoShapesVisible"));
    // the root alone was tested; no light, so no light cell was visited
    EXPECT_EQ(1, camera->numTests);
    EXPECT_EQ(0, Watched("veldoCellsOutsideCamera"));
    EXPECT_EQ(Watched("veldoCellsVisitedCamera"), Watched("veldoCellsVisibleCamera"));
    EXPECT_EQ(0, Watched("veldoCellsVisitedLight"));
    // only the cells with shapes below them are visited
    EXPECT_EQ(CellsHolding(this->level->GetRootCell()), Watched("veldoCellsVisitedCamera"));
    EXPECT_LT(Watched("veldoCellsVisitedCamera"), 85);
}

TEST_F(VisibilityTest, ClippedCellsTestEachEntityAndCountWhatIsOutside)
{
    Ptr<CountingCamera> camera = new CountingCamera;
    camera->SetCamera(nCamera2(60.0f, 1.0f, 1.0f, 10000.0f));
    camera->SetTransform(this->level->GetCamera()->GetTransform());
    this->level->SetCamera(camera);
    Ptr<Graphics::Entity> seen = this->AddShape("test/box", vector3(20, 0, 20));
    this->AddShape("test/box", vector3(-150, 0, 150));
    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(1, Watched("veldoShapesVisible"));
    EXPECT_GT(Watched("veldoCellsOutsideCamera"), 0);
    EXPECT_EQ(Watched("veldoCellsVisitedCamera"),
              Watched("veldoCellsOutsideCamera") + Watched("veldoCellsVisibleCamera"));
}

TEST_F(VisibilityTest, AShapeOutOfViewWhoseShadowReachesInIsLinkedHidden)
{
    this->WriteResource("test/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), "new ntransformnode shadow\n");
    Ptr<Graphics::Entity> ship = Graphics::Entity::Create();
    ship->SetResourceName("test/ship");
    ship->SetShadowResourceName("test/ship/shadow");
    // just right of the view at z = 0: x > 60 tan 30 x 4 / 3 = 46.2
    ship->SetTransform(At(vector3(50, 0, 0)));
    this->level->AttachEntity(ship);
    // a shadow-casting light on the right throws the shadow to the left
    this->AddLight(nLight::Point, vector3(60, 0, 0), 30.0f, true);
    ASSERT_TRUE(this->Frame());
    EXPECT_TRUE(Linked(this->level->GetCamera(), ship, E::CameraLink));
    EXPECT_FALSE(ship->GetRenderContext().GetFlag(nRenderContext::ShapeVisible));
    EXPECT_TRUE(ship->GetRenderContext().GetFlag(nRenderContext::ShadowVisible));
    EXPECT_FALSE(ship->GetShadowRenderContext().GetFlag(nRenderContext::ShapeVisible));
    EXPECT_TRUE(ship->GetShadowRenderContext().GetFlag(nRenderContext::ShadowVisible));

    // in view again: shown
    ship->SetTransform(At(vector3(20, 0, 0)));
    ASSERT_TRUE(this->Frame());
    EXPECT_TRUE(ship->GetRenderContext().GetFlag(nRenderContext::ShapeVisible));
}
