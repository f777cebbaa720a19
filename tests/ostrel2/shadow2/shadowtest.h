#ifndef TESTS_OSTREL2_SHADOW2_SHADOWTEST_H
#define TESTS_OSTREL2_SHADOW2_SHADOWTEST_H
//------------------------------------------------------------------------------
//  The engine world with the script and scene servers (and what the scene
//  needs: gfx, variable, shadow), on the null device (or on the GL device),
//  the scene opened with a render path that draws the shapes lit, then the shadow volumes of the
//  shadow lights into the stencil buffer, then halves the colour where the
//  stencil is not zero. Mesh files go to the "meshes:" folder.
//
//  Mesh content for shadow casters: closed cubes whose triangles give
//  outward or inward normals, a single triangle, and a mesh in any layout.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "platform/gfx/null/nulldevice.h"
#include "shadow2/nshadowcaster2.h"
#include "support/capturelog.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class nRenderContext;
class nSceneServer;
class nShadowServer2;

namespace shadowmesh
{
/// The cube (-1..1) of the mesh tests with one group of all 12 triangles
/// and 18 edges; outward: every triangle wound so that the cross product
/// rule gives the outward normal (the file cube's winding gives inward).
meshfiles::Mesh Cube(bool outward);
/// Copies of the cube side by side along x (copy i shifted by 3i), one
/// group each.
meshfiles::Mesh Cubes(int num, bool outward);
/// one triangle (0,0,0) (1,0,0) (0,1,0), its three one-face edges
meshfiles::Mesh Triangle();
/// A flat grid of n x n quads in the xz plane at y 0, of the given width,
/// centred on the origin: an open surface.
meshfiles::Mesh Plane(int n, float width);
/// the skinned layout: position, weights, joint indices
const int SkinComponents = nMesh2::Coord | nMesh2::Weights | nMesh2::JIndices;
/// The outward cube in the skinned layout: the z = -1 corners follow
/// joint 0, the z = +1 corners joint 1, except corner 7, which follows
/// both by half.
meshfiles::Mesh SkinCube();
/// the corners of the skin cube with joint 1 moved up by dy from its pose
std::vector<vector3> SkinCubeCorners(float dy);
/// the mesh with every vertex widened to the components (the extra
/// floats: the weights 1 0 0 0 and the joint indices 0 0 0 0, others 0)
meshfiles::Mesh WithComponents(const meshfiles::Mesh& m, int components);
}

class ShadowTest : public EngineTest
{
protected:
    /// "null" or "gl"
    virtual const char* DeviceKind() const { return "null"; }
    void SetUp() override;
    void TearDown() override;

    /// writes the mesh as "meshes:<name>" (".o3d2" text, ".ovx2" binary)
    std::string WriteMesh(const std::string& name, const meshfiles::Mesh& mesh);
    /// a fresh caster of the type (0 static, 1 skinned) for the file and
    /// group, not loaded yet; released at the end of the test
    nShadowCaster2* NewCaster(int type, const std::string& file, int group = 0);
    /// one whole frame seen from eye, looking at the origin
    void Frame(const std::vector<nRenderContext*>& contexts, const vector3& eye);
    /// Builds and draws the caster for one light in a frame of its own: the
    /// light's transform is a translation to lightPos (direction: its z
    /// axis, which is +z) and the caster stands at the model matrix.
    void CastOnce(nShadowCaster2* caster, nLight::Type type, const vector3& lightPos,
                  const matrix44& model = matrix44());
    /// the indices of the caster's last build
    std::vector<int> VolumeIndices(nShadowCaster2* caster);
    /// the null device's draw calls of indexed triangles since the last
    /// clear of its calls
    std::vector<std::string> IndexedDraws();
    platform::gfx::NullDevice* Device();
    /// the w = 1 copies of a volume mesh's vertices; expects each w = 0
    /// copy to hold the same position
    static std::vector<vector3> VolumePositions(nMesh2* mesh);

    testenv::CaptureLog& log = this->world.Log();
    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    nShadowServer2* shadowServer = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
    std::vector<nShadowCaster2*> casters;
};

class ShadowGLTest : public ShadowTest
{
protected:
    const char* DeviceKind() const override { return "gl"; }
};

#endif
