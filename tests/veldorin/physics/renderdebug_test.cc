//------------------------------------------------------------------------------
//  Debug drawing: every attached shape of the level, placed where it is,
//  in the colour of its body's state, between the gfx server's shape calls.
//------------------------------------------------------------------------------
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "physics/capsuleshape.h"
#include "physics/meshshape.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "veldorin/physics/physicstest.h"

#include <string>
#include <vector>

using physicstest::At;

/// keeps every debug shape it was asked to draw
class nShapeRecordingGfxServer : public nGfxServer2
{
public:
    struct Drawn
    {
        ShapeType type;
        matrix44 model;
        vector4 color;
    };

    void BeginShapes() override
    {
        this->calls += "Begin ";
        nGfxServer2::BeginShapes();
    }
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override
    {
        this->calls += "Draw ";
        this->shapes.push_back({type, model, color});
    }
    void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* /*vertexList*/,
                                    int numVertices, int vertexWidth, void* /*indices*/, IndexType indexType,
                                    const matrix44& model, const vector4& color) override
    {
        this->calls += "Mesh ";
        this->meshes.push_back({type, numPrimitives, numVertices, vertexWidth, indexType, model, color});
    }
    void EndShapes() override
    {
        this->calls += "End";
        nGfxServer2::EndShapes();
    }

    struct DrawnMesh
    {
        PrimitiveType type;
        int numPrimitives;
        int numVertices;
        int vertexWidth;
        IndexType indexType;
        matrix44 model;
        vector4 color;
    };

    std::string calls;
    std::vector<Drawn> shapes;
    std::vector<DrawnMesh> meshes;

protected:
    ~nShapeRecordingGfxServer() override {}
};
N_IMPLEMENT_CLASS(nShapeRecordingGfxServer, "ngfxserver2")

namespace
{
bool SameVector(const vector4& a, const vector4& b)
{
    return a.IsEqual(b, 1e-6f);
}
}

TEST_F(PhysicsTest, DebugDrawingShowsEveryShapeWhereItIs)
{
    this->ks->AddPackage(Direct3D9Package);
    N_ADD_MODULE(this->ks, "nshaperecordinggfxserver", nShapeRecordingGfxServer);
    auto* gfx = static_cast<nShapeRecordingGfxServer*>(this->ks->New("nshaperecordinggfxserver", "/sys/servers/gfx"));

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

    this->server->RenderDebug();
    EXPECT_EQ("Begin Draw Draw Draw Draw Draw Draw End", gfx->calls);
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
    gfx->Release();
}

TEST_F(PhysicsTest, DebugDrawingShowsJointAnchorsAndMeshTriangles)
{
    this->ks->AddPackage(Direct3D9Package);
    N_ADD_MODULE(this->ks, "nshaperecordinggfxserver", nShapeRecordingGfxServer);
    auto* gfx = static_cast<nShapeRecordingGfxServer*>(this->ks->New("nshaperecordinggfxserver", "/sys/servers/gfx"));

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

    this->server->RenderDebug();
    EXPECT_EQ("Begin Mesh Draw Draw Draw Draw Draw Draw Draw End", gfx->calls);
    ASSERT_EQ(1u, gfx->meshes.size());
    EXPECT_EQ(nGfxServer2::TriangleList, gfx->meshes[0].type);
    EXPECT_EQ(2, gfx->meshes[0].numPrimitives);
    EXPECT_EQ(4, gfx->meshes[0].numVertices);
    EXPECT_EQ(3, gfx->meshes[0].vertexWidth);
    EXPECT_EQ(nGfxServer2::Index32, gfx->meshes[0].indexType);
    EXPECT_EQ(vector3(0.0f, -1.0f, 0.0f), gfx->meshes[0].model.Translation());
    EXPECT_TRUE(SameVector(vector4(1.0f, 1.0f, 0.0f, 0.3f), gfx->meshes[0].color));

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
    gfx->Release();
}
