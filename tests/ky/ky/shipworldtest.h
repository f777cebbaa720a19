#ifndef TESTS_KY_KY_SHIPWORLDTEST_H
#define TESTS_KY_KY_SHIPWORLDTEST_H
//------------------------------------------------------------------------------
//  The ship property and player input tests: the standard properties' world
//  (physics and graphics levels, time, entity and factory managers) with
//  the game's classes, the audio server (no wave bank: every sound is
//  silent), the visual-effects server (the cameras shake through it), the
//  navigation server, the focus manager and an
//  input server holding the mouse mappings the game reads and the game's
//  own 17. Keys and mouse events are linked as raw engine events before a
//  frame; a frame runs the input step, the focus manager, then the entity
//  manager with the game clock and the physics one frame further.
//
//  The composite "box" (one body of a unit Metal box) is written, and the
//  game's own "player".
//
//  A recording property notes the movement, fire and camera messages its
//  entity gets, as words: "dir=x,y,z", "vel=v", "rot=x,y,z", "fire=on/off,
//  slot", "zoom=change".
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "input/ninputevent.h"
#include "input/server.h"
#include "managers/focusmanager.h"
#include "navigation/server.h"
#include "physics/composite.h"
#include "vfx/server.h"
#include "support/veldorin/propertytest.h"

#include <string>
#include <vector>

namespace shipworld
{
/// each component within the tolerance
void ExpectNear(const vector3& expected, const vector3& actual, float tol = 1e-4f);

class MessageRecorder : public Game::Property
{
    VL_DECLARE_CLASS(MessageRecorder)
public:
    virtual ~MessageRecorder() {}
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the words since the last call, separated by blanks
    std::string Take();

    std::vector<std::string> words;
};
}

class ShipWorldTest : public PropertyTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// an entity of the factory's properties (and "MessageRecorder" or
    /// "StopRecorder"), at the transform, attached
    Ptr<Game::Entity> Attach(const std::vector<std::string>& properties, const matrix44& transform = matrix44());
    static shipworld::MessageRecorder* Recorder(Game::Entity* entity);
    /// one body of one Metal box of that size at the origin
    Ptr<Physics::Composite> BoxComposite(const vector3& size);

    static void KeyDown(const char* key);
    static void KeyUp(const char* key);
    static void MouseButton(nInputEvent::Type type, int button);
    static void MouseAxis(int axis, float value);
    /// one frame of dt seconds of game time
    void Frame(double dt = 1.0 / 60.0);

    Ptr<Audio::Server> audioServer;
    Ptr<VFX::Server> vfxServer;
    Ptr<Navigation::Server> navServer;
    Ptr<Input::Server> input;
    Ptr<Managers::FocusManager> focusManager;
};
#endif
