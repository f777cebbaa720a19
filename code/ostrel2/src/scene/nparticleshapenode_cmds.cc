//------------------------------------------------------------------------------
//  Script commands of nParticleShapeNode and its persisted form. Scripts
//  give the start rotation and the rotation velocity's key values in
//  degrees; the node keeps radians.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "mathlib/nmath.h"
#include "scene/nparticleshapenode.h"

namespace
{
using namespace nCmdArgs;

// Every caller is a command registered on nParticleShapeNode, so the cast is unchecked.
nParticleShapeNode* Self(nObject* obj)
{
    return static_cast<nParticleShapeNode*>(obj);
}

// The same nine-value layout as in the second particle node's commands: the key values, positions,
// frequency, amplitude, then the modulation int.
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

/// the nine values in command order into the command's out or in args
template <class PUT> void PutCurve(const nEnvelopeCurve& c, PUT put)
{
    // Written in the exact order InCurve reads. A getter's output or a saved command can therefore
    // be fed straight back into the matching setter.
    for (float v : c.keyFrameValues)
    {
        put.F(v);
    }
    put.F(c.keyPos0);
    put.F(c.keyPos1);
    put.F(c.frequency);
    put.F(c.amplitude);
    put.I(c.modulationFunc);
}

// Fills a command's results; the getters use it.
struct OutArgs
{
    nCmd* cmd;
    void F(float v) { cmd->Out()->SetF(v); }
    void I(int v) { cmd->Out()->SetI(v); }
};

// Fills a command's arguments; SaveCmds uses it, so the saved command replays as a setter call.
struct InArgs
{
    nCmd* cmd;
    void F(float v) { cmd->In()->SetF(v); }
    void I(int v) { cmd->In()->SetI(v); }
};

/// key values from degrees (script) to radians (node), and back
nEnvelopeCurve KeysToRadians(nEnvelopeCurve c)
{
    // Only key values are converted; positions, frequency, amplitude and modulation pass through
    // unchanged. For example, a key of 180 becomes pi and a key of 90 about 1.5708.
    for (float& v : c.keyFrameValues)
    {
        v = n_deg2rad(v);
    }
    return c;
}

nEnvelopeCurve KeysToDegrees(nEnvelopeCurve c)
{
    // The inverse of KeysToRadians. A round trip returns the original degrees, up to float
    // rounding.
    for (float& v : c.keyFrameValues)
    {
        v = n_rad2deg(v);
    }
    return c;
}

// Fourteen floats: four RGB keys of three values each, then two key positions.
vector3EnvelopeCurve InRGBCurve(nCmd* cmd)
{
    vector3 keys[4];
    for (vector3& k : keys)
    {
        k = InVector3(cmd);
    }
    const float pos0 = cmd->In()->GetF();
    const float pos1 = cmd->In()->GetF();
    return vector3EnvelopeCurve(keys[0], keys[1], keys[2], keys[3], pos0, pos1);
}

template <class PUT> void PutRGBCurve(const vector3EnvelopeCurve& c, PUT put)
{
    // Each key is written as x, y, z, matching what InRGBCurve reads back per key.
    for (const vector3& k : c.keyFrameValues)
    {
        put.F(k.x);
        put.F(k.y);
        put.F(k.z);
    }
    // keyPos1 and keyPos2 are written as the two positions InRGBCurve reads as pos0 and pos1.
    put.F(c.keyPos1);
    put.F(c.keyPos2);
}

//--- plain parameters ---------------------------------------------------------
void n_setemissionduration(nObject* self, nCmd* cmd)
{
    // The node stores the duration as double while scripts carry float. The getter and SaveCmds
    // narrow it back to float.
    Self(self)->SetEmissionDuration(double(cmd->In()->GetF()));
}

void n_getemissionduration(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(float(Self(self)->GetEmissionDuration()));
}

void n_setloop(nObject* self, nCmd* cmd)
{
    Self(self)->SetLoop(cmd->In()->GetB());
}

void n_getloop(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetLoop());
}

void n_setactivitydistance(nObject* self, nCmd* cmd)
{
    Self(self)->SetActivityDistance(cmd->In()->GetF());
}

void n_getactivitydistance(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetActivityDistance());
}

void n_setspreadangle(nObject* self, nCmd* cmd)
{
    // Spread angle is passed as given, unlike start rotation, which is converted.
    Self(self)->SetSpreadAngle(cmd->In()->GetF());
}

