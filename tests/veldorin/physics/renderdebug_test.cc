//------------------------------------------------------------------------------
//  Debug drawing: every attached shape of the level, placed where it is,
//  in the colour of its body's state, and the anchor of every joint that
//  has one, between the gfx server's shape calls.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "physics/amotor.h"
#include "physics/balljoint.h"
#include "physics/capsuleshape.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/meshshape.h"
#include "physics/sliderjoint.h"
#include "physics/universaljoint.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "veldorin/physics/physicstest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using physicstest::At;

namespace
{
bool SameVector(const vector4& a, const vector4& b)
{
    return a.IsEqual(b, 1e-6f);
}

/// the physics over the gfx double, its display open
class PhysicsDrawTest : public PhysicsTest
{
protected:
    void StartEngine() override
    {
        this->engine.UseGfxDouble();
        this->engine.Start({nServerTable::Gfx});
        ASSERT_TRUE(this->engine.OpenDisplay());
        this->gfx = this->engine.Get<nTestGfxServer>(nServerTable::Gfx);
    }
    /// the physics server's debug drawing inside a frame; the shape calls
    /// it made
    std::string RenderDebug()
    {
        EXPECT_TRUE(this->gfx->BeginFrame());
        EXPECT_TRUE(this->gfx->BeginScene());
        nTestGfxServer::Log().clear();
        this->server->RenderDebug();
        std::string calls;
        for (const std::string& note : nTestGfxServer::Log())
        {
            const char* names[][2] = {{"BeginShapes", "Begin"}, {"ShapeMesh", "Mesh"}, {"Shape", "Draw"},
                                      {"EndShapes", "End"}};
            for (const auto& n : names)
            {
                if (0 == note.compare(0, strlen(n[0]), n[0]))
                {
                    calls += std::string(calls.empty() ? "" : " ") + n[1];
                    break;
                }
            }
        }
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
        return calls;
    }

    nTestGfxServer* gfx = nullptr;
};
}

