//------------------------------------------------------------------------------
//  Physics::MeshShape: triangle meshes from both mesh formats as static
//  ground, meshes never tested against each other, and the mesh files a
//  shape refuses, each with its message.
//------------------------------------------------------------------------------
#include "ostrel2/gfx2/meshfiles.h"
#include "physics/meshshape.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>
#include <string>
#include <vector>

using physicstest::At;

namespace
{
/// a square of 20 x 20 at y = 0 facing up, with normals: two triangles
meshfiles::Mesh Plane()
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal;
    m.width = 6;
    // Four vertices of six floats each, position then normal: the corners sit at x and z of ±10,
    // each with the normal (0, 1, 0).
    m.vertices = {-10, 0, -10, 0, 1, 0, 10, 0, -10, 0, 1, 0, 10, 0, 10, 0, 1, 0, -10, 0, 10, 0, 1, 0};
    // For triangle 0, 2, 1 the cross product (v2 − v0) × (v1 − v0) = (20, 0, 20) × (20, 0, 0) =
    // (0, 400, 0) points up, and 0, 3, 2 winds the same way.
    m.indices = {0, 2, 1, 0, 3, 2};
    m.groups = {0, 4, 0, 2, 0, 0};
    return m;
}

/// the file of the mesh in the format its name ends with
std::string FileOf(const meshfiles::Mesh& m, const std::string& name)
{
    // Only a name ending in lower-case ".o3d2" gets the text format; everything else, short names
    // included, is written as ovx2.
    return (name.size() > 5 && name.substr(name.size() - 5) == ".o3d2") ? meshfiles::O3d2(m) : meshfiles::Ovx2(m);
}
}

TEST_F(PhysicsTest, SphereComesToRestOnAMeshPlane)
{
    for (const char* name : {"plane.ovx2", "plane.o3d2"})
    {
        SCOPED_TRACE(name);
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        // The same plane is written in each format, so both loaders must give the buffers checked
        // below.
        this->WriteMesh(name, FileOf(Plane(), name));
        // the plane lies 1 below the origin, placed by the shape's transform
        Ptr<Physics::MeshShape> ground =
            this->server->CreateMeshShape(At(vector3(0.0f, -1.0f, 0.0f)), Material("Wood"), (std::string("meshes:") + name).c_str());
        this->level->AttachShape(ground);
        ASSERT_TRUE(ground->IsAttached());
        EXPECT_EQ(4, ground->GetNumVertices());
        EXPECT_EQ(6, ground->GetVertexWidth());
        // ASSERT, so that the six-element copy below never reads past the buffer.
        ASSERT_EQ(6, ground->GetNumIndices());
        const std::vector<dTriIndex> indices(ground->GetIndexBuffer(), ground->GetIndexBuffer() + 6);
        EXPECT_EQ((std::vector<dTriIndex>{0, 2, 1, 0, 3, 2}), indices);
        // Zero mass: the mesh is static ground.
        EXPECT_EQ(0.0, ground->GetMass().mass);

        // a sphere pulled down onto it, step by step, comes to rest on top
        Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(0.0f, 1.0f, 0.0f), 0.5f);
        Physics::RigidBody* body = Body(ball);
        // FrameAt(0.01 × step) runs one fixed 0.01 s step per call, and because ODE clears forces
        // after every step, gravity of 9.81 × mass is added again each time.
        for (int step = 1; step <= 300; step++)
        {
            if (body->IsEnabled())
            {
                dBodyAddForce(body->GetOdeBodyId(), 0.0, -9.81 * body->GetMass().mass, 0.0);
            }
            this->FrameAt(0.01 * step);
        }
        // The plane at y = −1 plus the radius of 0.5 puts the resting centre at y = −0.5; 0.02
        // allows for sinking into the contact.
        EXPECT_NEAR(-0.5f, body->GetTransform().Translation().y, 0.02f);
        EXPECT_LT(body->GetLinearVelocity().Len(), 0.05f);
        EXPECT_GT(ground->GetNumCollisions(), 0);

        // rays find the mesh, with its material
        const Physics::ContactPoint* hit =
            this->server->GetClosestContactAlongRay(vector3(3.0f, 5.0f, 0.0f), vector3(0.0f, -10.0f, 0.0f),
                                                    Physics::FilterSet());
        ASSERT_NE(nullptr, hit);
        EXPECT_NEAR(-1.0f, hit->position.y, 1e-4f);
        EXPECT_EQ(Material("Wood"), hit->materialType);
        // The shape was attached to the level without an entity, so the hit names id 0.
        EXPECT_EQ(0, hit->entityId);

        // detached, the shape lets go of the file's data
        this->level->RemoveShape(ground);
        EXPECT_FALSE(ground->IsAttached());
        EXPECT_EQ(nullptr, ground->GetVertexBuffer());
        EXPECT_EQ(nullptr, ground->GetIndexBuffer());
    }
}

