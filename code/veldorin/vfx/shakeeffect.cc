//------------------------------------------------------------------------------
//  vfx/shakeeffect.cc
//------------------------------------------------------------------------------
#include "vfx/shakeeffect.h"
#include "mathlib/nmath.h"

VL_IMPLEMENT_CLASS(VFX::ShakeEffect, VFX::Effect)

namespace VFX
{
ShakeEffect::ShakeEffect() :
    range(1.0f),
    intensity(1.0f),
    currentIntensity(0.0f)
{
}

ShakeEffect::~ShakeEffect()
{
}

void ShakeEffect::OnActivate()
{
    Effect::OnActivate();
    // Each activation restarts from the configured intensity, so a replayed shake begins at full
    // strength again instead of at whatever the last fade left.
    this->currentIntensity = this->intensity;
}

void ShakeEffect::OnFrame()
{
    Effect::OnFrame();
    if (!this->IsPlaying())
    {
        return;
    }
    const double elapsed = this->GetTime() - this->GetActivationTime();
    // A duration of 0 skips the fade and keeps full intensity. Once elapsed passes the duration,
    // no update happens and the value from the last frame inside it stays. For example, duration
    // 2, intensity 1 and elapsed 0.5 give fade 0.25 and current 0.75.
    if ((this->GetDuration() > 0.0) && (elapsed <= this->GetDuration()))
    {
        const float fade = n_clamp(float(elapsed / this->GetDuration()), 0.0f, 1.0f);
        this->currentIntensity = (1.0f - fade) * this->intensity;
    }
}
}
