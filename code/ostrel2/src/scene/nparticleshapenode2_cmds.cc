//------------------------------------------------------------------------------
//  Script commands of nParticleShapeNode2 and its persisted form. The
//  commands only set; every parameter but the invisible flag is saved.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nparticleshapenode2.h"

namespace
{
using namespace nCmdArgs;

using E = nParticle2Emitter;

// Each handler below is registered only on nParticleShapeNode2, so the cast is unchecked.
nParticleShapeNode2* Self(nObject* obj)
{
    return static_cast<nParticleShapeNode2*>(obj);
}

// Reads in the "ffffffffi" layout: the key values, then the two key positions, frequency and
// amplitude (eight floats in all), then the modulation int. PutCurve writes the same order so
// saved commands replay here.
nEnvelopeCurve InCurve(nCmd* cmd)
{
    nEnvelopeCurve c;
    for (float& v : c.keyFrameValues)
    {
        v = cmd->In()->GetF();
    }
    c.keyPos0 = cmd->In()->GetF();
    c.keyPos1 = cmd->In()->GetF();
    c.frequency = cmd->In()->GetF();
    c.amplitude = cmd->In()->GetF();
    c.modulationFunc = cmd->In()->GetI();
    return c;
}

// Mirrors InCurve field by field. Changing one without the other breaks loading of saved nodes.
void PutCurve(nCmd* cmd, const nEnvelopeCurve& c)
{
    for (float v : c.keyFrameValues)
    {
        cmd->In()->SetF(v);
    }
    cmd->In()->SetF(c.keyPos0);
    cmd->In()->SetF(c.keyPos1);
    cmd->In()->SetF(c.frequency);
    cmd->In()->SetF(c.amplitude);
    cmd->In()->SetI(c.modulationFunc);
}

// One handler per curve slot, chosen at compile time. Every set goes through SetCurve, so the
// sampled table is marked stale.
template <E::CurveColumn SLOT> void n_setcurve(nObject* self, nCmd* cmd)
{
    Self(self)->SetCurve(SLOT, InCurve(cmd));
}

// Fourteen floats: four RGB keys of three values each, then two key positions. SetRGBCurve also
// marks the sampled table stale.
void n_setparticlergb(nObject* self, nCmd* cmd)
{
    vector3 keys[4];
    for (vector3& k : keys)
    {
        k = InVector3(cmd);
    }
    const float pos0 = cmd->In()->GetF();
    const float pos1 = cmd->In()->GetF();
    Self(self)->SetRGBCurve(vector3EnvelopeCurve(keys[0], keys[1], keys[2], keys[3], pos0, pos1));
}

/// a setter command of one float, bool or int
template <void (nParticleShapeNode2::*SET)(float)> void n_setf(nObject* self, nCmd* cmd)
{
    (Self(self)->*SET)(cmd->In()->GetF());
}

// Same shape as n_setf, reading a bool argument.
template <void (nParticleShapeNode2::*SET)(bool)> void n_setb(nObject* self, nCmd* cmd)
{
    (Self(self)->*SET)(cmd->In()->GetB());
}

// Same shape as n_setf, reading an int argument.
template <void (nParticleShapeNode2::*SET)(int)> void n_seti(nObject* self, nCmd* cmd)
{
    (Self(self)->*SET)(cmd->In()->GetI());
}

/// the curves in the order they are saved
struct SavedCurve
{
    nFourCC fourcc;
    E::CurveColumn slot;
};

// Save order is not slot order: alpha (SCVM) comes before mass (SCVL). The colour curve (SCVC) is
// not listed because SaveCmds writes it separately. Each fourcc must match the one registered for
// that slot, or a loaded node sets the wrong curve.
const SavedCurve SavedCurves[] = {
    {N_FOURCC('S', 'C', 'V', 'A'), E::EmissionFrequency},
    {N_FOURCC('S', 'C', 'V', 'B'), E::ParticleLifeTime},
    {N_FOURCC('S', 'C', 'V', 'D'), E::ParticleSpreadMin},
    {N_FOURCC('S', 'C', 'V', 'E'), E::ParticleSpreadMax},
    {N_FOURCC('S', 'C', 'V', 'F'), E::ParticleStartVelocity},
    {N_FOURCC('S', 'C', 'V', 'H'), E::ParticleRotationVelocity},
    {N_FOURCC('S', 'C', 'V', 'J'), E::ParticleSize},
    {N_FOURCC('S', 'C', 'V', 'M'), E::ParticleAlpha},
    {N_FOURCC('S', 'C', 'V', 'L'), E::ParticleMass},
    {N_FOURCC('S', 'T', 'M', 'M'), E::TimeManipulator},
    {N_FOURCC('S', 'C', 'V', 'N'), E::ParticleVelocityFactor},
    {N_FOURCC('S', 'C', 'V', 'Q'), E::ParticleAirResistance},
};
}

