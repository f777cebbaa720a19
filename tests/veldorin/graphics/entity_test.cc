//------------------------------------------------------------------------------
//  Graphics::Entity: activation and resources, boxes, the clock, the render
//  box with its shadows, and what a render hands the scene server.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include "variable/nvariableserver.h"

namespace
{
/// a clock the test sets
class TestClock : public Foundation::RefCounted
{
public:
    // The entity reads this clock once SetTimeSource is given it. Being reference counted, the
    // clock's count shows the entity's hold, going from 1 to 2.
    double GetTime() const { return this->time; }
    double time = 0.0;
};

/// a ship whose model is moved up by 5 and has a shadow node
const char* const ShipBody = "new ntransformnode shadow\n";

// Looks up a float variable of the context by its global name.
float Variable(nRenderContext& ctx, const char* name)
{
    return ctx.GetVariable(nVariableServer::Instance()->GetVariableHandle(name))->GetFloat();
}
}

TEST_F(GraphicsTest, ActivationLoadsTheResourcesAndPlacesTheBox)
{
    // The ship's box (-1..1, -2..2, -3..3) is moved up 5 by the node and then by the entity's (10,
    // 0, 0), giving 9..11, 3..7 and -3..3.
    this->WriteResource("examples/ship", Box(vector3(-1, -2, -3), vector3(1, 2, 3)),
                        std::string(".setposition 0 5 0\n") + ShipBody);
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName("examples/ship");
    // The shadow resource names the ship's "shadow" child node, which becomes the root of the
    // shadow context.
    entity->SetShadowResourceName("examples/ship/shadow");
    entity->SetTransform(At(vector3(10, 0, 0)));
    entity->OnActivate();
    EXPECT_TRUE(entity->IsActive());
    nSceneNode* node = entity->GetResourceNode();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(node, entity->GetRenderContext().GetRootNode());
    ASSERT_NE(nullptr, entity->GetShadowRenderContext().GetRootNode());
    EXPECT_STREQ("shadow", entity->GetShadowRenderContext().GetRootNode()->GetName());
    // the node's own place first, then the entity's
    EXPECT_EQ(vector3(9, 3, -3), entity->GetBox().minCorner);
    EXPECT_EQ(vector3(11, 7, 3), entity->GetBox().maxCorner);
    // A query box wholly inside the entity's box is Inside, one touching or crossing its x edges
    // at 9 or 11 is Clipped, and one starting at 12 is Outside.
    EXPECT_EQ(Graphics::Entity::Inside, entity->GetBoxClipStatus(Box(vector3(9.5f, 4, 0), vector3(10, 5, 1))));
    EXPECT_EQ(Graphics::Entity::Clipped, entity->GetBoxClipStatus(Box(vector3(9, 4, 0), vector3(10, 5, 1))));
    EXPECT_EQ(Graphics::Entity::Clipped, entity->GetBoxClipStatus(Box(vector3(11, 4, 0), vector3(12, 5, 1))));
    EXPECT_EQ(Graphics::Entity::Outside, entity->GetBoxClipStatus(Box(vector3(12, 4, 0), vector3(13, 5, 1))));

    // Deactivation clears the links (here a link to itself) and releases the resource, so /res/gfx
    // no longer holds it.
    entity->AddLink(Graphics::Entity::PickLink, entity);
    entity->OnDeactivate();
    EXPECT_FALSE(entity->IsActive());
    EXPECT_EQ(0, entity->GetNumLinks(Graphics::Entity::PickLink));
    EXPECT_EQ(nullptr, entity->GetResourceNode());
    EXPECT_EQ(nullptr, nKernelServer::Instance()->Lookup("/res/gfx/examples/ship"));

    // a camera loads nothing
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    camera->OnActivate();
    EXPECT_EQ(nullptr, camera->GetResourceNode());
    camera->OnDeactivate();
}

