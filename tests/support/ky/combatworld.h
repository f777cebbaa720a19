#ifndef TESTS_SUPPORT_KY_COMBATWORLD_H
#define TESTS_SUPPORT_KY_COMBATWORLD_H
//------------------------------------------------------------------------------
//  The world the fight's tests and benchmarks run in: a foundation server
//  on the null device with the message, database, physics, graphics, audio
//  and visual-effects layers, the game server with the time, entity, query,
//  focus and factory managers, the game's classes and its level manager, a
//  current physics level and a current graphics level.
//
//  Its own data: blueprints for the categories "EnemyChRl" (physics,
//  graphics, health) and "Rocket" (rocket, graphics); a world database
//  whose templates "EnemyChRl" and "Rocket" name the composites "ship" (one
//  4 x 2 x 6 box body showing the node "hull" of "test/ship") and "rocket"
//  (a 0.5 x 0.5 x 1.5 box), and the composites "lance" (a 2 x 2 x 20 box)
//  and "wing" (16 x 2 x 16), without graphics of their own; an effect table
//  with the game's five effects and, when asked for, a sound table with the
//  game's five sounds.
//
//  A frame moves the game time by its length, runs the entity passes with
//  the physics, the focus manager, the effects and the audio frame. Sounds
//  play through a manual sound clock; TakeSounds lists and stops the ones
//  playing.
//
//  No test framework here, so benchmarks link it too.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "foundation/server.h"
#include "game/entity.h"
#include "graphics/level.h"
#include "ky/levelmanager.h"
#include "managers/entitymanager.h"
#include "managers/focusmanager.h"
#include "mathlib/matrix.h"
#include "physics/level.h"
#include "platform/sound/manualsoundclock.h"
#include "support/veldorin/testworld.h"
#include "vfx/effect.h"

#include <string>
#include <vector>

class nLogHandler;

namespace combatworld
{
class World
{
public:
    /// the scripted frame length
    static constexpr double FrameTime = 1.0 / 64.0;

    /// opens everything; the log handler takes the kernel's log, the sound
    /// table is written when asked for
    void Open(nLogHandler* logHandler, bool withSounds);
    /// closes what Open opened (also after an Open that stopped half-way)
    void Close();

    /// an entity named so with the properties made by their factory names
    /// ("HealthProperty" is "Properties::HealthProperty"), the composite's
    /// physics and graphics when one is named, a GUID and a row of its own
    /// in the world database, at the transform, attached
    Ptr<Game::Entity> Attach(const char* name, const std::vector<std::string>& properties,
                             const matrix44& transform = matrix44(), const char* composite = "ship");
    template <class TYPE> static TYPE* Find(Game::Entity* entity)
    {
        return static_cast<TYPE*>(entity->FindProperty(&TYPE::RTTI));
    }
    /// an identity transform moved to the position
    static matrix44 At(const vector3& position);
    /// FireMsg and HealthMsg, sent asynchronously
    static void Fire(Game::Entity* entity, int slot, bool on);
    static void Hurt(Game::Entity* entity, float amount);

    /// the game time moves by dt; the entity passes with the physics
    void EntityFrame(double dt = FrameTime);
    /// the rest of a frame: focus manager, effects, the audio frame's end
    void FinishFrame();
    /// one whole frame
    void Frame(double dt = FrameTime);
    void Frames(int n, double dt = FrameTime);

    /// the effects of that table name the server holds (playing or waiting)
    std::vector<VFX::Effect*> Effects(const char* name) const;
    /// the sounds playing as "Name@x,y,z" (to a thousandth), blank-separated,
    /// in table order; they are stopped
    std::string TakeSounds();
    /// the world database's rows of that GUID
    int NumRows(const nString& guid) const;

    double time = 0.0;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::FocusManager> focusManager;
    Ptr<Managers::LevelManager> levelManager;
    Ptr<Physics::Level> physicsLevel;
    Ptr<Graphics::Level> graphicsLevel;

private:
    void WriteData(const std::string& dataDir, const std::string& gfxlibDir, const std::string& physicsDir,
                   const std::string& projDir);
    void OpenWorldDatabase();

    platform::ManualSoundClock soundClock;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    bool withSounds = false;
};
}
#endif
