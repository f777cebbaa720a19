//------------------------------------------------------------------------------
//  Script commands of nSkinAnimator and its persisted form: the animation,
//  the skeleton, the clips and their event tracks, in that order (clips
//  need the skeleton's joint count, events their clips).
//------------------------------------------------------------------------------
#include "anim2/nanimation.h"
#include "character/ncharacter2.h"
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nskinanimator.h"

namespace
{
using namespace nCmdArgs;

// Casts without a check, since these handlers are registered only for the class given to
// n_initcmds_nSkinAnimator.
nSkinAnimator* Self(nObject* obj)
{
    return static_cast<nSkinAnimator*>(obj);
}

void n_setanim(nObject* self, nCmd* cmd)
{
    Self(self)->SetAnim(InString(cmd));
}

void n_getanim(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetAnim().Get());
}

void n_beginjoints(nObject* self, nCmd* cmd)
{
    Self(self)->BeginJoints(cmd->In()->GetI());
}

void n_setjoint(nObject* self, nCmd* cmd)
{
    // Arguments are read in signature order: index, parent, three translation floats, four
    // quaternion floats, three scale floats, then the name.
    const int index = cmd->In()->GetI();
    const int parentIndex = cmd->In()->GetI();
    const vector3 t = InVector3(cmd);
    const quaternion r = InQuaternion(cmd);
    const vector3 s = InVector3(cmd);
    const char* name = InString(cmd);
    Self(self)->SetJoint(index, parentIndex, t, r, s, name);
}

void n_endjoints(nObject* self, nCmd* /*cmd*/)
{
    Self(self)->EndJoints();
}

void n_getnumjoints(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumJoints());
}

void n_getjoint(nObject* self, nCmd* cmd)
{
    // Defaults of parent -1 and unit scale are returned as they are when GetJoint refuses the
    // index.
    int parentIndex = -1;
    vector3 t;
    quaternion r;
    vector3 s(1.0f, 1.0f, 1.0f);
    nString name;
    Self(self)->GetJoint(cmd->In()->GetI(), parentIndex, t, r, s, name);
    cmd->Out()->SetI(parentIndex);
    OutVector3(cmd, t);
    OutQuaternion(cmd, r);
    OutVector3(cmd, s);
    cmd->Out()->SetS(name.Get());
}

void n_beginclips(nObject* self, nCmd* cmd)
{
    Self(self)->BeginClips(cmd->In()->GetI());
}

void n_setclip(nObject* self, nCmd* cmd)
{
    const int clipIndex = cmd->In()->GetI();
    const int groupIndex = cmd->In()->GetI();
    Self(self)->SetClip(clipIndex, groupIndex, InString(cmd));
}

void n_endclips(nObject* self, nCmd* /*cmd*/)
{
    Self(self)->EndClips();
}

void n_getnumclips(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumClips());
}

void n_getclipat(nObject* self, nCmd* cmd)
{
    nSkinAnimator* animator = Self(self);
    const int index = cmd->In()->GetI();
    // A bad index yields an empty name instead of calling GetClipAt out of range.
    if (index < 0 || index >= animator->GetNumClips())
    {
        n_log_print("nSkinAnimator: '%s' getclipat: no clip %d, it has %d\n", animator->GetFullName().Get(), index,
                    animator->GetNumClips());
        cmd->Out()->SetS("");
        return;
    }
    cmd->Out()->SetS(animator->GetClipAt(index).GetName().Get());
}

void n_beginanimeventtracks(nObject* self, nCmd* cmd)
{
    const int clipIndex = cmd->In()->GetI();
    // The clip index is read into a variable first because C++ leaves the order of argument
    // evaluation open; two reads inside one call could swap the values.
    Self(self)->BeginAnimEventTracks(clipIndex, cmd->In()->GetI());
}

void n_beginanimeventtrack(nObject* self, nCmd* cmd)
{
    const int clipIndex = cmd->In()->GetI();
    const int trackIndex = cmd->In()->GetI();
    const char* name = InString(cmd);
    // Name and indices are read first, so the event count, read inside the call, stays the last
    // argument as the signature requires.
    Self(self)->BeginAnimEventTrack(clipIndex, trackIndex, name, cmd->In()->GetI());
}

