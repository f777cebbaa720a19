//------------------------------------------------------------------------------
//  Script commands of nSceneNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nscenenode.h"

#include <cmath>

namespace
{
using namespace nCmdArgs;

// Script commands for scene nodes. Each one forwards its arguments to the node and converts bad
// input into a log message plus a default value, where the node methods would assert or stop the
// program. n_initcmds_nSceneNode registers each handler with a prototype string and a
// four-character id. SaveCmds writes the node's non-default state back as those same commands, so
// loading a saved object replays them in the same order.
nSceneNode* Self(nObject* obj)
{
    return static_cast<nSceneNode*>(obj);
}

void n_addanimator(nObject* self, nCmd* cmd)
{
    Self(self)->AddAnimator(cmd->In()->GetS());
}

void n_removeanimator(nObject* self, nCmd* cmd)
{
    Self(self)->RemoveAnimator(cmd->In()->GetS());
}

void n_getnumanimators(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumAnimators());
}

void n_getanimatorat(nObject* self, nCmd* cmd)
{
    // GetAnimatorAt does not check bounds, so the range is checked here first; an out-of-range
    // index yields an empty string.
    const int index = cmd->In()->GetI();
    const int num = Self(self)->GetNumAnimators();
    if ((index < 0) || (index >= num))
    {
        n_log_print("*** getanimatorat: no animator %d on '%s', it has %d\n", index,
                    Self(self)->GetFullName().Get(), num);
        cmd->Out()->SetS("");
        return;
    }
    cmd->Out()->SetS(Self(self)->GetAnimatorAt(index));
}

void n_loadresources(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->LoadResources());
}

void n_setlocalbox(nObject* self, nCmd* cmd)
{
    // Arguments are read in order: the centre first, then the half extents.
    const vector3 center = InVector3(cmd);
    const vector3 extents = InVector3(cmd);
    Self(self)->SetLocalBox(bbox3(center, extents));
}

void n_getlocalbox(nObject* self, nCmd* cmd)
{
    const bbox3& box = Self(self)->GetLocalBox();
    const vector3 center = box.Center();
    // Extents are half the size. A box from (-1,0,-2) to (3,4,2) gives centre (1,2,0) and extents
    // (2,2,2).
    const vector3 extents = (box.maxCorner - box.minCorner) * 0.5f;
    OutVector3(cmd, center);
    OutVector3(cmd, extents);
}

void n_setrenderpri(nObject* self, nCmd* cmd)
{
    const int pri = cmd->In()->GetI();
    // The range is checked here because SetRenderPri would assert on it; an out-of-range value
    // leaves the priority unchanged.
    if ((pri < -127) || (pri > 127))
    {
        n_log_print("*** setrenderpri: %d on '%s' is outside -127..127, priority unchanged\n", pri,
                    Self(self)->GetFullName().Get());
        return;
    }
    Self(self)->SetRenderPri(pri);
}

void n_getrenderpri(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetRenderPri());
}

void n_addhints(nObject* self, nCmd* cmd)
{
    // The integer is cut to 16 bits, so 0x10001 adds only hint bit 1.
    Self(self)->AddHints(ushort(cmd->In()->GetI()));
}

void n_clearhints(nObject* self, nCmd* cmd)
{
    Self(self)->ClearHints(ushort(cmd->In()->GetI()));
}

void n_gethints(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetHints());
}

void n_hashints(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->HasHints(ushort(cmd->In()->GetI())));
}

void n_setintattr(nObject* self, nCmd* cmd)
{
    // The name must be read before the value, because arguments come off the input list in order.
    const char* name = cmd->In()->GetS();
    Self(self)->SetIntAttr(name, cmd->In()->GetI());
}

/// a script asking for an attribute the node lacks gets a message and a
/// zero value instead of ending the program
bool HasAttr(nObject* self, const char* cmdName, const char* name, nVariant::Type type)
{
    // The check repeats the getter's own lookup so that the getter, which is fatal on a miss or a
    // type mismatch, is only reached when it will succeed.
    const int index = Self(self)->FindAttrIndex(name);
    if ((-1 == index) || (Self(self)->GetAttrAt(index).GetValue().GetType() != type))
    {
        n_log_print("*** %s: '%s' has no such attribute '%s'\n", cmdName, Self(self)->GetFullName().Get(), name);
        return false;
    }
    return true;
}

void n_getintattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing attribute, or one of another type, returns 0.
    cmd->Out()->SetI(HasAttr(self, "getintattr", name, nVariant::Int) ? Self(self)->GetIntAttr(name) : 0);
}

