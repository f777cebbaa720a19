#ifndef N_SWINGSHAPENODE_H
#define N_SWINGSHAPENODE_H
//------------------------------------------------------------------------------
//  nSwingShapeNode: a shape that sways in the wind (plants, flags).
//
//  Per instance and frame the node turns the instance's "time" and "wind"
//  render context variables and its position into a rotation about the
//  horizontal axis across the wind, and hands the vertex shader that
//  rotation, the wind and the node's box; the shader bends the geometry.
//  The phase includes the sum of the position's coordinates, so instances
//  at different places swing out of step.
//------------------------------------------------------------------------------
#include "scene/nshapenode.h"
#include "variable/nvariable.h"

class nSwingShapeNode : public nShapeNode
{
public:
    nSwingShapeNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the shape's resources, then the handles of "time" and "wind"
    bool LoadResources() override;
    void UnloadResources() override;
    /// the material's shader, then the node's box on it
    bool ApplyShader(nSceneServer* sceneServer) override;
    /// the material's per-instance arguments, then the instance's swing
    /// rotation and wind; the context must carry "time" and "wind"
    bool RenderShader(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    /// largest swing angle in radians
    void SetSwingAngle(float radians) { this->swingAngle = radians; }
    float GetSwingAngle() const { return this->swingAngle; }
    /// period of one swing in seconds, greater than 0
    void SetSwingTime(float seconds);
    float GetSwingTime() const { return this->swingTime; }

protected:
    ~nSwingShapeNode() override;
    /// the rotation at a position, time and wind: swingAngle x (0.7 sin(2 pi
    /// (x + y + z + time) / swingTime) + 0.3) about (-wind.z, 0, wind.x);
    /// identity without a horizontal wind
    matrix44 ComputeSwing(const vector3& position, float time, const vector4& wind) const;

    nVariable::Handle timeVarHandle;
    nVariable::Handle windVarHandle;
    float swingAngle;
    float swingTime;
};

#endif