void n_setanimeevent(nObject* self, nCmd* cmd)
{
    const int clipIndex = cmd->In()->GetI();
    const int trackIndex = cmd->In()->GetI();
    const int eventIndex = cmd->In()->GetI();
    const float time = cmd->In()->GetF();
    const vector3 t = InVector3(cmd);
    const quaternion r = InQuaternion(cmd);
    const vector3 s = InVector3(cmd);
    Self(self)->SetAnimEvent(clipIndex, trackIndex, eventIndex, time, t, r, s);
}

void n_endanimeventtrack(nObject* self, nCmd* cmd)
{
    const int clipIndex = cmd->In()->GetI();
    // Clip index read first for the same reason as in n_beginanimeventtracks.
    Self(self)->EndAnimEventTrack(clipIndex, cmd->In()->GetI());
}

void n_endanimeventtracks(nObject* self, nCmd* cmd)
{
    Self(self)->EndAnimEventTracks(cmd->In()->GetI());
}

void n_setanimenabled(nObject* self, nCmd* cmd)
{
    Self(self)->SetAnimEnabled(cmd->In()->GetB());
}

void n_isanimenabled(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsAnimEnabled());
}
}

void n_initcmds_nSkinAnimator(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setanim_s", N_FOURCC('S', 'A', 'N', 'M'), n_setanim);
    cl->AddCmd("s_getanim_v", N_FOURCC('G', 'A', 'N', 'M'), n_getanim);
    cl->AddCmd("v_beginjoints_i", N_FOURCC('B', 'J', 'N', 'T'), n_beginjoints);
    // Twelve arguments: two ints, ten floats (translation 3, rotation 4, scale 3) and the name,
    // matching the reads in n_setjoint.
    cl->AddCmd("v_setjoint_iiffffffffffs", N_FOURCC('S', 'J', 'N', 'T'), n_setjoint);
    cl->AddCmd("v_endjoints_v", N_FOURCC('E', 'J', 'N', 'T'), n_endjoints);
    cl->AddCmd("i_getnumjoints_v", N_FOURCC('G', 'N', 'J', 'T'), n_getnumjoints);
    cl->AddCmd("iffffffffffs_getjoint_i", N_FOURCC('G', 'J', 'N', 'T'), n_getjoint);
    cl->AddCmd("v_beginclips_i", N_FOURCC('B', 'G', 'C', 'L'), n_beginclips);
    cl->AddCmd("v_setclip_iis", N_FOURCC('S', 'T', 'C', 'L'), n_setclip);
    cl->AddCmd("v_endclips_v", N_FOURCC('E', 'D', 'C', 'L'), n_endclips);
    cl->AddCmd("i_getnumclips_v", N_FOURCC('G', 'N', 'C', 'L'), n_getnumclips);
    cl->AddCmd("s_getclipat_i", N_FOURCC('G', 'C', 'L', 'A'), n_getclipat);
    cl->AddCmd("v_beginanimeventtracks_ii", N_FOURCC('B', 'A', 'T', 'S'), n_beginanimeventtracks);
    cl->AddCmd("v_beginanimeventtrack_iisi", N_FOURCC('B', 'A', 'T', 'K'), n_beginanimeventtrack);
    // Three indices, then eleven floats: the time followed by translation, rotation and scale.
    cl->AddCmd("v_setanimeevent_iiifffffffffff", N_FOURCC('S', 'A', 'E', 'T'), n_setanimeevent);
    cl->AddCmd("v_endanimeventtrack_ii", N_FOURCC('E', 'A', 'T', 'K'), n_endanimeventtrack);
    cl->AddCmd("v_endanimeventtracks_i", N_FOURCC('E', 'A', 'T', 'S'), n_endanimeventtracks);
    cl->AddCmd("v_setanimenabled_b", N_FOURCC('S', 'A', 'N', 'E'), n_setanimenabled);
    cl->AddCmd("b_isanimenabled_v", N_FOURCC('I', 'A', 'E', 'N'), n_isanimenabled);
    cl->EndCmds();
}