void n_setfloatattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    Self(self)->SetFloatAttr(name, cmd->In()->GetF());
}

void n_getfloatattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetF(HasAttr(self, "getfloatattr", name, nVariant::Float) ? Self(self)->GetFloatAttr(name) : 0.0f);
}

void n_setboolattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    Self(self)->SetBoolAttr(name, cmd->In()->GetB());
}

void n_getboolattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // The && skips GetBoolAttr when the check fails, so the result is false instead of a fatal
    // error.
    cmd->Out()->SetB(HasAttr(self, "getboolattr", name, nVariant::Bool) && Self(self)->GetBoolAttr(name));
}

void n_setstringattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    Self(self)->SetStringAttr(name, cmd->In()->GetS());
}

void n_getstringattr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const bool has = HasAttr(self, "getstringattr", name, nVariant::String);
    // A missing string attribute returns an empty string.
    cmd->Out()->SetS(has ? Self(self)->GetStringAttr(name).Get() : "");
}

void n_setvector3attr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const vector3 v = InVector3(cmd);
    Self(self)->SetVector3Attr(name, v);
}

void n_getvector3attr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const vector3 v = HasAttr(self, "getvector3attr", name, nVariant::Vector3) ? Self(self)->GetVector3Attr(name)
                                                                              : vector3();
    OutVector3(cmd, v);
}

void n_setvector4attr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const vector4 v = InVector4(cmd);
    Self(self)->SetVector4Attr(name, v);
}

void n_getvector4attr(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    const vector4 v = HasAttr(self, "getvector4attr", name, nVariant::Vector4) ? Self(self)->GetVector4Attr(name)
                                                                              : vector4();
    OutVector4(cmd, v);
}

/// the box of a node without geometry of its own, which is not saved
bool IsNullBox(const bbox3& box)
{
    const float eps = 0.000001f;
    // The box counts as null only when all six corner values are within 1e-6 of zero. A box from
    // (0,0,0) to (0,0,0.5) is not null and is saved.
    return (fabsf(box.minCorner.x) <= eps) && (fabsf(box.minCorner.y) <= eps) && (fabsf(box.minCorner.z) <= eps) &&
           (fabsf(box.maxCorner.x) <= eps) && (fabsf(box.maxCorner.y) <= eps) && (fabsf(box.maxCorner.z) <= eps);
}
}

void n_initcmds_nSceneNode(nClass* cl)
{
    // In each prototype string, the part before the name gives the output types and the part after
    // gives the input types. The four-character ids are what SaveCmds uses to find the same
    // commands.
    cl->BeginCmds();
    cl->AddCmd("v_addanimator_s", N_FOURCC('A', 'D', 'D', 'A'), n_addanimator);
    cl->AddCmd("v_removeanimator_s", N_FOURCC('R', 'E', 'M', 'A'), n_removeanimator);
    cl->AddCmd("i_getnumanimators_v", N_FOURCC('G', 'N', 'M', 'A'), n_getnumanimators);
    cl->AddCmd("s_getanimatorat_i", N_FOURCC('G', 'A', 'A', 'T'), n_getanimatorat);
    cl->AddCmd("b_loadresources_v", N_FOURCC('L', 'O', 'R', 'E'), n_loadresources);
    cl->AddCmd("v_setlocalbox_ffffff", N_FOURCC('S', 'L', 'C', 'B'), n_setlocalbox);
    cl->AddCmd("ffffff_getlocalbox_v", N_FOURCC('G', 'L', 'C', 'B'), n_getlocalbox);
    cl->AddCmd("v_setrenderpri_i", N_FOURCC('S', 'R', 'P', 'R'), n_setrenderpri);
    cl->AddCmd("i_getrenderpri_v", N_FOURCC('G', 'R', 'P', 'R'), n_getrenderpri);
    cl->AddCmd("v_addhints_i", N_FOURCC('A', 'D', 'D', 'H'), n_addhints);
    cl->AddCmd("v_clearhints_i", N_FOURCC('C', 'L', 'R', 'H'), n_clearhints);
    cl->AddCmd("i_gethints_v", N_FOURCC('G', 'E', 'T', 'H'), n_gethints);
    cl->AddCmd("b_hashints_i", N_FOURCC('H', 'A', 'S', 'H'), n_hashints);
    cl->AddCmd("v_setintattr_si", N_FOURCC('S', 'I', 'N', 'A'), n_setintattr);
    cl->AddCmd("i_getintattr_s", N_FOURCC('G', 'I', 'N', 'A'), n_getintattr);
    cl->AddCmd("v_setfloatattr_sf", N_FOURCC('S', 'F', 'L', 'A'), n_setfloatattr);
    cl->AddCmd("f_getfloatattr_s", N_FOURCC('G', 'F', 'L', 'A'), n_getfloatattr);
    cl->AddCmd("v_setboolattr_sb", N_FOURCC('S', 'B', 'O', 'A'), n_setboolattr);
    cl->AddCmd("b_getboolattr_s", N_FOURCC('G', 'B', 'O', 'A'), n_getboolattr);
    cl->AddCmd("v_setstringattr_ss", N_FOURCC('S', 'S', 'T', 'A'), n_setstringattr);
    cl->AddCmd("s_getstringattr_s", N_FOURCC('G', 'S', 'T', 'A'), n_getstringattr);
    cl->AddCmd("v_setvector3attr_sfff", N_FOURCC('S', 'V', '3', 'A'), n_setvector3attr);
    cl->AddCmd("fff_getvector3attr_s", N_FOURCC('G', 'V', '3', 'A'), n_getvector3attr);
    cl->AddCmd("v_setvector4attr_sffff", N_FOURCC('S', 'V', '4', 'A'), n_setvector4attr);
    cl->AddCmd("ffff_getvector4attr_s", N_FOURCC('G', 'V', '4', 'A'), n_getvector4attr);
    cl->EndCmds();
}

