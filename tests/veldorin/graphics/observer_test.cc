//------------------------------------------------------------------------------
//  Graphics::CameraEntity and Graphics::LightEntity: their matrices, light
//  nodes and what each of them reaches.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nlightnode.h"
#include "support/ostrel2/ntestgfxserver.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
nLightNode* LightNode(int number)
{
    nString path("/res/gfx/lights/light");
    path.AppendInt(number);
    return static_cast<nLightNode*>(nKernelServer::Instance()->Lookup(path.Get()));
}

bool SameMatrix(const matrix44& a, const matrix44& b)
{
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-5f)
            {
                return false;
            }
        }
    }
    return true;
}

/// a box of the half size around the centre
bbox3 Around(const vector3& centre, float half)
{
    return bbox3(centre, vector3(half, half, half));
}

/// a shape that notes "<name>.before" and "<name>.after" as the camera
/// passes its render hooks on
class HookRecorder : public Graphics::Entity
{
public:
    HookRecorder(const char* n, std::vector<std::string>* l) : name(n), log(l) {}
    void OnRenderBefore() override
    {
        this->log->push_back(this->name + ".before");
        Graphics::Entity::OnRenderBefore();
    }
    void OnRenderAfter() override
    {
        this->log->push_back(this->name + ".after");
        Graphics::Entity::OnRenderAfter();
    }

private:
    std::string name;
    std::vector<std::string>* log;
};

/// the graphics layer over the gfx double, which keeps the debug shapes
class GraphicsDrawTest : public GraphicsTest
{
protected:
    bool UsesGfxDouble() const override { return true; }
    nTestGfxServer* Gfx() const { return static_cast<nTestGfxServer*>(nGfxServer2::Instance()); }
    /// the shapes the function draws inside a frame's shape bracket
    std::vector<nTestGfxServer::ShapeCall> Shapes(const std::function<void()>& draw)
    {
        nTestGfxServer* gfx = this->Gfx();
        gfx->shapes.clear();
        EXPECT_TRUE(gfx->BeginFrame());
        EXPECT_TRUE(gfx->BeginScene());
        gfx->BeginShapes();
        draw();
        gfx->EndShapes();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
        return gfx->shapes;
    }
};
}

