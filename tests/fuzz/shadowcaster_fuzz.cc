//------------------------------------------------------------------------------
//  Fuzz target: "ovx2" files as shadow meshes. A file the mesh loader
//  reads without complaint (anything else ends at the loader, or is fatal
//  by design) becomes a static and a skinned caster of each group; each
//  loaded caster builds its volume for a point and a directional light,
//  with z-fail and z-pass, and the skinned one is skinned by a small
//  skeleton when its joint indices name joints. The meshes live in process
//  memory of exactly their sizes, so any overrun shows.
//------------------------------------------------------------------------------
#include "character/ncharskeleton.h"
#include "fuzzenv.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/novx2loader.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nskinnedshadowcaster2.h"

#include <cstdint>
#include <vector>

namespace
{
/// a mesh whose buffers are vectors of exactly the counts
class nFuzzMesh : public nMesh2
{
public:
    float* LockVertices() override { return this->vertices.empty() ? nullptr : this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.empty() ? nullptr : this->indices.data(); }

protected:
    ~nFuzzMesh() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    void CreateVertexBuffer() override { this->vertices.assign(size_t(this->vertexBufferByteSize) / 4, 0.0f); }
    void CreateIndexBuffer() override { this->indices.assign(size_t(this->indexBufferByteSize) / 2, 0); }
    void UnloadResource() override
    {
        nMesh2::UnloadResource();
        std::vector<float>().swap(this->vertices);
        std::vector<ushort>().swap(this->indices);
    }

private:
    std::vector<float> vertices;
    std::vector<ushort> indices;
};

class nFuzzGfxServer : public nGfxServer2
{
public:
    nMesh2* NewMesh(const nString& name) override
    {
        return static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nfuzzmesh", name, nResource::Mesh));
    }
    bool AreVertexShadersEmulated() override { return false; }
};
}

N_IMPLEMENT_CLASS(nFuzzMesh, "nmesh2")
N_IMPLEMENT_CLASS(nFuzzGfxServer, "ngfxserver2")

namespace
{
void FuzzPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nfuzzmesh", nFuzzMesh);
    N_ADD_MODULE(ks, "nfuzzgfxserver", nFuzzGfxServer);
}

nKernelServer* Kernel()
{
    static nKernelServer* ks = [] {
        nKernelServer* kernel = fuzzenv::Kernel();
        kernel->AddPackage(FuzzPackage);
        kernel->New("nresourceserver", "/sys/servers/resource");
        kernel->New("nfuzzgfxserver", "/sys/servers/gfx");
        kernel->New("nshadowserver2", "/sys/servers/shadow");
        return kernel;
    }();
    return ks;
}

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
    Kernel();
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
