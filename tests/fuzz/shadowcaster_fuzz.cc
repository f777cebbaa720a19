//------------------------------------------------------------------------------
//  Fuzz target: "ovx2" files as shadow meshes. A file the mesh loader
//  reads without complaint (anything else ends at the loader, or is fatal
//  by design) becomes a static and a skinned caster of each group; each
//  loaded caster builds its volume for a point and a directional light,
//  with z-fail and z-pass, and the skinned one is skinned by a small
//  skeleton when its joint indices name joints. The meshes are the real
//  gfx server's on the null device, whose buffers are memory of exactly
//  their sizes, so any overrun shows.
//------------------------------------------------------------------------------
#include "character/ncharskeleton.h"
#include "fuzzenv.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/novx2loader.h"
#include "resource/nresourceserver.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"

#include <cstdint>
#include <vector>

namespace
{
const int NumJoints = 4;

const nCharSkeleton& Skeleton()
{
    static const nCharSkeleton* skeleton = [] {
        nCharSkeleton* s = new nCharSkeleton;
        s->BeginJoints(NumJoints);
        for (int i = 0; i < NumJoints; i++)
        {
            s->SetJoint(i, i - 1, vector3(0.0f, 1.0f, 0.0f), quaternion(), vector3(1.0f, 1.0f, 1.0f), "j");
        }
        s->EndJoints();
        s->GetJointAt(1).SetTranslation(vector3(0.5f, 1.0f, 0.0f));
        s->Evaluate();
        return s;
    }();
    return *skeleton;
}

/// The file as the loader reads it: false when it refuses any part. A
/// shadow caster treats a file that does not open as fatal.
bool LoaderTakes(const std::string& path, int& numGroups, bool& jointsInRange)
{
    nOvx2Loader loader;
    loader.SetFilename(path.c_str());
    loader.SetIndexType(nMeshLoader::Index16);
    if (!loader.Open())
    {
        return false;
    }
    // the static caster asks for positions only
    if (0 == (loader.GetVertexComponents() & nMesh2::Coord))
    {
        loader.Close();
        return false;
    }
    numGroups = loader.GetNumGroups();
    const int width = loader.GetVertexWidth();
    std::vector<float> vertices(size_t(loader.GetNumVertices()) * size_t(width));
    std::vector<ushort> indices(size_t(loader.GetNumIndices()));
    std::vector<nMesh2::Edge> edges(size_t(loader.GetNumEdges()));
    bool ok = (vertices.empty() || loader.ReadVertices(vertices.data(), int(vertices.size() * 4))) &&
              (indices.empty() || loader.ReadIndices(indices.data(), int(indices.size() * 2))) &&
              (edges.empty() || loader.ReadEdges(edges.data(), int(edges.size() * 8)));
    // weighted joint indices of the skinned layout must name joints
    jointsInRange = true;
    if (ok && (nSkinnedShadowCaster2::BindPoseComponents == loader.GetVertexComponents()))
    {
        for (size_t v = 0; v + 11 <= vertices.size(); v += 11)
        {
            for (int k = 0; k < 4; k++)
            {
                const float w = vertices[v + 3 + size_t(k)];
                const float j = vertices[v + 7 + size_t(k)];
                if ((w > 0.0f) && !((j > -1.0f) && (j < float(NumJoints))))
                {
                    jointsInRange = false;
                }
            }
        }
    }
    loader.Close();
    return ok;
}

void Cast(nShadowCaster2* caster)
{
    nShadowServer2* shadowServer = nShadowServer2::Instance();
    nLight light;
    matrix44 m;
    m.Translate(vector3(3.0f, 4.0f, 5.0f));
    for (int pass = 0; pass < 4; pass++)
    {
        light.SetType((pass & 1) ? nLight::Directional : nLight::Point);
        shadowServer->SetUseZFail(pass < 2);
        caster->SetupShadowVolume(light, m);
        m.Translate(vector3(-4.0f, 0.5f, -7.0f));
    }
    nGfxServer2::Instance()->SetMesh(nullptr, nullptr);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::EngineWorld({nServerTable::Shadow});
    const std::string path = fuzzenv::WriteInput("shadow.ovx2", data, size);
    int numGroups = 0;
    bool jointsInRange = false;
    if (!LoaderTakes(path, numGroups, jointsInRange))
    {
        return 0;
    }
    nShadowServer2* shadowServer = nShadowServer2::Instance();
    for (int type = 0; type < 2; type++)
    {
        // one group past the last is refused by the caster
        for (int group = 0; group <= numGroups && group < 4; group++)
        {
            nShadowCaster2* caster = shadowServer->NewShadowCaster(type, nullptr);
            caster->SetGroupIndex(group);
            caster->SetFilename(nString(path.c_str()));
            if (caster->Load())
            {
                if (nShadowServer2::Skinned == type && jointsInRange)
                {
                    static_cast<nSkinnedShadowCaster2*>(caster)->SetCharSkeleton(&Skeleton());
                }
                Cast(caster);
            }
            caster->Release();
        }
    }
    return 0;
}
