#ifndef PHYSICS_RAGDOLL_H
#define PHYSICS_RAGDOLL_H
//------------------------------------------------------------------------------
//  Physics::Ragdoll
//
//  A composite whose bodies stand for the bones of an animated character:
//  every body names a skeleton joint (its JointNode link). Bind looks the
//  names up once; from then on WriteJointsToCharacter turns the simulated
//  bodies into the joints' model-space matrices, locks those joints and
//  switches the character's own animation off. Detach hands the skeleton
//  back to the animation.
//
//  A bone moves from its bind pose P by exactly what the simulation did to
//  its body since the file's pose B, seen from the composite's frame T,
//  with the character's model frame turned half a turn about y against the
//  composite's:
//
//      model matrix = P x inverse(B) x W x inverse(T) x RotY(pi)
//
//  Bodies go to sleep on their own (ODE's auto-disable, per body) once a
//  fallen ragdoll lies still.
//------------------------------------------------------------------------------
#include "physics/composite.h"
#include "physics/jointaxis.h"
#include "util/narray.h"

class nCharacter2;

namespace Physics
{
class Ragdoll : public Composite
{
    VL_DECLARE_FACTORY(Ragdoll)
public:
    /// the rest frame and angles of one joint of the composite
    struct JointInfo
    {
        JointInfo() : angle1(0.0f), angle2(0.0f) {}

        /// the joint frame relative to each body, identity without the body
        matrix44 body1Frame;
        matrix44 body2Frame;
        /// the initial angles about the joint's first and second axis
        float angle1;
        float angle2;
        JointAxis axis1;
        JointAxis axis2;
    };

    Ragdoll();
    virtual ~Ragdoll();

    /// the composite's Attach, then each body sleeps on its own when still
    void Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID staticSpaceId) override;
    /// the composite's Detach; the character animates again
    void Detach() override;

    /// counted; null lets the current one go
    void SetCharacter(nCharacter2* character);
    nCharacter2* GetCharacter() const { return this->ostCharacter; }
    /// ties every body to the skeleton joint it names (a name the skeleton
    /// lacks ends the program) and notes every joint's rest frame; again,
    /// it appends a second set of joint infos
    void Bind();
    /// the bodies into the skeleton; the character stops animating
    void WriteJointsToCharacter();

    int GetNumJointInfos() const { return this->jointInfos.Size(); }
    const JointInfo& GetJointInfoAt(int index) const { return this->jointInfos[index]; }

    /// auto-disable settings of every body while attached
    static const int AutoDisableSteps;
    static const float AutoDisableLinearThreshold;
    static const float AutoDisableAngularThreshold;

private:
    /// the rest frame of one joint
    JointInfo MakeJointInfo(Joint* joint) const;
    /// lets the character's joints go that the bodies held
    void UnlockJoints();

    nCharacter2* ostCharacter;
    nArray<JointInfo> jointInfos;
};
}
#endif