TEST_F(PhysicsDrawTest, DebugDrawingShowsEveryShapeWhereItIs)
{

    this->AddStaticBox(vector3(5.0f, 0.0f, 0.0f), vector3(2.0f, 1.0f, 1.0f));
    Ptr<Physics::Entity> awake = this->AddSphereBody(vector3(0.0f, 3.0f, 0.0f), 0.5f);
    Ptr<Physics::Entity> resting = this->AddSphereBody(vector3(0.0f, -3.0f, 0.0f), 0.25f);
    resting->SetEnabled(false);
    // a capsule of length 2 along the body's z axis, 1 above the body
    Ptr<Physics::Shape> capsule =
        this->server->CreateCapsuleShape(At(vector3(0.0f, 1.0f, 0.0f)), Material("Metal"), 0.5f, 2.0f);
    this->AddBody({capsule}, At(vector3(10.0f, 0.0f, 0.0f)));
    // a shape that never attached draws nothing
    this->level->AttachShape(this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:none.ovx2"));

    EXPECT_EQ("Begin Draw Draw Draw Draw Draw Draw End", this->RenderDebug());
    ASSERT_EQ(6u, gfx->shapes.size());

    // static shapes first, scaled to their size, yellow
    EXPECT_EQ(nGfxServer2::Box, gfx->shapes[0].type);
    matrix44 box;
    box.Scale(vector3(2.0f, 1.0f, 1.0f));
    box.SetTranslation(vector3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(box.IsEqual(gfx->shapes[0].model, 1e-5f));
    EXPECT_TRUE(SameVector(vector4(1.0f, 1.0f, 0.0f, 0.3f), gfx->shapes[0].color));

    // bodies at their transforms: green while enabled, blue while resting
    EXPECT_EQ(nGfxServer2::Sphere, gfx->shapes[1].type);
    EXPECT_EQ(vector3(0.0f, 3.0f, 0.0f), gfx->shapes[1].model.Translation());
    EXPECT_FLOAT_EQ(0.5f, gfx->shapes[1].model.XAxis().Len());
    EXPECT_TRUE(SameVector(vector4(0.0f, 1.0f, 0.0f, 0.75f), gfx->shapes[1].color));
    EXPECT_FLOAT_EQ(0.25f, gfx->shapes[2].model.XAxis().Len());
    EXPECT_TRUE(SameVector(vector4(0.0f, 0.0f, 1.0f, 0.75f), gfx->shapes[2].color));

    // the capsule: two end spheres half its length apart along z, and the
    // cylinder between them
    EXPECT_EQ(nGfxServer2::Sphere, gfx->shapes[3].type);
    EXPECT_EQ(vector3(10.0f, 1.0f, 1.0f), gfx->shapes[3].model.Translation());
    EXPECT_EQ(vector3(10.0f, 1.0f, -1.0f), gfx->shapes[4].model.Translation());
    EXPECT_EQ(nGfxServer2::Cylinder, gfx->shapes[5].type);
    EXPECT_FLOAT_EQ(2.0f, gfx->shapes[5].model.ZAxis().Len());
    EXPECT_EQ(vector3(10.0f, 1.0f, 0.0f), gfx->shapes[5].model.Translation());
}

TEST_F(PhysicsDrawTest, DebugDrawingShowsJointAnchorsAndMeshTriangles)
{

    // a ground mesh of two triangles, 1 below the origin
    meshfiles::Mesh plane;
    plane.components = nMesh2::Coord;
    plane.width = 3;
    plane.vertices = {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10};
    plane.indices = {0, 2, 1, 0, 3, 2};
    plane.groups = {0, 4, 0, 2, 0, 0};
    this->WriteMesh("plane.ovx2", meshfiles::Ovx2(plane));
    this->level->AttachShape(
        this->server->CreateMeshShape(At(vector3(0.0f, -1.0f, 0.0f)), Material("Metal"), "meshes:plane.ovx2"));
    // the door: three body shapes, the hinge, the static floor box
    this->CopyComposite("door");
    Ptr<Physics::Entity> door = Physics::Entity::Create();
    door->SetCompositeName("door");
    door->SetTransform(At(vector3(0.0f, 0.0f, 5.0f)));
    this->level->AttachEntity(door);

    EXPECT_EQ("Begin Mesh Draw Draw Draw Draw Draw Draw Draw End", this->RenderDebug());
    ASSERT_EQ(1u, gfx->shapeMeshes.size());
    EXPECT_EQ(nGfxServer2::TriangleList, gfx->shapeMeshes[0].type);
    EXPECT_EQ(2, gfx->shapeMeshes[0].numPrimitives);
    EXPECT_EQ(4, gfx->shapeMeshes[0].numVertices);
    EXPECT_EQ(3, gfx->shapeMeshes[0].vertexWidth);
    EXPECT_EQ(nGfxServer2::Index32, gfx->shapeMeshes[0].indexType);
    EXPECT_EQ(vector3(0.0f, -1.0f, 0.0f), gfx->shapeMeshes[0].model.Translation());
    EXPECT_TRUE(SameVector(vector4(1.0f, 1.0f, 0.0f, 0.3f), gfx->shapeMeshes[0].color));

    // after the bodies' shapes (a box, a sphere, a capsule's three parts):
    // the hinge's anchor as a small magenta sphere, then the floor at the
    // composite's place
    ASSERT_EQ(7u, gfx->shapes.size());
    const auto& anchor = gfx->shapes[5];
    EXPECT_EQ(nGfxServer2::Sphere, anchor.type);
    EXPECT_TRUE(vector3(0.5f, 0.0f, 5.0f).IsEqual(anchor.model.Translation(), 1e-5f));
    EXPECT_FLOAT_EQ(0.1f, anchor.model.XAxis().Len());
    EXPECT_TRUE(SameVector(vector4(1.0f, 0.0f, 1.0f, 1.0f), anchor.color));
    EXPECT_EQ(nGfxServer2::Box, gfx->shapes[6].type);
    EXPECT_EQ(vector3(0.0f, 0.0f, 5.0f), gfx->shapes[6].model.Translation());
}

TEST_F(PhysicsDrawTest, EveryJointWithAnAnchorShowsItWhereTheWorldHasItNow)
{
    // two spheres 2 apart on x, joined; the composite turned a quarter
    // about y and moved to (0, 0, 5)
    matrix44 place;
    place.RotateY(1.5707964f);
    place.SetTranslation(vector3(0.0f, 0.0f, 5.0f));
    const vector3 anchor(1.0f, 0.5f, 0.0f);
    auto ball = [&]() -> Ptr<Physics::Joint> {
        Ptr<Physics::BallJoint> j = this->server->CreateBallJoint();
        j->SetAnchor(anchor);
        return j.get();
    };
    auto hinge = [&]() -> Ptr<Physics::Joint> {
        Ptr<Physics::HingeJoint> j = this->server->CreateHingeJoint();
        j->SetAnchor(anchor);
        return j.get();
    };
    auto universal = [&]() -> Ptr<Physics::Joint> {
        Ptr<Physics::UniversalJoint> j = this->server->CreateUniversalJoint();
        j->SetAnchor(anchor);
        return j.get();
    };
    auto hinge2 = [&]() -> Ptr<Physics::Joint> {
        Ptr<Physics::Hinge2Joint> j = this->server->CreateHinge2Joint();
        j->SetAnchor(anchor);
        return j.get();
    };
    auto slider = [&]() -> Ptr<Physics::Joint> { return this->server->CreateSliderJoint(); };
    auto motor = [&]() -> Ptr<Physics::Joint> {
        Ptr<Physics::AMotor> j = this->server->CreateAMotor();
        j->SetNumAxes(1);
        return j.get();
    };
    const struct
    {
        const char* kind;
        std::function<Ptr<Physics::Joint>()> make;
        bool shown;
    } cases[] = {{"ball", ball, true},        {"hinge", hinge, true},   {"universal", universal, true},
                 {"hinge-2", hinge2, true},   {"slider", slider, false}, {"angular motor", motor, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Ptr<Physics::Composite> composite = this->server->CreateComposite();
        composite->BeginBodies(2);
        Physics::RigidBody* bodies[2];
        for (int i = 0; i < 2; i++)
        {
            Ptr<Physics::RigidBody> body = this->server->CreateRigidBody();
            body->BeginShapes(1);
            body->AddShape(this->server->CreateSphereShape(matrix44(), Material("Metal"), 0.5f));
            body->EndShapes();
            body->SetInitialTransform(At(vector3(2.0f * float(i), 0.0f, 0.0f)));
            composite->AddBody(body);
            bodies[i] = body;
        }
        composite->EndBodies();
        Ptr<Physics::Joint> joint = c.make();
        joint->SetBodies(bodies[0], bodies[1]);
        composite->BeginJoints(1);
        composite->AddJoint(joint);
        composite->EndJoints();
        Ptr<Physics::Entity> entity = Physics::Entity::Create();
        entity->SetComposite(composite);
        entity->SetTransform(place);
        this->level->AttachEntity(entity);
        ASSERT_TRUE(joint->IsAttached());

        gfx->shapes.clear();
        this->RenderDebug();
        // the two bodies' spheres, then the anchor when the kind has one
        ASSERT_EQ(c.shown ? 3u : 2u, gfx->shapes.size());
        if (c.shown)
        {
            const auto& drawn = gfx->shapes[2];
            EXPECT_EQ(nGfxServer2::Sphere, drawn.type);
            EXPECT_TRUE(place.TransformPoint(anchor).IsEqual(drawn.model.Translation(), 1e-4f));
            EXPECT_FLOAT_EQ(0.1f, drawn.model.XAxis().Len());
            EXPECT_FLOAT_EQ(0.1f, drawn.model.ZAxis().Len());
            EXPECT_TRUE(SameVector(vector4(1.0f, 0.0f, 1.0f, 1.0f), drawn.color));
        }

        // moved: the anchor moves with the bodies
        entity->SetTransform(At(vector3(0.0f, 3.0f, 0.0f)));
        gfx->shapes.clear();
        this->RenderDebug();
        if (c.shown)
        {
            ASSERT_EQ(3u, gfx->shapes.size());
            EXPECT_TRUE((anchor + vector3(0.0f, 3.0f, 0.0f)).IsEqual(gfx->shapes[2].model.Translation(), 1e-4f));
        }
        this->level->RemoveEntity(entity);
        EXPECT_FALSE(joint->IsAttached());
    }
}