bool nSceneNode::SaveCmds(nPersistServer* ps)
{
    // The base class writes its commands first; if that fails, nothing of this node is written.
    if (!nRoot::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    // A priority of 0 is not written, so loading leaves the node's default 0.
    if (0 != this->renderPri)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'R', 'P', 'R'));
        cmd->In()->SetI(this->renderPri);
        ps->PutCmd(cmd);
    }
    if (!IsNullBox(this->localBox))
    {
        const vector3 center = this->localBox.Center();
        const vector3 extents = (this->localBox.maxCorner - this->localBox.minCorner) * 0.5f;
        cmd = ps->GetCmd(this, N_FOURCC('S', 'L', 'C', 'B'));
        PutVector3(cmd, center);
        PutVector3(cmd, extents);
        ps->PutCmd(cmd);
    }
    if (0 != this->hints)
    {
        // All hint bits are saved as one addhints command.
        cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'H'));
        cmd->In()->SetI(this->hints);
        ps->PutCmd(cmd);
    }
    // Animator paths are written in array order, so a reload adds them back in the same order.
    for (int i = 0; i < this->animatorArray.Size(); i++)
    {
        cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'A'));
        cmd->In()->SetS(this->animatorArray[i].path.Get());
        ps->PutCmd(cmd);
    }
    // Attributes are written in array order, duplicates included. The reload appends them in that
    // order, so the first entry of a name still wins.
    for (int i = 0; i < this->attrArray.Size(); i++)
    {
        const char* name = this->attrArray[i].GetName().Get();
        const nVariant& value = this->attrArray[i].GetValue();
        switch (value.GetType())
        {
        case nVariant::Int:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'I', 'N', 'A'));
            cmd->In()->SetS(name);
            cmd->In()->SetI(value.GetInt());
            break;
        case nVariant::Float:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'F', 'L', 'A'));
            cmd->In()->SetS(name);
            cmd->In()->SetF(value.GetFloat());
            break;
        case nVariant::Bool:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'B', 'O', 'A'));
            cmd->In()->SetS(name);
            cmd->In()->SetB(value.GetBool());
            break;
        case nVariant::Vector3:
        {
            const vector3& v = value.GetVector3();
            cmd = ps->GetCmd(this, N_FOURCC('S', 'V', '3', 'A'));
            cmd->In()->SetS(name);
            PutVector3(cmd, v);
            break;
        }
        case nVariant::Vector4:
        {
            const vector4& v = value.GetVector4();
            cmd = ps->GetCmd(this, N_FOURCC('S', 'V', '4', 'A'));
            cmd->In()->SetS(name);
            PutVector4(cmd, v);
            break;
        }
        case nVariant::String:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'T', 'A'));
            cmd->In()->SetS(name);
            cmd->In()->SetS(value.GetString());
            break;
        default:
            // A variant of any other type produces no command, and the attribute is not saved.
            cmd = nullptr;
            break;
        }
        if (cmd)
        {
            ps->PutCmd(cmd);
        }
    }
    // Once the base commands were written, the result is true; skipped fields do not count as
    // failures.
    return true;
}