// A light node is created only when the light is attached to the level, so the number read before
// attaching is the one this activation takes.
TEST_F(GraphicsTest, EveryActivationMakesALightNodeOfANewNumber)
{
    this->MakeLevel(2, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    const int number = Graphics::LightEntity::GetNextLightNumber();
    Ptr<Graphics::LightEntity> light = Graphics::LightEntity::Create();
    nLight desc;
    desc.SetType(nLight::Point);
    desc.SetRange(7.0f);
    desc.SetDiffuse(vector4(1.0f, 0.5f, 0.25f, 1.0f));
    desc.SetAmbient(vector4(0.1f, 0.2f, 0.3f, 0.4f));
    desc.SetCastShadows(true);
    light->SetLight(desc);
    // Attaching activates the light, and activation builds the node under "/res/gfx/lights/" from
    // the description set just before.
    this->level->AttachEntity(light);

    nLightNode* node = LightNode(number);
    ASSERT_NE(nullptr, node);
    nString name("lights/light");
    name.AppendInt(number);
    EXPECT_STREQ(name.Get(), light->GetResourceName().Get());
    EXPECT_EQ(node, light->GetResourceNode());
    EXPECT_EQ(nLight::Point, node->GetType());
    EXPECT_TRUE(node->GetCastShadows());
    EXPECT_EQ(vector4(1.0f, 0.5f, 0.25f, 1.0f), node->GetShaderArg(nShaderState::LightDiffuse).GetVector4());
    EXPECT_EQ(vector4(0.1f, 0.2f, 0.3f, 0.4f), node->GetShaderArg(nShaderState::LightAmbient).GetVector4());
    EXPECT_EQ(7.0f, node->GetShaderArg(nShaderState::LightRange).GetFloat());
    // A point light's local box reaches its range along each axis, so a range of 7 gives extents
    // (7, 7, 7).
    EXPECT_EQ(vector3(7, 7, 7), node->GetLocalBox().Extents());
    EXPECT_TRUE(light->GetRenderContext().GetFlag(nRenderContext::CastShadows));

    // the node lives exactly while the light is active
    this->level->RemoveEntity(light);
    // Removing the entity deletes its node, so the lookup by the old number finds nothing.
    EXPECT_EQ(nullptr, LightNode(number));
    this->level->AttachEntity(light);
    // Attaching again does not reuse the freed number: the node takes number + 1 and the counter
    // moves on to number + 2.
    EXPECT_EQ(nullptr, LightNode(number));
    ASSERT_NE(nullptr, LightNode(number + 1));
    EXPECT_EQ(number + 2, Graphics::LightEntity::GetNextLightNumber());

    // a directional light reaches every shape: its node's range says so
    desc.SetType(nLight::Directional);
    desc.SetCastShadows(false);
    light->SetLight(desc);
    // SetLight only stores the description; UpdateLightNode pushes it into the node that already
    // exists.
    light->UpdateLightNode();
    EXPECT_EQ(nLight::Directional, LightNode(number + 1)->GetType());
    EXPECT_EQ(100000.0f, LightNode(number + 1)->GetShaderArg(nShaderState::LightRange).GetFloat());
    // the entity's box follows the node's
    EXPECT_EQ(vector3(100000, 100000, 100000), light->GetBox().Extents());
    // A box of 100000 in every direction fits no child cell, so the light ends up in the root
    // cell.
    EXPECT_EQ(this->level->GetRootCell(), light->GetCell());
    this->level->RemoveEntity(light);
}

// The light sits at (10, 0, 0) with range 5, so its box spans 5 to 15 on x and -5 to 5 on y and z;
// the cases are judged against that box, not against the sphere.
TEST_F(GraphicsTest, APointOrSpotLightReachesItsRangeAndADirectionalOneEverything)
{
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Ptr<Graphics::LightEntity> light = this->AddLight(nLight::Point, vector3(10, 0, 0), 5.0f);
    typedef Graphics::Entity E;
    struct Case
    {
        const char* what;
        bbox3 box;
        E::ClipStatus status;
    };
    // The corner case shows the box is used: (14.5, 4.5, 4.5) lies beyond the sphere of radius 5,
    // yet its box of half size 0.4 stays inside the range box and counts as Inside.
    const Case cases[] = {
        {"well inside the cube", Around(vector3(10, 0, 0), 1.0f), E::Inside},
        {"touching the cube from inside", Box(vector3(8, 0, 0), vector3(15, 1, 1)), E::Clipped},
        {"crossing the sphere", Box(vector3(14, 0, 0), vector3(20, 1, 1)), E::Clipped},
        {"exactly touching the sphere", Box(vector3(15, 0, 0), vector3(20, 1, 1)), E::Clipped},
        {"in the cube's corner, beyond the sphere", Around(vector3(14.5f, 4.5f, 4.5f), 0.4f), E::Inside},
        {"beyond the cube's corner", Around(vector3(15.5f, 5.5f, 5.5f), 0.4f), E::Outside},
        {"far away", Around(vector3(-50, 0, 0), 1.0f), E::Outside},
    };
    // Point and spot lights are expected to clip the same way.
    for (nLight::Type type : {nLight::Point, nLight::Spot})
    {
        light->GetLight().SetType(type);
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.status, light->GetBoxClipStatus(c.box)) << c.what << " type " << type;
        }
    }
    light->GetLight().SetType(nLight::Directional);
    for (const Case& c : cases)
    {
        EXPECT_EQ(E::Inside, light->GetBoxClipStatus(c.box)) << c.what;
    }
    // A type value outside the three handled types reaches the fatal branch of GetBoxClipStatus.
    light->GetLight().SetType(nLight::Type(3));
    EXPECT_OSTREL_FATAL(light->GetBoxClipStatus(cases[0].box), "LightEntity::GetBoxClipStatus\\(\\) Invalid light type!");
    // The type is restored so the light is valid again when the level is torn down.
    light->GetLight().SetType(nLight::Point);
}

