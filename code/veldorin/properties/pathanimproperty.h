#ifndef PROPERTIES_PATHANIMPROPERTY_H
#define PROPERTIES_PATHANIMPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PathAnimProperty
//
//  Moves its entity along a recorded path: the animation file named by
//  Attr::AnimPath, whose first group holds a translation and a rotation
//  curve, is sampled every frame at the property's own play time and sent
//  to the entity as a Message::UpdateTransform, which the entity's other
//  properties follow. A loaded path plays at once; Message::AnimStop,
//  Message::AnimPlay and Message::AnimRewind control it. The play time runs
//  on the system time source, so it stands still while that is paused.
//
//  Attr::AnimLoop true repeats the path, false holds it at its last key.
//  With Attr::AnimRelative the path is played relative to where the entity
//  stood when the property was activated. An entity without a path is left
//  alone.
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"
#include "foundation/factory.h"
#include "game/property.h"
#include "kernel/nref.h"
#include "mathlib/matrix.h"

namespace Properties
{
class PathAnimProperty : public Game::Property
{
    VL_DECLARE_FACTORY(PathAnimProperty)
public:
    PathAnimProperty();
    /// the property is deactivated first
    virtual ~PathAnimProperty();

    /// the three animation messages, only while a path is loaded
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// live entities only
    int GetActiveEntityPools() const override;
    /// no path, absolute, looping, not playing
    void SetupDefaultAttributes() override;
    /// loads the path and plays it from the start
    void OnActivate() override;
    /// lets the path go
    void OnDeactivate() override;
    /// the messages, then the transform at the play time
    void OnMoveBefore() override;

    /// null while no path is loaded
    nAnimation* GetAnimation() const { return this->refAnimation.get_unsafe(); }
    double GetAnimTime() const { return this->animTime; }

private:
    nRef<nAnimation> refAnimation;
    matrix44 initialTransform;
    double animTime;
};
}
#endif