TEST_F(PhysicsTest, SphereCentredOnAMeshEdgeStaysFinite)
{
    // the collider answers this contact with a depth that is no number
    this->WriteMesh("plane.ovx2", meshfiles::Ovx2(Plane()));
    this->level->AttachShape(this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:plane.ovx2"));
    // The centre lies on the diagonal from vertex 0 to vertex 2, the edge that both triangles
    // share.
    Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
    for (int step = 1; step <= 10; step++)
    {
        this->FrameAt(0.01 * step);
    }
    const vector3 pos = Body(ball)->GetTransform().Translation();
    EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
    EXPECT_NEAR(0.0f, pos.y, 0.5f);
}

TEST_F(PhysicsTest, AttachingAMeshShapeAgainReadsTheFileAgain)
{
    this->WriteMesh("ground.ovx2", meshfiles::Ovx2(Plane()));
    Ptr<Physics::MeshShape> ground = this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:ground.ovx2");
    this->level->AttachShape(ground);
    ASSERT_EQ(6, ground->GetNumIndices());
    // The shape is detached here, so the next attach has to open the file again.
    this->level->RemoveShape(ground);

    meshfiles::Mesh cube = meshfiles::Cube();
    // Same file name, new contents: a cube replaces the plane.
    this->WriteMesh("ground.ovx2", meshfiles::Ovx2(cube));
    this->level->AttachShape(ground);
    ASSERT_TRUE(ground->IsAttached());
    // 36 indices make twelve triangles over the cube's 8 vertices.
    EXPECT_EQ(36, ground->GetNumIndices());
    EXPECT_EQ(8, ground->GetNumVertices());
    EXPECT_EQ(14, ground->GetVertexWidth());
    // the first three floats of a vertex are its position
    EXPECT_EQ(std::vector<float>(cube.vertices.begin(), cube.vertices.begin() + 3),
              std::vector<float>(ground->GetVertexBuffer(), ground->GetVertexBuffer() + 3));
}

TEST_F(PhysicsTest, MeshShapesNeverMeetEachOther)
{
    this->WriteMesh("plane.ovx2", meshfiles::Ovx2(Plane()));
    Ptr<Physics::MeshShape> ground = this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:plane.ovx2");
    this->level->AttachShape(ground);
    // A mesh's collide bits are every category except its own, so no mesh ever collides with
    // another mesh.
    EXPECT_EQ(uint32_t(Physics::MeshShape::MeshCategory), ground->GetCategoryBits());
    EXPECT_EQ(~uint32_t(Physics::MeshShape::MeshCategory), ground->GetCollideBits());

    // a moving body of a mesh cube cut by the ground, and a sphere in the ground
    this->WriteMesh("cube.ovx2", meshfiles::Ovx2(meshfiles::Cube()));
    Ptr<Physics::Shape> carried = this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:cube.ovx2");
    // Adding a body with a mesh shape prints output, which is captured and thrown away.
    testing::internal::CaptureStdout();
    Ptr<Physics::Entity> slab = this->AddBody({carried}, At(vector3(0.0f, 0.1f, 0.0f)));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(carried->IsAttached());
    Body(slab)->SetLinearVelocity(vector3(0.0f, -1.0f, 0.0f));
    // A sphere of radius 0.5 at y = 0.2 overlaps the plane at y = 0, so it must collide.
    Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(5.0f, 0.2f, 0.0f), 0.5f);

    // (the level would stop the program if two meshes reached it)
    this->FrameAt(0.05);
    // The cube's mesh meets no shape at all, the ground included, and its entity records none.
    EXPECT_EQ(0, carried->GetNumCollisions());
    EXPECT_GT(Body(ball)->GetShapeAt(0)->GetNumCollisions(), 0);
    EXPECT_EQ(0, slab->GetCollidedShapes().Size());
}

