//------------------------------------------------------------------------------
//  The skinned shadow caster: the bind-pose layout it takes, the bind pose
//  until a skeleton comes, skinning only when the skeleton was handed over
//  again, and joint indices outside the skeleton.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "character/ncharskeleton.h"
#include "resource/nresourceserver.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"

namespace
{
/// joint 0 at the origin, joint 1 one unit above it in the bind pose
void DefineSkeleton(nCharSkeleton& skeleton)
{
    // Joint 1 hangs from joint 0 one unit up, so Raise(dy) later places it at 1 + dy.
    ASSERT_TRUE(skeleton.BeginJoints(2));
    ASSERT_TRUE(skeleton.SetJoint(0, -1, vector3(), quaternion(), vector3(1.0f, 1.0f, 1.0f), "root"));
    ASSERT_TRUE(skeleton.SetJoint(1, 0, vector3(0.0f, 1.0f, 0.0f), quaternion(), vector3(1.0f, 1.0f, 1.0f), "arm"));
    skeleton.EndJoints();
}

/// joint 1 raised by dy from its bind pose
void Raise(nCharSkeleton& skeleton, float dy)
{
    // Both translations are set, not added, before Evaluate, so each call sets an absolute lift:
    // Raise(5) followed by Raise(-3) leaves the arm at y = -2, not at 3.
    skeleton.GetJointAt(0).SetTranslation(vector3());
    skeleton.GetJointAt(1).SetTranslation(vector3(0.0f, 1.0f + dy, 0.0f));
    skeleton.Evaluate();
}
}

TEST_F(ShadowTest, ASkinnedCasterTakesPositionsWeightsAndJointIndicesOnly)
{
    struct Case
    {
        const char* file;
        int components;
        bool taken;
    };
    // Only a layout of exactly the skin components is taken. A plain position-and-normal mesh, or
    // skin data with an extra normal, is refused.
    const Case cases[] = {
        {"plain.o3d2", nMesh2::Coord | nMesh2::Normal, false},
        {"normals.o3d2", shadowmesh::SkinComponents | nMesh2::Normal, false},
        {"skin.ovx2", shadowmesh::SkinComponents, true},
    };
    for (const Case& c : cases)
    {
        const std::string file = WriteMesh(c.file, shadowmesh::WithComponents(shadowmesh::Cube(true), c.components));
        nShadowCaster2* caster = NewCaster(nShadowServer2::Skinned, file);
        EXPECT_TRUE(caster->IsA("nskinnedshadowcaster2"));
        log.text.clear();
        // For a refused layout, Load answers false, logs the file's vertex components and
        // registers neither mesh.
        EXPECT_EQ(c.taken, caster->Load()) << c.file;
        nResourceServer* rs = nResourceServer::Instance();
        nMesh2* bindPose = static_cast<nMesh2*>(rs->FindResource(file.c_str(), nResource::Mesh));
        // The skinned output is registered under the file name plus s, apart from the bind-pose
        // mesh registered under the file name itself.
        nMesh2* skinned = static_cast<nMesh2*>(rs->FindResource((file + "s").c_str(), nResource::Mesh));
        if (!c.taken)
        {
            EXPECT_NE(std::string::npos, log.text.find("'" + file + "' has vertex components")) << log.text;
            EXPECT_EQ(nullptr, bindPose) << c.file;
            EXPECT_EQ(nullptr, skinned) << c.file;
            continue;
        }
        ASSERT_NE(nullptr, bindPose);
        ASSERT_NE(nullptr, skinned);
        EXPECT_EQ(nMesh2::UsagePrivate, bindPose->GetVertexUsage());
        EXPECT_EQ(skinned, static_cast<nSkinnedShadowCaster2*>(caster)->GetVolumeMesh());
        // The output keeps four-component positions only, two per source vertex, so the cube's 8
        // corners give 16 vertices. It is writable because skinning rewrites it.
        EXPECT_EQ(nMesh2::Coord4, skinned->GetVertexComponents());
        EXPECT_EQ(nMesh2::UsageReadWrite | nMesh2::UsageNeedsVertexShader, skinned->GetVertexUsage());
        EXPECT_EQ(nMesh2::UsagePrivate, skinned->GetIndexUsage());
        EXPECT_EQ(16, skinned->GetNumVertices());
        EXPECT_EQ(rs->FindResource((file + "_ib").c_str(), nResource::Mesh), caster->GetIndexMesh());
    }
}

