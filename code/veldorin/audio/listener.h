#ifndef AUDIO_LISTENER_H
#define AUDIO_LISTENER_H
//------------------------------------------------------------------------------
//  Audio::Listener
//
//  The ear of the audio scene: one engine listener record that the camera
//  properties keep equal to the camera and the audio server hands to the
//  engine every frame. The transform's translation is the position, its
//  third row the front and its second row the up direction.
//------------------------------------------------------------------------------
#include "audio3/nlistener3.h"
#include "foundation/factory.h"

namespace Audio
{
class Listener : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Listener)
public:
    Listener();
    virtual ~Listener();

    void SetTransform(const matrix44& m) { this->listener.SetTransform(m); }
    const matrix44& GetTransform() const { return this->listener.GetTransform(); }
    void SetVelocity(const vector3& v) { this->listener.SetVelocity(v); }
    const vector3& GetVelocity() const { return this->listener.GetVelocity(); }
    void SetRollOffFactor(float f) { this->listener.SetRollOffFactor(f); }
    float GetRollOffFactor() const { return this->listener.GetRollOffFactor(); }
    void SetDopplerFactor(float f) { this->listener.SetDopplerFactor(f); }
    float GetDopplerFactor() const { return this->listener.GetDopplerFactor(); }

    /// the record the engine takes
    const nListener3& GetListener() const { return this->listener; }

private:
    nListener3 listener;
};
}
#endif