void n_getspreadangle(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetSpreadAngle());
}

void n_setbirthdelay(nObject* self, nCmd* cmd)
{
    Self(self)->SetBirthDelay(cmd->In()->GetF());
}

void n_getbirthdelay(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetBirthDelay());
}

void n_setstartrotation(nObject* self, nCmd* cmd)
{
    // Degrees from the script become radians in the node. The getter and SaveCmds convert back, so
    // scripts only ever see degrees.
    Self(self)->SetStartRotation(n_deg2rad(cmd->In()->GetF()));
}

void n_getstartrotation(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(n_rad2deg(Self(self)->GetStartRotation()));
}

void n_setrenderoldestfirst(nObject* self, nCmd* cmd)
{
    Self(self)->SetRenderOldestFirst(cmd->In()->GetB());
}

void n_getrenderoldestfirst(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetRenderOldestFirst());
}

//--- curves -------------------------------------------------------------------
template <nParticleEmitter::CurveType TYPE> void n_setcurve(nObject* self, nCmd* cmd)
{
    Self(self)->SetCurve(TYPE, InCurve(cmd));
}

template <nParticleEmitter::CurveType TYPE> void n_getcurve(nObject* self, nCmd* cmd)
{
    PutCurve(Self(self)->GetCurve(TYPE), OutArgs{cmd});
}

void n_setparticlerotationvelocity(nObject* self, nCmd* cmd)
{
    // Only this curve's keys are treated as degrees. The other curves go through n_setcurve
    // unchanged.
    Self(self)->SetCurve(nParticleEmitter::ParticleRotationVelocity, KeysToRadians(InCurve(cmd)));
}

void n_getparticlerotationvelocity(nObject* self, nCmd* cmd)
{
    // The keys are converted back to degrees so the output can be passed straight to the setter.
    PutCurve(KeysToDegrees(Self(self)->GetCurve(nParticleEmitter::ParticleRotationVelocity)), OutArgs{cmd});
}

void n_setparticlergb(nObject* self, nCmd* cmd)
{
    // The colour curve is set whole; there is no per-component command.
    Self(self)->SetRGBCurve(InRGBCurve(cmd));
}

void n_getparticlergb(nObject* self, nCmd* cmd)
{
    PutRGBCurve(Self(self)->GetRGBCurve(), OutArgs{cmd});
}

/// a curve command of the persisted form
struct SavedCurve
{
    nFourCC fourcc;
    nParticleEmitter::CurveType type;
};

/// in the order they are saved; SPCL (the colour) goes between SPWG and SPAL
const SavedCurve SavedCurvesBeforeColor[] = {
    {N_FOURCC('S', 'E', 'F', 'Q'), nParticleEmitter::EmissionFrequency},
    {N_FOURCC('S', 'P', 'L', 'T'), nParticleEmitter::ParticleLifeTime},
    {N_FOURCC('S', 'P', 'S', 'V'), nParticleEmitter::ParticleStartVelocity},
    {N_FOURCC('S', 'P', 'R', 'V'), nParticleEmitter::ParticleRotationVelocity},
    {N_FOURCC('S', 'P', 'S', 'L'), nParticleEmitter::ParticleScale},
    {N_FOURCC('S', 'P', 'W', 'G'), nParticleEmitter::ParticleWeight},
};

// These curves are saved after the colour command SPCL. Together with SavedCurvesBeforeColor this
// gives the full save order of curves.
const SavedCurve SavedCurvesAfterColor[] = {
    {N_FOURCC('S', 'P', 'A', 'L'), nParticleEmitter::ParticleAlpha},
    {N_FOURCC('S', 'P', 'S', '1'), nParticleEmitter::ParticleSideVelocity1},
    {N_FOURCC('S', 'P', 'S', '2'), nParticleEmitter::ParticleSideVelocity2},
    {N_FOURCC('S', 'P', 'A', 'R'), nParticleEmitter::ParticleAirResistance},
    {N_FOURCC('S', 'P', 'V', 'F'), nParticleEmitter::ParticleVelocityFactor},
};
}