TEST_F(ShadowTest, ASkinnedCasterSkinsOnlyAfterTheSkeletonWasHandedOver)
{
    nSkinnedShadowCaster2* caster = static_cast<nSkinnedShadowCaster2*>(
        NewCaster(nShadowServer2::Skinned, WriteMesh("skin.o3d2", shadowmesh::SkinCube())));
    ASSERT_TRUE(caster->Load()) << log.text;
    const vector3 lightPos(0.0f, 20.0f, 0.0f);

    // no skeleton yet: the bind pose
    CastOnce(caster, nLight::Point, lightPos);
    EXPECT_EQ(shadowmesh::SkinCubeCorners(0.0f), VolumePositions(caster->GetVolumeMesh()));
    EXPECT_EQ(6 * 4 + 36, caster->GetNumDrawIndices());

    nCharSkeleton skeleton;
    DefineSkeleton(skeleton);
    Raise(skeleton, 5.0f);
    caster->SetCharSkeleton(&skeleton);
    // Handing over the skeleton sets the changed mark, and the next cast clears it after skinning.
    EXPECT_TRUE(caster->IsSkeletonChanged());
    CastOnce(caster, nLight::Point, lightPos);
    EXPECT_FALSE(caster->IsSkeletonChanged());
    const std::vector<vector3> raised = VolumePositions(caster->GetVolumeMesh());
    for (int v = 0; v < 8; v++)
    {
        EXPECT_TRUE(shadowmesh::SkinCubeCorners(5.0f)[size_t(v)].IsEqual(raised[size_t(v)], 1e-5f)) << "vertex " << v;
    }
    // the planes follow the skinned positions: face 2 starts at corner 4
    EXPECT_TRUE(caster->GetFaces()[2].point.IsEqual(raised[4], 1e-5f));

    // posed again but not handed over: the next build keeps the positions
    Raise(skeleton, -3.0f);
    CastOnce(caster, nLight::Point, lightPos);
    // Raise changed the skeleton, but it was not handed over again, so the volume keeps the lift-5
    // positions exactly.
    EXPECT_EQ(raised, VolumePositions(caster->GetVolumeMesh()));
    caster->SetCharSkeleton(&skeleton);
    CastOnce(caster, nLight::Point, lightPos);
    const std::vector<vector3> lowered = VolumePositions(caster->GetVolumeMesh());
    EXPECT_TRUE(shadowmesh::SkinCubeCorners(-3.0f)[7].IsEqual(lowered[7], 1e-5f)) << "half the lift by the weights";
}

TEST_F(ShadowTest, AJointIndexOutsideTheSkeletonIsFatalWhenSkinning)
{
    meshfiles::Mesh m = shadowmesh::SkinCube();
    // One joint index of the skin cube is set to 7, beyond the two joints the skeleton will have.
    m.vertices[size_t(2 * 11 + 7)] = 7.0f;
    nSkinnedShadowCaster2* caster =
        static_cast<nSkinnedShadowCaster2*>(NewCaster(nShadowServer2::Skinned, WriteMesh("bad.o3d2", m)));
    ASSERT_TRUE(caster->Load()) << "the skeleton is not known when loading";
    nCharSkeleton skeleton;
    DefineSkeleton(skeleton);
    Raise(skeleton, 1.0f);
    caster->SetCharSkeleton(&skeleton);
    // The bad index surfaces only at the first skinning after the skeleton is set, as a fatal
    // failure naming the index.
    EXPECT_OSTREL_FATAL(CastOnce(caster, nLight::Point, vector3(0.0f, 20.0f, 0.0f)), "index out of bounds: 7");
}
