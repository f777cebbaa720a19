//------------------------------------------------------------------------------
//  Fuzz target: resource bundle files ("ORB0") through nResourceBundle: the
//  table read with its bounds checks, each entry found in its pool or
//  refused with a warning, then the bundle unloaded. A loaded mesh "a" and
//  texture "t" wait in their pools for entries to find.
//------------------------------------------------------------------------------
#include "fuzzenv.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nresourcebundle.h"
#include "gfx2/ntexture2.h"
#include "kernel/ostrel2package.h"
#include "resource/nresourceserver.h"

#include <cstdint>

namespace
{
/// a resource that counts as loaded without a device
template <class BASE> class nLoadedResource : public BASE
{
public:
    void MakeLoaded() { this->SetState(nResource::Valid); }

protected:
    ~nLoadedResource() override { this->SetState(nResource::Unloaded); }
    void UnloadResource() override { this->SetState(nResource::Unloaded); }
};

class nFuzzMesh : public nLoadedResource<nMesh2>
{
};
class nFuzzTexture : public nLoadedResource<nTexture2>
{
};

/// the mesh and texture factories of the gfx server, without a device
class nFuzzGfxServer : public nGfxServer2
{
public:
    nMesh2* NewMesh(const nString& name) override
    {
        return static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nfuzzmesh", name, nResource::Mesh));
    }
    nTexture2* NewTexture(const nString& name) override
    {
        return static_cast<nTexture2*>(
            nResourceServer::Instance()->NewResource("nfuzztexture", name, nResource::Texture));
    }
};
}

N_IMPLEMENT_CLASS(nFuzzMesh, "nmesh2")
N_IMPLEMENT_CLASS(nFuzzTexture, "ntexture2")
N_IMPLEMENT_CLASS(nFuzzGfxServer, "ngfxserver2")

namespace
{
void FuzzPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "nfuzzmesh", nFuzzMesh);
    N_ADD_MODULE(ks, "nfuzztexture", nFuzzTexture);
    N_ADD_MODULE(ks, "nfuzzgfxserver", nFuzzGfxServer);
}

nKernelServer* Kernel()
{
    static nKernelServer* ks = [] {
        nKernelServer* kernel = fuzzenv::Kernel();
        kernel->AddPackage(FuzzPackage);
        kernel->New("nresourceserver", "/sys/servers/resource");
        kernel->New("nfuzzgfxserver", "/sys/servers/gfx");
        auto* gfx = nGfxServer2::Instance();
        static_cast<nFuzzMesh*>(gfx->NewMesh("a"))->MakeLoaded();
        static_cast<nFuzzTexture*>(gfx->NewTexture("t"))->MakeLoaded();
        return kernel;
    }();
    return ks;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kernel();
    const std::string path = fuzzenv::WriteInput("input.orb", data, size);
    nResourceServer* rsrc = nResourceServer::Instance();
    const int meshes = rsrc->GetNumResources(nResource::Mesh);
    const int textures = rsrc->GetNumResources(nResource::Texture);
    auto* bundle = static_cast<nResourceBundle*>(rsrc->NewResource("nresourcebundle", "fuzz", nResource::Bundle));
    bundle->SetFilename(path.c_str());
    const bool ok = bundle->Load();
    if (ok && !bundle->IsLoaded())
    {
        __builtin_trap();
    }
    bundle->Unload();
    bundle->Release();
    // refused entries leave nothing behind in the pools
    if (rsrc->GetNumResources(nResource::Mesh) != meshes || rsrc->GetNumResources(nResource::Texture) != textures ||
        rsrc->GetNumResources(nResource::Animation) != 0 || rsrc->GetNumResources(nResource::Bundle) != 0)
    {
        __builtin_trap();
    }
    return 0;
}