TEST_F(GraphicsTest, TheEntityClockRunsFromActivationAndNeverBelowZero)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    // Activation at 10 makes 12.5 read 2.5, while 9, which is before activation, reads 0 instead
    // of -1.
    this->server->SetTime(10.0);
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName("test/box");
    entity->OnActivate();
    EXPECT_EQ(10.0, entity->GetActivationTime());
    this->server->SetTime(12.5);
    EXPECT_EQ(2.5, entity->GetEntityTime());
    this->server->SetTime(9.0);
    EXPECT_EQ(0.0, entity->GetEntityTime());
    entity->OnDeactivate();

    Ptr<TestClock> clock = new TestClock;
    clock->time = 100.0;
    // The clock is set before activation, so the activation time is taken from it (100).
    entity->SetTimeSource(clock.get());
    entity->OnActivate();
    EXPECT_EQ(100.0, entity->GetActivationTime());
    clock->time = 101.0;
    EXPECT_EQ(1.0, entity->GetEntityTime());
    EXPECT_EQ(2, clock->GetRefCount());
    // The entity releases its hold on the clock. With the server clock at 9 and activation at 100,
    // the time then reads 0.
    entity->SetTimeSource(nullptr);
    EXPECT_EQ(1, clock->GetRefCount());
    EXPECT_EQ(0.0, entity->GetEntityTime());
    entity->OnDeactivate();
}

TEST_F(GraphicsTest, ARenderHandsTheContextsTheirVariablesLightsAndBoxes)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    // The entity is attached at 3.0 and rendered at 4.5, so "time" reads 1.5 in both contexts.
    this->server->SetTime(3.0);
    Ptr<Graphics::Entity> ship = Graphics::Entity::Create();
    ship->SetResourceName("examples/ship");
    ship->SetShadowResourceName("examples/ship/shadow");
    ship->SetTransform(At(vector3(1, 2, 3)));
    this->level->AttachEntity(ship);
    Ptr<Graphics::LightEntity> light = this->AddLight(nLight::Point, vector3(0, 0, 0), 10.0f);
    // The light link becomes a link of the render context, and the shadow context gets one too.
    ship->AddLink(Graphics::Entity::LightLink, light);

    this->server->SetTime(4.5);
    ASSERT_TRUE(nSceneServer::Instance()->BeginScene(matrix44()));
    ship->Render();
    nSceneServer::Instance()->EndScene();
    nRenderContext& ctx = ship->GetRenderContext();
    EXPECT_EQ(1.5f, Variable(ctx, "time"));
    EXPECT_EQ(1.0f, Variable(ctx, "one"));
    EXPECT_EQ(vector3(1, 2, 3), ctx.GetTransform().Translation());
    EXPECT_EQ(1.5f, Variable(ship->GetShadowRenderContext(), "time"));
    ASSERT_EQ(1, ctx.GetNumLinks());
    EXPECT_EQ(&light->GetRenderContext(), ctx.GetLinkAt(0));
    ASSERT_EQ(1, ship->GetShadowRenderContext().GetNumLinks());
    EXPECT_EQ(ship->GetRenderBox().minCorner, ctx.GetGlobalBox().minCorner);
    EXPECT_EQ(ctx.GetGlobalBox().maxCorner, ship->GetShadowRenderContext().GetGlobalBox().maxCorner);
    // both contexts were attached
    EXPECT_EQ(2, nSceneServer::Instance()->GetNumRootGroups());
    // Each BeginScene that succeeded is closed by rendering and presenting.
    nSceneServer::Instance()->RenderScene();
    nSceneServer::Instance()->PresentScene();

    // an invisible entity renders nothing
    ship->SetVisible(false);
    ASSERT_TRUE(nSceneServer::Instance()->BeginScene(matrix44()));
    ship->Render();
    nSceneServer::Instance()->EndScene();
    EXPECT_EQ(0, nSceneServer::Instance()->GetNumRootGroups());
    nSceneServer::Instance()->RenderScene();
    nSceneServer::Instance()->PresentScene();
}

