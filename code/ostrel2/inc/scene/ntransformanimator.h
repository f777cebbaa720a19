#ifndef N_TRANSFORMANIMATOR_H
#define N_TRANSFORMANIMATOR_H
//------------------------------------------------------------------------------
//  nTransformAnimator: moves, rotates and scales the transform node that
//  lists it from its own keys: positions, euler angles (radians), scales
//  and rotation quaternions. Each channel with at least two keys sets the
//  node's value every frame; euler keys are applied after quaternion keys,
//  so they win where both exist.
//------------------------------------------------------------------------------
#include "mathlib/quaternion.h"
#include "mathlib/vector3.h"
#include "scene/nanimator.h"
#include "util/nanimkeyarray.h"

class nTransformAnimator : public nAnimator
{
public:
    nTransformAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    Type GetAnimatorType() const override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    void AddPosKey(float time, const vector3& pos);
    /// angles in radians
    void AddEulerKey(float time, const vector3& euler);
    void AddScaleKey(float time, const vector3& scale);
    /// stored as given, not normalised
    void AddQuatKey(float time, const quaternion& quat);

    const nAnimKeyArray<vector3>& GetPosKeys() const { return this->posArray; }
    const nAnimKeyArray<vector3>& GetEulerKeys() const { return this->eulerArray; }
    const nAnimKeyArray<vector3>& GetScaleKeys() const { return this->scaleArray; }
    const nAnimKeyArray<quaternion>& GetQuatKeys() const { return this->quatArray; }

protected:
    ~nTransformAnimator() override;

    nAnimKeyArray<vector3> posArray;
    nAnimKeyArray<vector3> eulerArray;
    nAnimKeyArray<vector3> scaleArray;
    nAnimKeyArray<quaternion> quatArray;
};

#endif
