//------------------------------------------------------------------------------
//  VFX::Effect and VFX::Server: the start delay and hotspot, the duration,
//  the shake's fade and reach, and the server dropping finished effects.
//------------------------------------------------------------------------------
#include "veldorin/vfx/vfxtest.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "kernel/nkernelserver.h"
#include "kernel/nenv.h"

using vfxtest::VfxTest;

namespace
{
/// counts its deactivations
class CountingEffect : public VFX::Effect
{
    // Counts each OnDeactivate and then calls the base, so normal deactivation still runs.
    VL_DECLARE_CLASS(CountingEffect)
public:
    void OnDeactivate() override
    {
        this->numDeactivations++;
        VFX::Effect::OnDeactivate();
    }
    int numDeactivations = 0;
};

// Reads the kernel variable /sys/var/vfxNumEffects. After a frame, the tests expect it to match
// the number of effects the server holds.
int NumEffectsWatched()
{
    return static_cast<nEnv*>(nKernelServer::Instance()->Lookup("/sys/var/vfxNumEffects"))->GetI();
}
}

VL_IMPLEMENT_CLASS(CountingEffect, VFX::Effect)

TEST_F(VfxTest, ADelayedEffectStartsInTheFirstFrameMoreThanDelayLessHotspotAfterItsStart)
{
    // Starting at 10 with a delay of 2 and a hotspot of 0.5, the effect activates in the first
    // frame later than 10 + 2 - 0.5 = 11.5. So 11.5 still waits and 11.51 plays. It finishes in
    // the first frame later than 11.51 + 1 = 12.51, and leaves the server in that same frame.
    this->OpenLayers();
    Ptr<VFX::Effect> effect = VFX::Effect::Create();
    effect->SetStartDelay(2.0);
    effect->SetHotspot(0.5);
    effect->SetDuration(1.0);
    this->Vfx()->AttachEffect(effect);
    EXPECT_TRUE(effect->IsWaiting());
    EXPECT_DOUBLE_EQ(10.0, effect->GetStartTime());
    this->FrameAt(11.0);
    this->FrameAt(11.5);
    EXPECT_TRUE(effect->IsWaiting());
    this->FrameAt(11.51);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_DOUBLE_EQ(11.51, effect->GetActivationTime());
    // the duration counts from the activation
    this->FrameAt(12.51);
    EXPECT_TRUE(effect->IsPlaying());
    this->FrameAt(12.52);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(0, this->Vfx()->GetNumEffects());
    // OnStart is allowed only on an effect in none of the states, and OnFrame is never allowed on
    // a finished one.
    EXPECT_OSTREL_FATAL(effect->OnStart(), "!this->IsWaiting\\(\\) && !this->IsPlaying\\(\\) && !this->IsFinished\\(\\)");
    EXPECT_OSTREL_FATAL(effect->OnFrame(), "!this->IsFinished\\(\\)");
}

TEST_F(VfxTest, WithoutDelayAnEffectPlaysAtOnceAndWithoutDurationUntilRemoved)
{
    // With no delay the effect plays as soon as it is attached, and the hotspot does not hold it
    // back. A duration left at 0 never ends it over 90 seconds of frames.
    this->OpenLayers();
    Ptr<CountingEffect> effect = CountingEffect::Create();
    effect->SetHotspot(5.0);
    this->Vfx()->AttachEffect(effect);
    EXPECT_TRUE(effect->IsPlaying());
    for (double t = 11.0; t < 100.0; t += 10.0)
    {
        this->FrameAt(t);
    }
    EXPECT_TRUE(effect->IsPlaying());
    // Removal finishes the effect and deactivates it exactly once.
    this->Vfx()->RemoveEffect(effect);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(1, effect->numDeactivations);
    EXPECT_EQ(0, this->Vfx()->GetNumEffects());
    // one the server does not hold is ignored
    this->Vfx()->RemoveEffect(effect);
    EXPECT_EQ(1, effect->numDeactivations);
    EXPECT_OSTREL_FATAL(this->Vfx()->AttachEffect(nullptr), "0 != effect");
    EXPECT_OSTREL_FATAL(this->Vfx()->RemoveEffect(nullptr), "0 != effect");
}

TEST_F(VfxTest, FinishedEffectsLeaveInTheFrameTheyFinishAndTheOthersKeepTheirOrder)
{
    this->OpenLayers();
    // With durations 1, 0.5, 3 and 0.5, all four run at 10.2. At 10.6 the two 0.5 s effects
    // (indices 1 and 3) are gone, and 0 and 2 keep their relative order.
    Ptr<CountingEffect> effects[4];
    const double durations[] = {1.0, 0.5, 3.0, 0.5};
    for (int i = 0; i < 4; i++)
    {
        effects[i] = CountingEffect::Create();
        effects[i]->SetDuration(durations[i]);
        this->Vfx()->AttachEffect(effects[i]);
    }
    this->FrameAt(10.2);
    EXPECT_EQ(4, NumEffectsWatched());
    this->FrameAt(10.6);
    ASSERT_EQ(2, this->Vfx()->GetNumEffects());
    EXPECT_EQ(effects[0].get(), this->Vfx()->GetEffectAt(0));
    EXPECT_EQ(effects[2].get(), this->Vfx()->GetEffectAt(1));
    EXPECT_EQ(2, NumEffectsWatched());
    EXPECT_EQ(1, effects[1]->numDeactivations);
    // A reference count of 1 means the server has dropped its reference and only the test's Ptr
    // remains.
    EXPECT_EQ(1, effects[3]->GetRefCount());

    // a finished effect that is still held is only erased
    this->FrameAt(11.1);
    EXPECT_TRUE(effects[0]->IsFinished());
    // Close deactivates the still-playing effect 2 and releases it. Effect 0 was already
    // deactivated when it finished, so its count stays at 1.
    this->Vfx()->Close();
    EXPECT_EQ(1, effects[0]->numDeactivations);
    EXPECT_EQ(1, effects[2]->numDeactivations);
    EXPECT_EQ(1, effects[2]->GetRefCount());
    this->Vfx()->Open();
}