// Only setters are registered for this class; no command reads a value back.
void n_initcmds_nParticleShapeNode2(nClass* cl)
{
    using N = nParticleShapeNode2;
    cl->BeginCmds();
    // The invisible flag can be set by script, but SaveCmds never writes it, so a loaded node
    // starts visible.
    cl->AddCmd("v_setinvisible_b", N_FOURCC('S', 'I', 'N', 'V'), n_setb<&N::SetInvisible>);
    cl->AddCmd("v_setemissionduration_f", N_FOURCC('S', 'E', 'M', 'D'), n_setf<&N::SetEmissionDuration>);
    cl->AddCmd("v_setloop_b", N_FOURCC('S', 'L', 'O', 'P'), n_setb<&N::SetLoop>);
    cl->AddCmd("v_setactivitydistance_f", N_FOURCC('S', 'A', 'C', 'D'), n_setf<&N::SetActivityDistance>);
    cl->AddCmd("v_setrenderoldestfirst_b", N_FOURCC('S', 'R', 'O', 'F'), n_setb<&N::SetRenderOldestFirst>);
    cl->AddCmd("v_setstartrotationmin_f", N_FOURCC('S', 'R', 'M', 'N'), n_setf<&N::SetStartRotationMin>);
    cl->AddCmd("v_setstartrotationmax_f", N_FOURCC('S', 'R', 'M', 'X'), n_setf<&N::SetStartRotationMax>);
    cl->AddCmd("v_setgravity_f", N_FOURCC('S', 'G', 'R', 'V'), n_setf<&N::SetGravity>);
    cl->AddCmd("v_setparticlestretch_f", N_FOURCC('S', 'P', 'S', 'T'), n_setf<&N::SetParticleStretch>);
    cl->AddCmd("v_settiletexture_i", N_FOURCC('S', 'T', 'T', 'X'), n_seti<&N::SetTileTexture>);
    cl->AddCmd("v_setstretchtostart_b", N_FOURCC('S', 'S', 'T', 'S'), n_setb<&N::SetStretchToStart>);
    cl->AddCmd("v_setprecalctime_f", N_FOURCC('S', 'P', 'C', 'T'), n_setf<&N::SetPrecalcTime>);
    cl->AddCmd("v_setstretchdetail_i", N_FOURCC('S', 'S', 'D', 'T'), n_seti<&N::SetStretchDetail>);
    cl->AddCmd("v_setviewanglefade_b", N_FOURCC('S', 'V', 'A', 'F'), n_setb<&N::SetViewAngleFade>);
    cl->AddCmd("v_setstartdelay_f", N_FOURCC('S', 'T', 'D', 'L'), n_setf<&N::SetStartDelay>);
    cl->AddCmd("v_setemissionfrequency_ffffffffi", N_FOURCC('S', 'C', 'V', 'A'), n_setcurve<E::EmissionFrequency>);
    cl->AddCmd("v_setparticlelifetime_ffffffffi", N_FOURCC('S', 'C', 'V', 'B'), n_setcurve<E::ParticleLifeTime>);
    cl->AddCmd("v_setparticlergb_ffffffffffffff", N_FOURCC('S', 'C', 'V', 'C'), n_setparticlergb);
    cl->AddCmd("v_setparticlespreadmin_ffffffffi", N_FOURCC('S', 'C', 'V', 'D'), n_setcurve<E::ParticleSpreadMin>);
    cl->AddCmd("v_setparticlespreadmax_ffffffffi", N_FOURCC('S', 'C', 'V', 'E'), n_setcurve<E::ParticleSpreadMax>);
    cl->AddCmd("v_setparticlestartvelocity_ffffffffi", N_FOURCC('S', 'C', 'V', 'F'),
               n_setcurve<E::ParticleStartVelocity>);
    cl->AddCmd("v_setparticlerotationvelocity_ffffffffi", N_FOURCC('S', 'C', 'V', 'H'),
               n_setcurve<E::ParticleRotationVelocity>);
    cl->AddCmd("v_setparticlesize_ffffffffi", N_FOURCC('S', 'C', 'V', 'J'), n_setcurve<E::ParticleSize>);
    cl->AddCmd("v_setparticlemass_ffffffffi", N_FOURCC('S', 'C', 'V', 'L'), n_setcurve<E::ParticleMass>);
    cl->AddCmd("v_settimemanipulator_ffffffffi", N_FOURCC('S', 'T', 'M', 'M'), n_setcurve<E::TimeManipulator>);
    cl->AddCmd("v_setparticlealpha_ffffffffi", N_FOURCC('S', 'C', 'V', 'M'), n_setcurve<E::ParticleAlpha>);
    cl->AddCmd("v_setparticlevelocityfactor_ffffffffi", N_FOURCC('S', 'C', 'V', 'N'),
               n_setcurve<E::ParticleVelocityFactor>);
    cl->AddCmd("v_setparticleairresistance_ffffffffi", N_FOURCC('S', 'C', 'V', 'Q'),
               n_setcurve<E::ParticleAirResistance>);
    cl->AddCmd("v_setparticlevelocityrandomize_f", N_FOURCC('S', 'C', 'V', 'R'),
               n_setf<&N::SetParticleVelocityRandomize>);
    cl->AddCmd("v_setparticlerotationrandomize_f", N_FOURCC('S', 'C', 'V', 'S'),
               n_setf<&N::SetParticleRotationRandomize>);
    cl->AddCmd("v_setparticlesizerandomize_f", N_FOURCC('S', 'C', 'V', 'T'), n_setf<&N::SetParticleSizeRandomize>);
    cl->AddCmd("v_setrandomrotdir_b", N_FOURCC('S', 'C', 'V', 'U'), n_setb<&N::SetRandomRotDir>);
    cl->EndCmds();
}

