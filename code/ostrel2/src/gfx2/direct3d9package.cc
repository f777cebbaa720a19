//------------------------------------------------------------------------------
//  Direct3D9Package
//------------------------------------------------------------------------------
#include "gfx2/direct3d9package.h"
#include "kernel/nkernelserver.h"

// Declares the class entry points of the graphics classes that are registered below.
N_DECLARE_CLASS(nGfxServer2)
N_DECLARE_CLASS(nD3D9Server)
N_DECLARE_CLASS(nD3D9Font)
N_DECLARE_CLASS(nD3D9Mesh)
N_DECLARE_CLASS(nD3D9MeshArray)
N_DECLARE_CLASS(nD3D9Shader)
N_DECLARE_CLASS(nD3D9Texture)

void Direct3D9Package(nKernelServer* ks)
{
    // Registers each class with the kernel server under the string name given beside it.
    N_ADD_MODULE(ks, "ngfxserver2", nGfxServer2);
    N_ADD_MODULE(ks, "nd3d9server", nD3D9Server);
    N_ADD_MODULE(ks, "nd3d9font", nD3D9Font);
    N_ADD_MODULE(ks, "nd3d9mesh", nD3D9Mesh);
    N_ADD_MODULE(ks, "nd3d9mesharray", nD3D9MeshArray);
    N_ADD_MODULE(ks, "nd3d9shader", nD3D9Shader);
    N_ADD_MODULE(ks, "nd3d9texture", nD3D9Texture);
}
