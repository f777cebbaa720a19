#ifndef N_SKINNEDSHADOWCASTER2_H
#define N_SKINNEDSHADOWCASTER2_H
//------------------------------------------------------------------------------
//  nSkinnedShadowCaster2: the shadow caster of a skinned character.
//
//  It loads the bind-pose mesh (named by the file, kept in process memory)
//  and a volume vertex mesh of its own ("<file>s"). Each time the skin
//  animator has posed the character, SetCharSkeleton() hands the skeleton
//  over; the next build skins the positions on the CPU into the volume
//  mesh and recomputes the face planes and flags.
//
//  The bind-pose vertices must be exactly position, four joint weights and
//  four joint indices (stored as floats): 11 floats. The joint indices must
//  name joints of the skeleton; one that does not is fatal at skinning.
//------------------------------------------------------------------------------
#include "shadow2/nshadowcaster2.h"

class nCharSkeleton;

class nSkinnedShadowCaster2 : public nShadowCaster2
{
public:
    /// the bind-pose layout the caster takes
    static const int BindPoseComponents = nMesh2::Coord | nMesh2::Weights | nMesh2::JIndices;

    nSkinnedShadowCaster2();

    /// skins when the skeleton was posed since the last build, else redoes
    /// the flags when the light moved; then the volume's indices and the
    /// bindings on the gfx server
    void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix) override;
    void RenderShadowVolume() override;

    /// the posed skeleton (not owned); marks it as posed
    void SetCharSkeleton(const nCharSkeleton* skel);
    const nCharSkeleton* GetCharSkeleton() const { return this->charSkeleton; }
    bool IsSkeletonChanged() const { return this->skeletonChanged; }

    /// the skinned volume vertex mesh while loaded, else null
    nMesh2* GetVolumeMesh() const;

protected:
    ~nSkinnedShadowCaster2() override;
    /// A bind-pose file that does not load is fatal; one of another layout
    /// or that cannot become a volume is refused with a message.
    bool LoadResource() override;
    void UnloadResource() override;

private:
    /// the group's bind-pose positions, skinned by the skeleton, into both
    /// copies of each volume vertex
    void UpdateSkinning();
    /// false (with a message) for a bind-pose mesh the caster cannot use
    bool CheckBindPose(nMesh2* bindPose);
    void ReleaseMeshes();

    const nCharSkeleton* charSkeleton;
    bool skeletonChanged;
    nRef<nMesh2> refBindPoseMesh;
    nRef<nMesh2> refSkinnedMesh;
};

#endif
