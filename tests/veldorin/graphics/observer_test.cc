//------------------------------------------------------------------------------
//  Graphics::CameraEntity and Graphics::LightEntity: their matrices, light
//  nodes and what each of them reaches.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nlightnode.h"

#include <cmath>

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
}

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
    EXPECT_EQ(vector3(7, 7, 7), node->GetLocalBox().Extents());
    EXPECT_TRUE(light->GetRenderContext().GetFlag(nRenderContext::CastShadows));

    // the node lives exactly while the light is active
    this->level->RemoveEntity(light);
    EXPECT_EQ(nullptr, LightNode(number));
    this->level->AttachEntity(light);
    EXPECT_EQ(nullptr, LightNode(number));
    ASSERT_NE(nullptr, LightNode(number + 1));
    EXPECT_EQ(number + 2, Graphics::LightEntity::GetNextLightNumber());

    // a directional light reaches every shape: its node's range says so
    desc.SetType(nLight::Directional);
    desc.SetCastShadows(false);
    light->SetLight(desc);
    light->UpdateLightNode();
    EXPECT_EQ(nLight::Directional, LightNode(number + 1)->GetType());
    EXPECT_EQ(100000.0f, LightNode(number + 1)->GetShaderArg(nShaderState::LightRange).GetFloat());
    // the entity's box follows the node's
    EXPECT_EQ(vector3(100000, 100000, 100000), light->GetBox().Extents());
    EXPECT_EQ(this->level->GetRootCell(), light->GetCell());
    this->level->RemoveEntity(light);
}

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
    const Case cases[] = {
        {"well inside the cube", Around(vector3(10, 0, 0), 1.0f), E::Inside},
        {"touching the cube from inside", Box(vector3(8, 0, 0), vector3(15, 1, 1)), E::Clipped},
        {"crossing the sphere", Box(vector3(14, 0, 0), vector3(20, 1, 1)), E::Clipped},
        {"exactly touching the sphere", Box(vector3(15, 0, 0), vector3(20, 1, 1)), E::Clipped},
        {"in the cube's corner, beyond the sphere", Around(vector3(14.5f, 4.5f, 4.5f), 0.4f), E::Inside},
        {"beyond the cube's corner", Around(vector3(15.5f, 5.5f, 5.5f), 0.4f), E::Outside},
        {"far away", Around(vector3(-50, 0, 0), 1.0f), E::Outside},
    };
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
    light->GetLight().SetType(nLight::Type(3));
    EXPECT_OSTREL_FATAL(light->GetBoxClipStatus(cases[0].box), "LightEntity::GetBoxClipStatus\\(\\) Invalid light type!");
    light->GetLight().SetType(nLight::Point);
}

TEST_F(GraphicsTest, TheCamerasMatricesFollowItsTransformAndProjection)
{
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    // never moved: it looks through its projection from the origin
    EXPECT_TRUE(SameMatrix(camera->GetCamera().GetProjection(), camera->GetViewProjection()));

    const matrix44 place = At(vector3(3, 4, 5));
    camera->SetTransform(place);
    matrix44 view = place;
    view.Invert();
    EXPECT_TRUE(SameMatrix(view, camera->GetView()));
    EXPECT_TRUE(SameMatrix(view * camera->GetCamera().GetProjection(), camera->GetViewProjection()));

    // a new projection: the box is its view volume, the matrices follow
    nCamera2 narrow(30.0f, 1.0f, 1.0f, 100.0f);
    camera->SetCamera(narrow);
    EXPECT_TRUE(SameMatrix(view * narrow.GetProjection(), camera->GetViewProjection()));
    const float d = std::tan(15.0f * 3.1415927f / 180.0f) * 100.0f;
    EXPECT_NEAR(d, camera->GetBox().maxCorner.x - 3.0f, 1e-3f);
    EXPECT_NEAR(105.0f, camera->GetBox().maxCorner.z, 1e-3f);
    // a singular transform keeps itself as the view
    matrix44 flat;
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
    EXPECT_EQ(vector3(-4, -3, -1000000), camera->GetBox().minCorner);
    EXPECT_EQ(vector3(4, 3, 1000000), camera->GetBox().maxCorner);
}

TEST_F(GraphicsTest, TheCameraTellsBoxesAndOtherViewsByItsFrustum)
{
    Ptr<Graphics::CameraEntity> camera = Graphics::CameraEntity::Create();
    camera->SetCamera(nCamera2(60.0f, 1.0f, 1.0f, 100.0f));
    typedef Graphics::Entity E;
    // looking down -z from the origin
    EXPECT_EQ(E::Inside, camera->GetBoxClipStatus(Around(vector3(0, 0, -10), 1.0f)));
    EXPECT_EQ(E::Clipped, camera->GetBoxClipStatus(Around(vector3(0, 0, -100), 5.0f)));
    EXPECT_EQ(E::Outside, camera->GetBoxClipStatus(Around(vector3(0, 0, 10), 1.0f)));
    EXPECT_EQ(E::Outside, camera->GetBoxClipStatus(Around(vector3(50, 0, -10), 1.0f)));

    nCamera2 small(10.0f, 1.0f, 1.0f, 5.0f);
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
    camera->OnRenderBefore();
    EXPECT_EQ(45.0f * 3.1415927f / 180.0f, nGfxServer2::Instance()->GetCamera().GetAngleOfView());
    EXPECT_FALSE(camera->GetRenderContext().GetRootNode());

    Ptr<Graphics::Entity> shape = this->AddShape("test/box", vector3(0, 0, 0));
    shape->SetVisible(false);
    camera->AddLink(Graphics::Entity::CameraLink, shape);
    EXPECT_OSTREL_FATAL(camera->Render(), "link->GetVisible\\(\\)");
    camera->ClearLinks(Graphics::Entity::CameraLink);
    camera->AddLink(Graphics::Entity::CameraLink, camera);
    EXPECT_OSTREL_FATAL(camera->OnRenderBefore(), "link != this");
    camera->ClearLinks(Graphics::Entity::CameraLink);
}