TEST_F(GraphicsTest, TheRenderBoxGrowsByTheShadowsOfCastingLightsOncePerFrame)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Ptr<Graphics::Entity> ship = Graphics::Entity::Create();
    ship->SetResourceName("examples/ship");
    ship->SetShadowResourceName("examples/ship/shadow");
    ship->SetTransform(At(vector3(10, 0, 0)));
    this->level->AttachEntity(ship);
    Ptr<Graphics::Entity> plain = this->AddShape("examples/ship", vector3(10, 0, 0));
    // a point light left of it; a sun whose z axis points down and right
    Ptr<Graphics::LightEntity> point = this->AddLight(nLight::Point, vector3(0, 0, 0), 20.0f, true);
    Ptr<Graphics::LightEntity> sun = this->AddLight(nLight::Directional, vector3(0, 50, 0), 1.0f, true);
    matrix44 down;
    down.RotateX(-1.5707964f);
    down.SetTranslation(vector3(0, 50, 0));
    sun->SetTransform(down);
    Ptr<Graphics::LightEntity> dim = this->AddLight(nLight::Point, vector3(10, 0, 0), 50.0f, false);
    // out of the camera's reach, so the frame links nothing to them
    ship->SetMaxVisibleDistance(1.0f);
    plain->SetMaxVisibleDistance(1.0f);
    ASSERT_TRUE(this->server->BeginRender());
    for (Graphics::Entity* lit : {ship.get(), plain.get()})
    {
        for (Graphics::Entity* light : {point.get(), sun.get(), dim.get()})
        {
            lit->AddLink(Graphics::Entity::LightLink, light);
        }
    }
    const bbox3 body = ship->GetBox();
    const bbox3& renderBox = ship->GetRenderBox();
    // the point light throws the shadow away from itself as far as its range
    EXPECT_FLOAT_EQ(20.0f, renderBox.maxCorner.x);
    // the sun's z axis points up: its shadow goes down by the box's height
    EXPECT_FLOAT_EQ(body.minCorner.y - 2.0f, renderBox.minCorner.y);
    EXPECT_EQ(body.minCorner.x, renderBox.minCorner.x);
    // without a shadow resource: never grown
    EXPECT_EQ(plain->GetBox().maxCorner, plain->GetRenderBox().maxCorner);
    EXPECT_EQ(plain->GetBox().minCorner, plain->GetRenderBox().minCorner);

    // one box per frame, even when the entity moves in between
    const vector3 before = renderBox.maxCorner;
    // The move comes after the box was worked out for this frame, so the box keeps its value until
    // the frame ends.
    ship->SetTransform(At(vector3(-50, 0, 0)));
    EXPECT_EQ(before, ship->GetRenderBox().maxCorner);
    this->server->Render();
    this->server->EndRender();
    ASSERT_TRUE(this->Frame());
    // After the frame, with no lights linked, the render box is just the body box again.
    EXPECT_EQ(ship->GetBox().maxCorner, ship->GetRenderBox().maxCorner);
}

TEST_F(GraphicsTest, ALinkTypeOutOfRangeIsFatal)
{
    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    // A link type of 3 falls outside the three-slot link array.
    EXPECT_OSTREL_FATAL(entity->GetNumLinks(Graphics::Entity::LinkType(3)),
                        "nFixedArray::operator\\[\\]: index out of bounds: 3, array size is 3");
    // A null entity cannot be linked, an inactive entity cannot be deactivated, and an entity
    // without a cell cannot be removed from one.
    EXPECT_OSTREL_FATAL(entity->AddLink(Graphics::Entity::CameraLink, 0), "entity");
    EXPECT_OSTREL_FATAL(entity->OnDeactivate(), "this->active");
    EXPECT_OSTREL_FATAL(entity->OnRemovedFromCell(), "this->cell != 0");
}