TEST_F(PhysicsTest, RefusedMeshFilesSayWhy)
{
    meshfiles::Mesh normalsOnly = Plane();
    normalsOnly.components = nMesh2::Normal | nMesh2::Uv0;
    normalsOnly.width = 5;
    // Normal and Uv0 without Coord make a width of 5, so 4 × 5 = 20 floats cover four vertices.
    normalsOnly.vertices.resize(4 * 5, 0.5f);
    meshfiles::Mesh noTriangles = Plane();
    // The same vertices, but with no indices at all.
    noTriangles.indices.clear();
    noTriangles.groups = {0, 4, 0, 0, 0, 0};
    // The header claims a million vertices while only one v line follows, so the reader must fail
    // rather than trust the counts.
    const std::string shortText = "type o3d2\nnumgroups 1\nnumvertices 1000000\nvertexwidth 3\nnumtris 1\n"
                                  "numedges 0\nvertexcomps coord\ng 0 1000000 0 1 0 0\nv 0 0 0\nt 0 0 0\n";
    const struct Case
    {
        const char* what;
        const char* file;
        std::string bytes;
        std::vector<const char*> messages;
    } cases[] = {
        {"an upper-case extension", "plane.OVX2", meshfiles::Ovx2(Plane()),
         {"MeshShape: invalid file extension in 'meshes:plane.OVX2'\n"}},
        {"another format", "plane.obj", "v 0 0 0\n", {"MeshShape: invalid file extension in 'meshes:plane.obj'\n"}},
        {"a missing binary file", nullptr, "",
         {"MeshShape: Failed to open ovx2 file 'meshes:none.ovx2'!\n",
          "MeshShape: Failed to load mesh file 'meshes:none.ovx2'\n"}},
        {"a broken text file", "broken.o3d2", "type o3d2\nnumgroups x\n",
         {"MeshShape: Failed to open o3d2 file 'meshes:broken.o3d2'!\n",
          "MeshShape: Failed to load mesh file 'meshes:broken.o3d2'\n"}},
        {"no positions", "normals.ovx2", meshfiles::Ovx2(normalsOnly),
         {"MeshShape: mesh file 'meshes:normals.ovx2' has no vertex positions!\n"}},
        {"no triangles", "empty.ovx2", meshfiles::Ovx2(noTriangles),
         {"MeshShape: mesh file 'meshes:empty.ovx2' has no triangles!\n"}},
        {"counts the file can't hold", "short.o3d2", shortText,
         {"MeshShape: Failed to open o3d2 file 'meshes:short.o3d2'!\n",
          "MeshShape: Failed to load mesh file 'meshes:short.o3d2'\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = c.file ? c.file : "none.ovx2";
        if (c.file)
        {
            this->WriteMesh(c.file, c.bytes);
        }
        Ptr<Physics::MeshShape> shape =
            this->server->CreateMeshShape(matrix44(), Material("Metal"), ("meshes:" + file).c_str());
        // Only the attach's output is captured and searched for each expected message.
        testing::internal::CaptureStdout();
        this->level->AttachShape(shape);
        const std::string out = testing::internal::GetCapturedStdout();
        for (const char* message : c.messages)
        {
            EXPECT_NE(std::string::npos, out.find(message)) << out;
        }
        // Each refusal also makes the level report that it failed to open the shape.
        EXPECT_NE(std::string::npos, out.find("Level::AttachShape(): Failed opening a shape!\n")) << out;
        EXPECT_FALSE(shape->IsAttached());
        EXPECT_EQ(nullptr, shape->GetVertexBuffer());
        EXPECT_EQ(nullptr, shape->GetIndexBuffer());
        // kept by the level until removed
        this->level->RemoveShape(shape);
    }
    // No ODE geometry is left once every refused shape has been removed.
    EXPECT_EQ(0, this->NumGeoms());
}

TEST_F(PhysicsTest, CompositeFileMeshStandsWhereItsEntityIs)
{
    this->WriteMesh("plane.o3d2", meshfiles::O3d2(Plane()));
    // A composite with no bodies or joints and one mesh of Wood.
    this->WriteComposite("terrain", R"(<Composite numBodies="0" numJoints="0" numMeshes="1">
        <MeshShape file="meshes:plane.o3d2" mat="Wood"/></Composite>)");
    Ptr<Physics::Entity> terrain = Physics::Entity::Create();
    terrain->SetCompositeName("terrain");
    // The transform is set before attaching, and the composite's mesh takes it on.
    terrain->SetTransform(At(vector3(0.0f, -1.0f, 0.0f)));
    this->level->AttachEntity(terrain);
    ASSERT_TRUE(terrain->GetComposite().isvalid());
    Physics::Shape* mesh = terrain->GetComposite()->GetShapeAt(0);
    ASSERT_EQ(Physics::Shape::Mesh, mesh->GetType());
    EXPECT_TRUE(mesh->IsAttached());
    // The mesh goes into the level's static space.
    EXPECT_EQ(this->level->GetOdeStaticSpaceId(), mesh->GetSpaceId());

    // a ray finds it there, and names the entity
    const Physics::ContactPoint* hit = this->server->GetClosestContactAlongRay(
        vector3(1.0f, 5.0f, 1.0f), vector3(0.0f, -10.0f, 0.0f), Physics::FilterSet());
    ASSERT_NE(nullptr, hit);
    EXPECT_NEAR(-1.0f, hit->position.y, 1e-4f);
    // The hit carries the entity both as its unique id and as a pointer.
    EXPECT_EQ(terrain->GetUniqueId(), hit->entityId);
    EXPECT_EQ(terrain.get(), hit->GetEntity());
    EXPECT_EQ(Material("Wood"), hit->materialType);
}