// Each setter has a getter whose fourcc swaps the leading S for G. The getter returns values in
// the same layout the setter takes.
void n_initcmds_nParticleShapeNode(nClass* cl)
{
    using E = nParticleEmitter;
    cl->BeginCmds();
    cl->AddCmd("v_setemissionduration_f", N_FOURCC('S', 'E', 'M', 'D'), n_setemissionduration);
    cl->AddCmd("f_getemissionduration_v", N_FOURCC('G', 'E', 'M', 'D'), n_getemissionduration);
    cl->AddCmd("v_setloop_b", N_FOURCC('S', 'L', 'O', 'P'), n_setloop);
    cl->AddCmd("b_getloop_v", N_FOURCC('G', 'L', 'O', 'P'), n_getloop);
    cl->AddCmd("v_setactivitydistance_f", N_FOURCC('S', 'A', 'C', 'D'), n_setactivitydistance);
    cl->AddCmd("f_getactivitydistance_v", N_FOURCC('G', 'A', 'C', 'D'), n_getactivitydistance);
    cl->AddCmd("v_setspreadangle_f", N_FOURCC('S', 'S', 'P', 'A'), n_setspreadangle);
    cl->AddCmd("f_getspreadangle_v", N_FOURCC('G', 'S', 'P', 'A'), n_getspreadangle);
    cl->AddCmd("v_setbirthdelay_f", N_FOURCC('S', 'B', 'R', 'D'), n_setbirthdelay);
    cl->AddCmd("f_getbirthdelay_v", N_FOURCC('G', 'B', 'R', 'D'), n_getbirthdelay);
    cl->AddCmd("v_setstartrotation_f", N_FOURCC('S', 'S', 'T', 'R'), n_setstartrotation);
    cl->AddCmd("f_getstartrotation_v", N_FOURCC('G', 'S', 'T', 'R'), n_getstartrotation);
    cl->AddCmd("v_setrenderoldestfirst_b", N_FOURCC('S', 'R', 'O', 'F'), n_setrenderoldestfirst);
    cl->AddCmd("b_getrenderoldestfirst_v", N_FOURCC('G', 'R', 'O', 'F'), n_getrenderoldestfirst);
    cl->AddCmd("v_setemissionfrequency_ffffffffi", N_FOURCC('S', 'E', 'F', 'Q'), n_setcurve<E::EmissionFrequency>);
    cl->AddCmd("ffffffffi_getemissionfrequency_v", N_FOURCC('G', 'E', 'F', 'Q'), n_getcurve<E::EmissionFrequency>);
    cl->AddCmd("v_setparticlelifetime_ffffffffi", N_FOURCC('S', 'P', 'L', 'T'), n_setcurve<E::ParticleLifeTime>);
    cl->AddCmd("ffffffffi_getparticlelifetime_v", N_FOURCC('G', 'P', 'L', 'T'), n_getcurve<E::ParticleLifeTime>);
    cl->AddCmd("v_setparticlestartvelocity_ffffffffi", N_FOURCC('S', 'P', 'S', 'V'),
               n_setcurve<E::ParticleStartVelocity>);
    cl->AddCmd("ffffffffi_getparticlestartvelocity_v", N_FOURCC('G', 'P', 'S', 'V'),
               n_getcurve<E::ParticleStartVelocity>);
    cl->AddCmd("v_setparticlerotationvelocity_ffffffffi", N_FOURCC('S', 'P', 'R', 'V'),
               n_setparticlerotationvelocity);
    cl->AddCmd("ffffffffi_getparticlerotationvelocity_v", N_FOURCC('G', 'P', 'R', 'V'),
               n_getparticlerotationvelocity);
    cl->AddCmd("v_setparticlescale_ffffffffi", N_FOURCC('S', 'P', 'S', 'L'), n_setcurve<E::ParticleScale>);
    cl->AddCmd("ffffffffi_getparticlescale_v", N_FOURCC('G', 'P', 'S', 'L'), n_getcurve<E::ParticleScale>);
    cl->AddCmd("v_setparticleweight_ffffffffi", N_FOURCC('S', 'P', 'W', 'G'), n_setcurve<E::ParticleWeight>);
    cl->AddCmd("ffffffffi_getparticleweight_v", N_FOURCC('G', 'P', 'W', 'G'), n_getcurve<E::ParticleWeight>);
    cl->AddCmd("v_setparticlergb_ffffffffffffff", N_FOURCC('S', 'P', 'C', 'L'), n_setparticlergb);
    cl->AddCmd("ffffffffffffff_getparticlergb_v", N_FOURCC('G', 'P', 'C', 'L'), n_getparticlergb);
    cl->AddCmd("v_setparticlealpha_ffffffffi", N_FOURCC('S', 'P', 'A', 'L'), n_setcurve<E::ParticleAlpha>);
    cl->AddCmd("ffffffffi_getparticlealpha_v", N_FOURCC('G', 'P', 'A', 'L'), n_getcurve<E::ParticleAlpha>);
    cl->AddCmd("v_setparticlesidevelocity1_ffffffffi", N_FOURCC('S', 'P', 'S', '1'),
               n_setcurve<E::ParticleSideVelocity1>);
    cl->AddCmd("ffffffffi_getparticlesidevelocity1_v", N_FOURCC('G', 'P', 'S', '1'),
               n_getcurve<E::ParticleSideVelocity1>);
    cl->AddCmd("v_setparticlesidevelocity2_ffffffffi", N_FOURCC('S', 'P', 'S', '2'),
               n_setcurve<E::ParticleSideVelocity2>);
    cl->AddCmd("ffffffffi_getparticlesidevelocity2_v", N_FOURCC('G', 'P', 'S', '2'),
               n_getcurve<E::ParticleSideVelocity2>);
    cl->AddCmd("v_setparticleairresistance_ffffffffi", N_FOURCC('S', 'P', 'A', 'R'),
               n_setcurve<E::ParticleAirResistance>);
    cl->AddCmd("ffffffffi_getparticleairresistance_v", N_FOURCC('G', 'P', 'A', 'R'),
               n_getcurve<E::ParticleAirResistance>);
    cl->AddCmd("v_setparticlevelocityfactor_ffffffffi", N_FOURCC('S', 'P', 'V', 'F'),
               n_setcurve<E::ParticleVelocityFactor>);
    cl->AddCmd("ffffffffi_getparticlevelocityfactor_v", N_FOURCC('G', 'P', 'V', 'F'),
               n_getcurve<E::ParticleVelocityFactor>);
    cl->EndCmds();
}