// An unmoved camera has an identity view, so its view-projection equals its projection.
TEST_F(GraphicsTest, TheCamerasMatricesFollowItsTransformAndProjection)
{
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    // never moved: it looks through its projection from the origin
    EXPECT_TRUE(SameMatrix(camera->GetCamera().GetProjection(), camera->GetViewProjection()));

    const matrix44 place = At(vector3(3, 4, 5));
    camera->SetTransform(place);
    // The view is the inverse of the placement, and the view-projection is view times projection
    // in that order.
    matrix44 view = place;
    view.Invert();
    EXPECT_TRUE(SameMatrix(view, camera->GetView()));
    EXPECT_TRUE(SameMatrix(view * camera->GetCamera().GetProjection(), camera->GetViewProjection()));

    // a new projection: the box is its view volume, the matrices follow
    nCamera2 narrow(30.0f, 1.0f, 1.0f, 100.0f);
    camera->SetCamera(narrow);
    EXPECT_TRUE(SameMatrix(view * narrow.GetProjection(), camera->GetViewProjection()));
    // A 30 degree angle of view gives a half angle of 15 degrees; at the far distance 100 the half
    // width is tan(15 degrees) * 100, about 26.8, measured from the camera's x of 3.
    const float d = std::tan(15.0f * 3.1415927f / 180.0f) * 100.0f;
    EXPECT_NEAR(d, camera->GetBox().maxCorner.x - 3.0f, 1e-3f);
    // The box reaches z = 105, the camera's z of 5 plus the far distance of 100.
    EXPECT_NEAR(105.0f, camera->GetBox().maxCorner.z, 1e-3f);
    // a singular transform keeps itself as the view
    matrix44 flat;
    // Scaling x by 0 makes the transform singular; the camera then uses the transform itself as
    // the view instead of its inverse.
    flat.Scale(vector3(0, 1, 1));
    camera->SetTransform(flat);
    EXPECT_TRUE(SameMatrix(flat, camera->GetView()));

    // an orthogonal camera's box is deep in both directions
    nCamera2 ortho;
    ortho.SetType(nCamera2::Orthogonal);
    ortho.SetWidth(8.0f);
    ortho.SetHeight(6.0f);
    camera->SetTransform(matrix44());
    camera->SetCamera(ortho);
    // A width of 8 and a height of 6 give half sizes 4 and 3, and the depth runs to 1000000 on
    // both sides of the camera.
    EXPECT_EQ(vector3(-4, -3, -1000000), camera->GetBox().minCorner);
    EXPECT_EQ(vector3(4, 3, 1000000), camera->GetBox().maxCorner);
}

// The camera sits at the origin, looking down -z with a 60 degree angle, near plane 1 and far
// plane 100.
TEST_F(GraphicsTest, TheCameraTellsBoxesAndOtherViewsByItsFrustum)
{
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    camera->SetCamera(nCamera2(60.0f, 1.0f, 1.0f, 100.0f));
    typedef Graphics::Entity E;
    // looking down -z from the origin
    EXPECT_EQ(E::Inside, camera->GetBoxClipStatus(Around(vector3(0, 0, -10), 1.0f)));
    // A box of half size 5 centred at the far plane lies partly beyond it, so it is Clipped.
    EXPECT_EQ(E::Clipped, camera->GetBoxClipStatus(Around(vector3(0, 0, -100), 5.0f)));
    EXPECT_EQ(E::Outside, camera->GetBoxClipStatus(Around(vector3(0, 0, 10), 1.0f)));
    // At depth 10 a 30 degree half angle gives a half width of about 5.77, so a box around x = 50
    // lies outside.
    EXPECT_EQ(E::Outside, camera->GetBoxClipStatus(Around(vector3(50, 0, -10), 1.0f)));

    nCamera2 small(10.0f, 1.0f, 1.0f, 5.0f);
    // This checks another camera's frustum, placed by the transform, against this one: at z = 2
    // the small frustum runs from z = 1 to z = -3 and crosses the near plane at -1, so it is
    // Clipped.
    EXPECT_EQ(E::Inside, camera->GetViewFrustumClipStatus(At(vector3(0, 0, -20)), small));
    EXPECT_EQ(E::Clipped, camera->GetViewFrustumClipStatus(At(vector3(0, 0, 2)), small));
    EXPECT_EQ(E::Outside, camera->GetViewFrustumClipStatus(At(vector3(0, 0, 200)), small));
}

TEST_F(GraphicsTest, TheCameraRendersOnlyThroughItsLinks)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Graphics::CameraEntity* camera = this->level->GetCamera();
    nCamera2 lens(45.0f, 1.0f, 0.5f, 50.0f);
    camera->SetCamera(lens);
    // OnRenderBefore hands the lens to the gfx server, which reports the 45 degree angle in
    // radians.
    camera->OnRenderBefore();
    EXPECT_EQ(45.0f * 3.1415927f / 180.0f, nGfxServer2::Instance()->GetCamera().GetAngleOfView());
    // The camera's render context carries no root node, so the camera itself draws nothing.
    EXPECT_FALSE(camera->GetRenderContext().GetRootNode());

    Ptr<Graphics::Entity> shape = this->AddShape("test/box", vector3(0, 0, 0));
    shape->SetVisible(false);
    camera->AddLink(Graphics::Entity::CameraLink, shape);
    // Rendering through a link to an invisible shape is fatal.
    EXPECT_OSTREL_FATAL(camera->Render(), "link->GetVisible\\(\\)");
    camera->ClearLinks(Graphics::Entity::CameraLink);
    // A camera linked to itself is fatal in OnRenderBefore.
    camera->AddLink(Graphics::Entity::CameraLink, camera);
    EXPECT_OSTREL_FATAL(camera->OnRenderBefore(), "link != this");
    camera->ClearLinks(Graphics::Entity::CameraLink);
}

