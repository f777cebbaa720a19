#ifndef PHYSICS_CHARENTITY_H
#define PHYSICS_CHARENTITY_H
//------------------------------------------------------------------------------
//  Physics::CharEntity
//
//  The physics entity of a walking character. Instead of a composite file
//  it builds an upright capsule body that an angular motor keeps from
//  tipping over, and every step it drives the body towards the desired
//  horizontal velocity while a ray down from the hips keeps the feet at
//  ground level: the vertical speed is 50 times the height error, per
//  second. An idle character (no desired velocity) disables its body until
//  it is told to move or something pushes it.
//
//  Its transform is the foot point, turned to face the desired look-at
//  direction; the body's origin sits radius + hover above the feet.
//
//  With a composite name and a character the entity also loads that
//  ragdoll and binds it to the character's skeleton, for its owner to
//  switch to; the ragdoll stays detached.
//------------------------------------------------------------------------------
#include "physics/entity.h"
#include "physics/filterset.h"

class nCharacter2;

namespace Physics
{
class AMotor;
class Ragdoll;
class RigidBody;

class CharEntity : public Entity
{
    VL_DECLARE_FACTORY(CharEntity)
public:
    CharEntity();
    /// must be deactivated
    virtual ~CharEntity();

    /// builds the capsule body (and the ragdoll, when there is one to
    /// build) and attaches it to the current level
    void OnActivate() override;
    /// detaches and lets go what the activation built
    void OnDeactivate() override;
    /// walks: velocity towards the desired one, feet towards the ground
    void OnStepBefore() override;
    /// no contact with shapes the filter set excludes
    bool OnCollide(Shape* otherShape) override;
    /// the foot point; the body is placed radius + hover above it
    void SetTransform(const matrix44& m) override;
    /// the foot point, facing the desired look-at direction
    matrix44 GetTransform() const override;
    /// also when the desired look-at direction turned
    bool HasTransformChanged() const override;
    /// the desired velocity, not the measured one
    vector3 GetVelocity() const override;

    /// horizontal, in world units per second
    void SetDesiredVelocity(const vector3& v) { this->desiredVelocity = v; }
    const vector3& GetDesiredVelocity() const { return this->desiredVelocity; }
    /// stored normalised; a zero vector leaves the direction as it was
    void SetDesiredLookat(const vector3& v);
    const vector3& GetDesiredLookat() const { return this->desiredLookat; }
    /// what the character neither collides with nor stands on
    void SetFilterSet(const FilterSet& f) { this->filterSet = f; }
    const FilterSet& GetFilterSet() const { return this->filterSet; }
    /// the engine character its ragdoll binds to; counted, null for none
    void SetCharacter(nCharacter2* c);
    nCharacter2* GetCharacter() const { return this->character; }

    /// the capsule body, null while inactive
    RigidBody* GetBaseBody() const;
    /// the bound ragdoll, null unless one was loaded
    Ragdoll* GetRagdoll() const;
    /// material type under the feet at the last step, -1 for none
    int GetGroundMaterial() const { return this->groundMaterial; }

    float GetRadius() const { return this->radius; }
    float GetHeight() const { return this->height; }
    float GetHover() const { return this->hover; }

    /// height error to vertical speed, per second
    static const float GroundGain;
    /// how far the look-at may turn before the transform counts as changed
    static const float LookatTolerance;

protected:
    /// the capsule body and its upright motor in a composite of their own
    virtual void CreateDefaultComposite();
    /// the ragdoll of the composite name, bound to the character
    virtual void CreateRagdoll();

private:
    /// ground under the feet: its distance below the foot point (negative
    /// above), the ray length below it when there is none
    bool CheckGround(float& distance);

    vector3 desiredVelocity;
    vector3 desiredLookat;
    Ptr<RigidBody> baseBody;
    Ptr<AMotor> aMotor;
    Ptr<Composite> defaultComposite;
    Ptr<Composite> ragdollComposite;
    float radius;
    float height;
    float hover;
    nCharacter2* character;
    int groundMaterial;
    FilterSet filterSet;
};
}
#endif
