#ifndef GRAPHICS_CHARANIMEVENTHANDLER_H
#define GRAPHICS_CHARANIMEVENTHANDLER_H
//------------------------------------------------------------------------------
//  Graphics::CharAnimEventHandler
//
//  Turns the animation events of one character entity into a sound and a
//  visual effect, both named after the event's track and placed where the
//  event lies on the character in the world. A character sends at most one
//  sound and one effect message per entity time, that is per rendered
//  frame: the first event of the frame speaks for the others.
//------------------------------------------------------------------------------
#include "anim2/nanimeventhandler.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"

namespace Graphics
{
class CharEntity;

class CharAnimEventHandler : public nAnimEventHandler
{
public:
    CharAnimEventHandler();

    /// Not counted: the entity owns the handler (through its character) and
    /// clears this when it deactivates, so the two never keep each other.
    void SetEntity(CharEntity* e) { this->entity = e; }
    CharEntity* GetEntity() const { return this->entity; }

    /// the event placed on the entity, then its sound and its effect
    void HandleEvent(const nAnimEventTrack& track, int eventIndex) override;
    /// a Message::PlaySound broadcast, once per entity time
    virtual void EmitSoundEvent(const nAnimEventTrack& track, const vector3& position);
    /// a Message::PlayVisualEffect broadcast, once per entity time
    virtual void EmitVisualEffectEvent(const nAnimEventTrack& track, const matrix44& transform);

protected:
    ~CharAnimEventHandler() override;

private:
    CharEntity* entity;
    double lastSoundTime;
    double lastEffectTime;
};
}
#endif
