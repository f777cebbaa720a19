#ifndef VFX_SERVER_H
#define VFX_SERVER_H
//------------------------------------------------------------------------------
//  VFX::Server
//
//  The visual-effects layer, one per process: it keeps every running effect
//  in the order of attaching, advances them once per frame and drops the
//  finished ones, offers the templates of the effect table, turns the
//  effect messages queued since the last frame into effects, and computes
//  the camera shake felt at a position. Its clock is set every frame by the
//  system time source; every effect is timed on it.
//
//  Without an effect table, effects by template name are none (nothing
//  plays); shake and hand-made effects play as usual.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "util/nwatched.h"
#include "vfx/bank.h"
#include "vfx/effect.h"
#include "vfx/effecthandler.h"
#include "vfx/shakeeffect.h"

namespace VFX
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    /// closes an open server
    virtual ~Server();

    virtual bool Open();
    /// deactivates and drops every effect, closes the effect bank
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// reads the effect table; a bank must not be open yet
    virtual bool OpenEffectBank(const nString& fileName);
    void CloseEffectBank();
    /// null until OpenEffectBank
    Bank* GetEffectBank() const { return this->effectBank.isvalid() ? this->effectBank.get() : 0; }

    /// seconds; the system time source sets it every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

    /// starts the effect and keeps it until it has finished
    virtual void AttachEffect(Effect* effect);
    /// deactivates an unfinished effect and drops it; one the server does
    /// not hold is ignored
    virtual void RemoveEffect(Effect* effect);
    int GetNumEffects() const { return this->effects.Size(); }
    Effect* GetEffectAt(int index) const { return this->effects[index].get(); }
    /// the bank's template of that name; null without one
    virtual GraphicsEffect* FindEffect(const nString& name) const;
    /// a new effect of the bank's template; null without one
    virtual GraphicsEffect* CreateEffect(const nString& name, const matrix44& transform);
    /// a new shake effect, not started
    virtual ShakeEffect* CreateShakeEffect(const matrix44& transform, float range, float duration, float intensity);

    /// turns the effect messages queued since the last frame into effects
    virtual void HandlePendingMessages();
    /// advances the effects and drops finished ones
    virtual void OnFrame();
    /// the summed shake of the playing shake effects at the position
    float ComputeShakeIntensity(const vector3& position) const;

    EffectHandler* GetEffectHandler() const { return this->effectHandler.get(); }

private:
    bool isOpen;
    double time;
    Ptr<Bank> effectBank;
    Ptr<EffectHandler> effectHandler;
    nArray<Ptr<Effect>> effects;
    nWatched watchNumEffects;
};
}
#endif