bool nSkinAnimator::SaveCmds(nPersistServer* ps)
{
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    // The animation name is written first and always, even when empty.
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'N', 'M'));
    cmd->In()->SetS(this->animName.Get());
    ps->PutCmd(cmd);

    // the skeleton; one not defined yet is left out, since loading refuses
    // a skeleton of no joints
    const nCharSkeleton& skeleton = this->character->GetSkeleton();
    const int numJoints = skeleton.GetNumJoints();
    if (numJoints > 0)
    {
        cmd = ps->GetCmd(this, N_FOURCC('B', 'J', 'N', 'T'));
        cmd->In()->SetI(numJoints);
        ps->PutCmd(cmd);
    }
    // With no joints this loop does nothing, so the whole skeleton block is left out.
    for (int i = 0; i < numJoints; i++)
    {
        const nCharJoint& joint = skeleton.GetJointAt(i);
        cmd = ps->GetCmd(this, N_FOURCC('S', 'J', 'N', 'T'));
        cmd->In()->SetI(i);
        cmd->In()->SetI(joint.GetParentIndex());
        PutVector3(cmd, joint.GetPoseTranslation());
        PutQuaternion(cmd, joint.GetPoseRotation());
        PutVector3(cmd, joint.GetPoseScale());
        cmd->In()->SetS(joint.GetName().Get());
        ps->PutCmd(cmd);
    }
    if (numJoints > 0)
    {
        // EndJoints is written only when BeginJoints was, keeping the pair balanced.
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('E', 'J', 'N', 'T')));
    }

    // the clips
    const int numClips = this->clips.Size();
    // Clips are written after the skeleton because SetClip refuses clips while the skeleton has no
    // joints.
    if (numClips > 0)
    {
        cmd = ps->GetCmd(this, N_FOURCC('B', 'G', 'C', 'L'));
        cmd->In()->SetI(numClips);
        ps->PutCmd(cmd);
        for (int i = 0; i < numClips; i++)
        {
            cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'C', 'L'));
            cmd->In()->SetI(i);
            cmd->In()->SetI(this->clips[i].GetGroupIndex());
            cmd->In()->SetS(this->clips[i].GetName().Get());
            ps->PutCmd(cmd);
        }
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('E', 'D', 'C', 'L')));
    }

    // their event tracks
    for (int clipIndex = 0; clipIndex < numClips; clipIndex++)
    {
        const nAnimClip& clip = this->clips[clipIndex];
        const int numTracks = clip.GetNumAnimEventTracks();
        // Clips without tracks write nothing, so loading leaves their track count at zero.
        if (0 == numTracks)
        {
            continue;
        }
        cmd = ps->GetCmd(this, N_FOURCC('B', 'A', 'T', 'S'));
        cmd->In()->SetI(clipIndex);
        cmd->In()->SetI(numTracks);
        ps->PutCmd(cmd);
        for (int trackIndex = 0; trackIndex < numTracks; trackIndex++)
        {
            const nAnimEventTrack& track = clip.GetAnimEventTrackAt(trackIndex);
            cmd = ps->GetCmd(this, N_FOURCC('B', 'A', 'T', 'K'));
            cmd->In()->SetI(clipIndex);
            cmd->In()->SetI(trackIndex);
            cmd->In()->SetS(track.GetName().Get());
            // The event count goes before the events because BeginAnimEventTrack sizes the track
            // that SetAnimEvent then fills.
            cmd->In()->SetI(track.GetNumEvents());
            ps->PutCmd(cmd);
            for (int eventIndex = 0; eventIndex < track.GetNumEvents(); eventIndex++)
            {
                const nAnimEvent& event = track.GetEvent(eventIndex);
                cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'E', 'T'));
                cmd->In()->SetI(clipIndex);
                cmd->In()->SetI(trackIndex);
                cmd->In()->SetI(eventIndex);
                // Fields are written in the order n_setanimeevent reads them: time, translation,
                // rotation, scale.
                cmd->In()->SetF(event.GetTime());
                PutVector3(cmd, event.GetTranslation());
                PutQuaternion(cmd, event.GetQuatRotation());
                PutVector3(cmd, event.GetScale());
                ps->PutCmd(cmd);
            }
            cmd = ps->GetCmd(this, N_FOURCC('E', 'A', 'T', 'K'));
            cmd->In()->SetI(clipIndex);
            cmd->In()->SetI(trackIndex);
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, N_FOURCC('E', 'A', 'T', 'S'));
        cmd->In()->SetI(clipIndex);
        ps->PutCmd(cmd);
    }
    return true;
}
