#ifndef VFX_SHAKEEFFECT_H
#define VFX_SHAKEEFFECT_H
//------------------------------------------------------------------------------
//  VFX::ShakeEffect
//
//  A source of camera shake around its position: while it plays its
//  intensity fades linearly from full to 0 over its duration (a duration of
//  0 keeps it full). What a camera feels falls linearly from the current
//  intensity at the position to 0 at the range (VFX::Server::
//  ComputeShakeIntensity).
//------------------------------------------------------------------------------
#include "vfx/effect.h"

namespace VFX
{
class ShakeEffect : public Effect
{
    VL_DECLARE_CLASS(ShakeEffect)
public:
    ShakeEffect();
    virtual ~ShakeEffect();

    /// full intensity
    void OnActivate() override;
    /// the fade
    void OnFrame() override;

    void SetRange(float r) { this->range = r; }
    float GetRange() const { return this->range; }
    void SetIntensity(float i) { this->intensity = i; }
    float GetIntensity() const { return this->intensity; }
    float GetCurrentIntensity() const { return this->currentIntensity; }

private:
    float range;
    float intensity;
    float currentIntensity;
};
}
#endif