// Writes the base class's commands, then the twelve listed curves, then the colour curve, then the
// plain values. A base failure stops it early with false.
bool nParticleShapeNode2::SaveCmds(nPersistServer* ps)
{
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    for (const SavedCurve& saved : SavedCurves)
    {
        cmd = ps->GetCmd(this, saved.fourcc);
        PutCurve(cmd, this->GetCurve(saved.slot));
        ps->PutCmd(cmd);
    }
    // The colour curve is saved as twelve key floats followed by two positions, the layout
    // n_setparticlergb reads back.
    cmd = ps->GetCmd(this, N_FOURCC('S', 'C', 'V', 'C'));
    for (const vector3& k : this->rgbCurve.keyFrameValues)
    {
        PutVector3(cmd, k);
    }
    // keyPos1 and keyPos2 are written as the two positions the setter reads as pos0 and pos1 and
    // passes to the curve's constructor.
    cmd->In()->SetF(this->rgbCurve.keyPos1);
    cmd->In()->SetF(this->rgbCurve.keyPos2);
    ps->PutCmd(cmd);

    // one list in save order, each value of its command's kind
    enum Kind
    {
        F,
        B,
        I
    };
    // Each entry fills only the field matching its kind; the other two are zero or false and are
    // never read.
    struct Saved
    {
        nFourCC fourcc;
        Kind kind;
        float f;
        bool b;
        int i;
    };
    // The list is in save order, which is not registration order. The tile-texture and
    // stretch-detail entries are ints; loop, oldest-first, stretch-to-start, random direction and
    // view-angle fade are bools.
    const Saved saved[] = {
        {N_FOURCC('S', 'E', 'M', 'D'), F, this->emissionDuration, false, 0},
        {N_FOURCC('S', 'L', 'O', 'P'), B, 0.0f, this->loop, 0},
        {N_FOURCC('S', 'A', 'C', 'D'), F, this->activityDistance, false, 0},
        {N_FOURCC('S', 'R', 'O', 'F'), B, 0.0f, this->renderOldestFirst, 0},
        {N_FOURCC('S', 'R', 'M', 'N'), F, this->startRotationMin, false, 0},
        {N_FOURCC('S', 'R', 'M', 'X'), F, this->startRotationMax, false, 0},
        {N_FOURCC('S', 'G', 'R', 'V'), F, this->gravity, false, 0},
        {N_FOURCC('S', 'P', 'S', 'T'), F, this->particleStretch, false, 0},
        {N_FOURCC('S', 'T', 'T', 'X'), I, 0.0f, false, this->tileTexture},
        {N_FOURCC('S', 'S', 'T', 'S'), B, 0.0f, this->stretchToStart, 0},
        {N_FOURCC('S', 'C', 'V', 'R'), F, this->particleVelocityRandomize, false, 0},
        {N_FOURCC('S', 'C', 'V', 'S'), F, this->particleRotationRandomize, false, 0},
        {N_FOURCC('S', 'C', 'V', 'T'), F, this->particleSizeRandomize, false, 0},
        {N_FOURCC('S', 'P', 'C', 'T'), F, this->precalcTime, false, 0},
        {N_FOURCC('S', 'C', 'V', 'U'), B, 0.0f, this->randomRotDir, 0},
        {N_FOURCC('S', 'S', 'D', 'T'), I, 0.0f, false, this->stretchDetail},
        {N_FOURCC('S', 'V', 'A', 'F'), B, 0.0f, this->viewAngleFade, 0},
        {N_FOURCC('S', 'T', 'D', 'L'), F, this->startDelay, false, 0},
    };
    for (const Saved& s : saved)
    {
        cmd = ps->GetCmd(this, s.fourcc);
        // The argument type pushed must match the type letter in the command's registered
        // signature.
        switch (s.kind)
        {
        case F:
            cmd->In()->SetF(s.f);
            break;
        case B:
            cmd->In()->SetB(s.b);
            break;
        case I:
            cmd->In()->SetI(s.i);
            break;
        }
        ps->PutCmd(cmd);
    }
    return true;
}
