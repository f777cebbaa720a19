#ifndef PROPERTIES_MOUSEGRIPPERPROPERTY_H
#define PROPERTIES_MOUSEGRIPPERPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::MouseGripperProperty
//
//  Lets the user grab the physics body under the mouse with the left
//  button and drag it: a ball joint ties the body at the grab point to an
//  invisible dummy body, an angular motor damps the body's turning, and the
//  dummy follows, smoothly, the point on the mouse ray at the distance the
//  body was grabbed at. The grip breaks when the joint has to pull harder
//  than a force of 100, at the right button, or when the left button is let
//  go. Bodies of the material "Character" are never grabbed, nor anything
//  farther than Attr::MaxDistance, nor anything while the control key is
//  held. Every entity carrying the property reacts to the mouse, focus or
//  not.
//
//  A grabbed body that vanishes ends the grip; its dummy and joints are
//  destroyed before the next grab.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "mathlib/vector.h"
#include "physics/contactpoint.h"
#include "util/feedbackloop.h"

#include <ode/ode.h>

namespace Properties
{
class MouseGripperProperty : public Game::Property
{
    VL_DECLARE_FACTORY(MouseGripperProperty)
public:
    MouseGripperProperty();
    /// the ODE objects of a grip go with the property
    virtual ~MouseGripperProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// a 20-unit ray, enabled
    void SetupDefaultAttributes() override;
    /// lets a grip go, so nothing of it stays in the physics world
    void OnDeactivate() override;
    /// the mouse ray, the target, the dummy body
    void OnBeginFrame() override;
    /// the mouse and its buttons: grab and release
    void OnMoveBefore() override;
    /// a joint pulling harder than the limit lets go
    void OnMoveAfter() override;

    bool IsGripping() const { return !this->notGripping; }
    /// the nearest contact under the mouse, or the grabbed one
    const Physics::ContactPoint& GetContact() const { return this->contact; }
    /// where the dummy body should go (goal) and is put (state)
    const FeedbackLoop& GetTarget() const { return this->target; }
    float GetGrabDistance() const { return this->grabDistance; }
    /// the ODE objects of the grip, null without one
    dBodyID GetDummyBodyId() const { return this->dummyBodyId; }
    dJointID GetDummyJointId() const { return this->dummyJointId; }

    /// the force above which the ball joint lets go
    static const float MaxForce;

private:
    /// the contact under the mouse and the target on the mouse ray
    void UpdateMouseRay();
    /// the dummy body at the target, both bodies awake
    void UpdateDummyBody();
    void Grab();
    void Release();
    /// the dummy body and the joints, when there are any
    void DestroyOdeObjects();
    /// the end of the mouse ray of that length
    vector3 MouseRayEnd(float length) const;

    vector2 mousePos;
    float grabDistance;
    bool notGripping;
    Physics::ContactPoint contact;
    dBodyID dummyBodyId;
    dJointID dummyJointId;
    dJointID motorJointId;
    dJointFeedback jointFeedback;
    FeedbackLoop target;
};
}
#endif