// Saves the base class's commands, then the curves around the colour command, then the plain
// parameters. All of it is in script units: degrees for rotation values.
bool nParticleShapeNode::SaveCmds(nPersistServer* ps)
{
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    for (const SavedCurve& saved : SavedCurvesBeforeColor)
    {
        cmd = ps->GetCmd(this, saved.fourcc);
        const nEnvelopeCurve& c = this->GetCurve(saved.type);
        // Only the rotation-velocity keys are turned back into degrees, because SPRV's setter
        // converts them to radians on load. Saving radians would shrink them on every
        // save-and-load cycle. The other curves are stored raw.
        PutCurve((nParticleEmitter::ParticleRotationVelocity == saved.type) ? KeysToDegrees(c) : c, InArgs{cmd});
        ps->PutCmd(cmd);
    }
    cmd = ps->GetCmd(this, N_FOURCC('S', 'P', 'C', 'L'));
    PutRGBCurve(this->GetRGBCurve(), InArgs{cmd});
    ps->PutCmd(cmd);
    for (const SavedCurve& saved : SavedCurvesAfterColor)
    {
        cmd = ps->GetCmd(this, saved.fourcc);
        // No curve after the colour command is converted.
        PutCurve(this->GetCurve(saved.type), InArgs{cmd});
        ps->PutCmd(cmd);
    }

    cmd = ps->GetCmd(this, N_FOURCC('S', 'E', 'M', 'D'));
    // The double duration is narrowed to the float the command carries.
    cmd->In()->SetF(float(this->GetEmissionDuration()));
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'L', 'O', 'P'));
    cmd->In()->SetB(this->GetLoop());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'C', 'D'));
    cmd->In()->SetF(this->GetActivityDistance());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'P', 'A'));
    cmd->In()->SetF(this->GetSpreadAngle());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'B', 'R', 'D'));
    cmd->In()->SetF(this->GetBirthDelay());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'T', 'R'));
    // Saved in degrees to match n_setstartrotation, which converts to radians on load.
    cmd->In()->SetF(n_rad2deg(this->GetStartRotation()));
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'R', 'O', 'F'));
    cmd->In()->SetB(this->GetRenderOldestFirst());
    ps->PutCmd(cmd);
    return true;
}