TEST_F(GraphicsTest, AfterRenderingTheCameraPassesOnToItsLinksButTheFrameDoesNotAskIt)
{
    this->WriteResource("test/box", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    this->PlaceCamera(vector3(0, 0, 20), vector3(0, 0, 0));
    std::vector<std::string> log;
    Ptr<Graphics::Entity> first = new HookRecorder("first", &log);
    Ptr<Graphics::Entity> second = new HookRecorder("second", &log);
    // The resource name is set before attaching, so the shape's node is loaded when it joins the
    // level.
    for (Graphics::Entity* e : {first.get(), second.get()})
    {
        e->SetResourceName("test/box");
        this->level->AttachEntity(e);
    }
    first->SetTransform(At(vector3(-2, 0, 0)));
    second->SetTransform(At(vector3(2, 0, 0)));

    ASSERT_TRUE(this->Frame());
    Graphics::CameraEntity* camera = this->level->GetCamera();
    ASSERT_EQ(2, camera->GetNumLinks(Graphics::Entity::CameraLink));
    // The order of the links is not fixed here, so the expected log order is read from the
    // camera's first link.
    const std::string firstLinked = camera->GetLinkAt(Graphics::Entity::CameraLink, 0) == first ? "first" : "second";
    const std::string secondLinked = firstLinked == "first" ? "second" : "first";
    // The frame calls only OnRenderBefore on the linked shapes, so no ".after" entries appear.
    EXPECT_EQ((std::vector<std::string>{firstLinked + ".before", secondLinked + ".before"}), log)
        << "the frame asks before rendering only";

    log.clear();
    // Calling OnRenderAfter directly passes the hook on to each link in link order.
    camera->OnRenderAfter();
    EXPECT_EQ((std::vector<std::string>{firstLinked + ".after", secondLinked + ".after"}), log) << "in link order";

    camera->AddLink(Graphics::Entity::CameraLink, camera);
    EXPECT_OSTREL_FATAL(camera->OnRenderAfter(), "link != this");
    camera->ClearLinks(Graphics::Entity::CameraLink);
    this->level->RemoveEntity(first);
    this->level->RemoveEntity(second);
}

// The point light at (10, 2, 0) with range 5 should draw one sphere in its diffuse colour, placed
// and scaled to its reach.
TEST_F(GraphicsDrawTest, ALightsDebugSphereIsTheSphereItReaches)
{
    this->MakeLevel(1, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
    Ptr<Graphics::LightEntity> light = this->AddLight(nLight::Point, vector3(10, 2, 0), 5.0f);
    light->GetLight().SetDiffuse(vector4(1.0f, 0.5f, 0.25f, 1.0f));
    for (nLight::Type type : {nLight::Point, nLight::Spot})
    {
        SCOPED_TRACE(type);
        light->GetLight().SetType(type);
        const std::vector<nTestGfxServer::ShapeCall> shapes = this->Shapes([&] { light->RenderDebug(); });
        ASSERT_EQ(1u, shapes.size());
        EXPECT_EQ(nGfxServer2::Sphere, shapes[0].type);
        EXPECT_EQ(vector4(1.0f, 0.5f, 0.25f, 1.0f), shapes[0].color);
        // the engine's sphere has radius 1: scaled to the range it ends
        // where the light's reach ends
        const matrix44& m = shapes[0].model;
        EXPECT_TRUE(vector3(10, 2, 0).IsEqual(m.Translation(), 1e-5f));
        for (const vector3& axis : {m.XAxis(), m.YAxis(), m.ZAxis()})
        {
            EXPECT_FLOAT_EQ(5.0f, axis.Len());
        }
        // The unit sphere's point (1, 0, 0) maps to (15, 2, 0); a box of half size 0.5 centred 0.5
        // further out spans x from 15 to 16 and just touches the reach, so it is Clipped.
        const vector3 rim = m.TransformPoint(vector3(1, 0, 0));
        EXPECT_EQ(Graphics::Entity::Clipped, light->GetBoxClipStatus(bbox3(rim + vector3(0.5f, 0, 0),
                                                                           vector3(0.5f, 0.5f, 0.5f))))
            << "a box touching the drawn sphere from outside touches the reach";
    }
    // a directional light reaches everything: nothing to show
    light->GetLight().SetType(nLight::Directional);
    EXPECT_TRUE(this->Shapes([&] { light->RenderDebug(); }).empty());
    // The type is reset to point before removal so the light is left in a valid state.
    light->GetLight().SetType(nLight::Point);
    this->level->RemoveEntity(light);
}
