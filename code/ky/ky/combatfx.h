#ifndef KY_COMBATFX_H
#define KY_COMBATFX_H
//------------------------------------------------------------------------------
//  CombatFx
//
//  What the weapons and deaths show and sound like: effects of the effect
//  table by name, camera shakes and one-shot sounds. An effect the table
//  lacks (or a world without one) shows nothing, as a sound the sound
//  table lacks plays nothing: the fight goes on without it.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

namespace Game
{
class Entity;
}
namespace VFX
{
class GraphicsEffect;
}

class CombatFx
{
public:
    /// starts the table's effect at the transform for the seconds (0: until
    /// removed), following the entity when one is given; null when the
    /// table has no such effect
    static VFX::GraphicsEffect* PlayEffect(const nString& name, const matrix44& transform, double duration,
                                           Game::Entity* entity);
    /// starts a shake around the entity
    static void Shake(Game::Entity* entity, float range, float duration, float intensity);
    /// one sound of the table at the position, standing still, at full volume
    static void PlaySound(const nString& name, const vector3& position);
    /// a live entity of the world database's template, not attached; null
    /// when the database lacks the template, which the maker (a property
    /// of that class name on that entity) reports the first time only
    static Ptr<Game::Entity> MakeFromTemplate(const nString& category, const nString& templ, const char* makerClass,
                                              Game::Entity* maker, bool& reported);
    /// the entity's Attr::Name; empty without one
    static const char* NameOf(const Game::Entity* entity);
    /// the entity's position; the origin without a transform
    static vector3 PositionOf(const Game::Entity* entity);
    /// the entity's transform; the identity without one
    static matrix44 TransformOf(const Game::Entity* entity);
};
#endif
