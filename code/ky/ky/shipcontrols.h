#ifndef KY_SHIPCONTROLS_H
#define KY_SHIPCONTROLS_H
//------------------------------------------------------------------------------
//  ShipControls
//
//  What the player's input properties share: two smoothed input vectors
//  changed by fixed steps, the reading of a movement key and of the zoom,
//  and the frame's messages to the own ship. Thrust is x right, y up, -z
//  forward; turn is x pitch (nose up), y yaw (left), z roll, in radians per
//  second. Every frame both decay by 0.9, so a held key settles at 10 times
//  its step and a released one glides to rest.
//------------------------------------------------------------------------------
#include "mathlib/vector.h"

namespace Game
{
class Entity;
}

class ShipControls
{
public:
    void ThrustLeft() { this->thrust.x -= 1.0f; }
    void ThrustRight() { this->thrust.x += 1.0f; }
    void ThrustForward() { this->thrust.z -= 1.0f; }
    void ThrustBackward() { this->thrust.z += 1.0f; }
    void ThrustUp() { this->thrust.y += 1.0f; }
    void ThrustDown() { this->thrust.y -= 1.0f; }
    void RollLeft() { this->turn.z += 0.3f; }
    void RollRight() { this->turn.z -= 0.3f; }
    void YawLeft(float a) { this->turn.y += 0.2f * a; }
    void YawRight(float a) { this->turn.y -= 0.2f * a; }
    void PitchUp(float a) { this->turn.x += 0.2f * a; }
    void PitchDown(float a) { this->turn.x -= 0.2f * a; }
    /// the camera focus entity comes closer (nothing when there is none)
    static void ZoomIn();
    static void ZoomOut();

    /// down this frame or pressed, through the mapping or its arrow-key twin
    static bool IsHeld(const char* mapping, const char* arrowMapping);
    /// the slider's value times 0.5, or 0 when it is 0
    static float Slider(const char* mapping);
    /// the four movement keys as thrust in the ship's frame
    void ReadThrustKeys();
    /// the mouse wheel or the zoom keys, clicked this frame
    static void ReadZoom();

    /// the direction (thrust in the ship's frame turned into world space, or
    /// as it is), the speed (the thrust's length) and the spin (turn in
    /// world space), sent to the entity's queues; then both vectors decay
    void SendMovement(Game::Entity* entity, bool thrustInShipFrame);

    const vector3& GetThrust() const { return this->thrust; }
    const vector3& GetTurn() const { return this->turn; }

private:
    vector3 thrust;
    vector3 turn;
};
#endif