TEST_F(VfxTest, AnEffectOfAnEntityFollowsTheEntity)
{
    this->OpenLayers();
    Ptr<Game::Entity> ship = Game::Entity::Create();
    // The effect's own transform becomes an offset from the entity: (0,1,0) on a ship at (10,0,0)
    // gives (10,1,0).
    ship->SetMatrix44(Attr::Transform, At(vector3(10.0f, 0.0f, 0.0f)));
    Ptr<VFX::Effect> effect = VFX::Effect::Create();
    effect->SetTransform(At(vector3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(At(vector3(0.0f, 1.0f, 0.0f)), effect->GetTransform());
    effect->SetEntity(ship);
    EXPECT_EQ(At(vector3(10.0f, 1.0f, 0.0f)), effect->GetTransform());
    matrix44 turned;
    turned.RotateY(n_deg2rad(90.0f));
    ship->SetMatrix44(Attr::Transform, turned);
    // the offset turns with the entity
    EXPECT_TRUE(effect->GetTransform().IsEqual(At(vector3(0.0f, 1.0f, 0.0f)) * turned, 1e-5f));
    EXPECT_OSTREL_FATAL(effect->SetEntity(nullptr), "0 != e");
}

TEST_F(VfxTest, AShakeFadesOverItsDurationAndEndsAfterIt)
{
    this->OpenLayers();
    // The arguments are transform, range, duration and intensity. The intensity fades linearly
    // from 1 to 0 over the 1 s duration: 0.5 at 10.5, and 0 at 11.0 while still playing. Past 11.0
    // the shake is finished, removed, and adds 0.
    Ptr<VFX::ShakeEffect> shake = this->Vfx()->CreateShakeEffect(matrix44(), 10.0f, 1.0f, 1.0f);
    this->Vfx()->AttachEffect(shake);
    EXPECT_FLOAT_EQ(1.0f, shake->GetCurrentIntensity());
    this->FrameAt(10.5);
    EXPECT_FLOAT_EQ(0.5f, shake->GetCurrentIntensity());
    // At the shake's own position the distance is 0, so the full current intensity applies.
    EXPECT_FLOAT_EQ(0.5f, this->Vfx()->ComputeShakeIntensity(vector3()));
    this->FrameAt(11.0);
    EXPECT_TRUE(shake->IsPlaying());
    EXPECT_FLOAT_EQ(0.0f, shake->GetCurrentIntensity());
    this->FrameAt(11.01);
    EXPECT_TRUE(shake->IsFinished());
    EXPECT_EQ(0, this->Vfx()->GetNumEffects());
    EXPECT_EQ(0.0f, this->Vfx()->ComputeShakeIntensity(vector3()));

    // without a duration it stays at full intensity
    Ptr<VFX::ShakeEffect> steady = this->Vfx()->CreateShakeEffect(matrix44(), 10.0f, 0.0f, 0.75f);
    this->Vfx()->AttachEffect(steady);
    this->FrameAt(50.0);
    EXPECT_FLOAT_EQ(0.75f, steady->GetCurrentIntensity());
}

TEST_F(VfxTest, ShakesAddTheirReachAndFallToNothingAtTheirRange)
{
    this->OpenLayers();
    VFX::Server* vfx = this->Vfx();
    // Each playing shake adds intensity * (1 - distance / range), down to 0 at its range. At
    // (2,0,0): 1 * (1 - 2/10) = 0.8 plus 0.5 * (1 - 2/8) = 0.375. At (10,0,0) only the second
    // counts: 0.5 * (1 - 6/8) = 0.125. At the origin: 1 + 0.5 * (1 - 4/8) = 1.25. At (0,50,0) both
    // are out of range.
    vfx->AttachEffect(vfx->CreateShakeEffect(At(vector3(0.0f, 0.0f, 0.0f)), 10.0f, 0.0f, 1.0f));
    vfx->AttachEffect(vfx->CreateShakeEffect(At(vector3(4.0f, 0.0f, 0.0f)), 8.0f, 0.0f, 0.5f));
    // a waiting shake adds nothing
    Ptr<VFX::ShakeEffect> waiting = vfx->CreateShakeEffect(matrix44(), 100.0f, 0.0f, 1.0f);
    // The range of 100 would reach every case, yet the shake adds nothing while it waits.
    waiting->SetStartDelay(5.0);
    vfx->AttachEffect(waiting);
    const struct
    {
        vector3 at;
        float expected;
    } cases[] = {
        {vector3(2.0f, 0.0f, 0.0f), 0.8f + 0.375f},
        {vector3(10.0f, 0.0f, 0.0f), 0.125f},   // exactly at the first one's range
        {vector3(0.0f, 0.0f, 0.0f), 1.0f + 0.25f},
        {vector3(0.0f, 50.0f, 0.0f), 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.expected, vfx->ComputeShakeIntensity(c.at)) << c.at.x << " " << c.at.y;
    }
}
