#ifndef N_TRANSFORMNODE_H
#define N_TRANSFORMNODE_H
//------------------------------------------------------------------------------
//  nTransformNode: a scene node with a local transform (position, rotation
//  as euler angles or a quaternion, scale, and the pivots they act about).
//
//  It is the unit of attachment: each active transform node opens one
//  scene group, whose model matrix is the node's matrix times the parent
//  group's. An inactive node hides its whole subtree; a node locked to the
//  viewer keeps its translation at the camera's position while rotation and
//  scale still apply.
//------------------------------------------------------------------------------
#include "mathlib/quaternion.h"
#include "mathlib/transform44.h"
#include "scene/nscenenode.h"

class nTransformNode : public nSceneNode
{
public:
    enum Flag
    {
        Active = (1 << 0),
        LockViewer = (1 << 1),
    };

    nTransformNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// opens a group for itself around its children while active
    void Attach(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    bool HasTransform() const override;
    /// runs the transform animators and hands the model matrix to the scene
    /// server
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                         const matrix44& parentMatrix) override;

    /// a whole matrix; from then on the components no longer move the node
    void SetTransform(const matrix44& m) { this->transform.SetMatrix(m); }
    /// the composed matrix, rebuilt first when a component changed
    const matrix44& GetTransform() { return this->transform.GetMatrix(); }
    /// the transform's flags (transform44::Flag)
    int GetTransformFlags() const { return this->transform.GetFlags(); }

    void SetPosition(const vector3& v) { this->transform.SetTranslation(v); }
    const vector3& GetPosition() const { return this->transform.GetTranslation(); }
    /// radians; rotation follows the euler angles from now on
    void SetEuler(const vector3& v) { this->transform.SetEuler(v); }
    const vector3& GetEuler() const { return this->transform.GetEuler(); }
    /// rotation follows the quaternion from now on
    void SetQuat(const quaternion& q) { this->transform.SetQuat(q); }
    const quaternion& GetQuat() const { return this->transform.GetQuat(); }
    void SetScale(const vector3& v) { this->transform.SetScale(v); }
    const vector3& GetScale() const { return this->transform.GetScale(); }
    void SetScalePivot(const vector3& v) { this->transform.SetScalePivot(v); }
    const vector3& GetScalePivot() const { return this->transform.GetScalePivot(); }
    bool HasScalePivot() const { return this->transform.HasScalePivotSet(); }
    void SetRotatePivot(const vector3& v) { this->transform.SetRotatePivot(v); }
    const vector3& GetRotatePivot() const { return this->transform.GetRotatePivot(); }
    bool HasRotatePivot() const { return this->transform.HasRotatePivotSet(); }
    void SetActive(bool b);
    bool GetActive() const { return 0 != (this->transformNodeFlags & Active); }
    void SetLockViewer(bool b);
    bool GetLockViewer() const { return 0 != (this->transformNodeFlags & LockViewer); }

protected:
    ~nTransformNode() override;

    transform44 transform;
    ushort transformNodeFlags;
};

#endif
