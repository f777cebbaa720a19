#ifndef N_STATICSHADOWCASTER2_H
#define N_STATICSHADOWCASTER2_H
//------------------------------------------------------------------------------
//  nStaticShadowCaster2: the shadow caster of a mesh that never changes.
//
//  Its file (".ovx2" or ".o3d2") becomes the volume vertex mesh once, as a
//  mesh resource named by the file, so every caster of the file shares it
//  with the volume index mesh "<file>_ib". Only the positions are read.
//------------------------------------------------------------------------------
#include "shadow2/nshadowcaster2.h"

class nStaticShadowCaster2 : public nShadowCaster2
{
public:
    nStaticShadowCaster2();

    /// the flags when the light moved, then the volume's indices and the
    /// bindings on the gfx server
    void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix) override;
    void RenderShadowVolume() override;

    /// the volume vertex mesh while loaded, else null
    nMesh2* GetVolumeMesh() const;

protected:
    ~nStaticShadowCaster2() override;
    /// Reads the file into the shared volume mesh unless another caster
    /// did. An unsupported file type or a file that does not open is
    /// fatal; a mesh that cannot become a volume is refused with a message.
    bool LoadResource() override;
    void UnloadResource() override;

private:
    /// reads the file through the loader into the fresh volume mesh
    bool ReadMeshFile(nMesh2* mesh);

    nRef<nMesh2> refMesh;
};

#endif
