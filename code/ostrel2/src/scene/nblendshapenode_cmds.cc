//------------------------------------------------------------------------------
//  Script commands of nBlendShapeNode and its persisted form. A target index
//  outside 0..6 is refused with a message.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nblendshapenode.h"

#include <cmath>

namespace
{
using namespace nCmdArgs;

nBlendShapeNode* Self(nObject* obj)
{
    // A cast with no check, relying on these handlers being registered only on nBlendShapeNode's
    // class.
    return static_cast<nBlendShapeNode*>(obj);
}

// Accepts 0..MaxShapes-1. Otherwise it logs the command name, the index and the node, and returns
// false so the caller skips the node's accessor.
bool ValidTarget(nObject* self, const char* cmdName, int index)
{
    if ((index < 0) || (index >= nBlendShapeNode::MaxShapes))
    {
        n_log_print("*** %s: no target %d on '%s', targets are 0..%d\n", cmdName, index,
                    Self(self)->GetFullName().Get(), nBlendShapeNode::MaxShapes - 1);
        return false;
    }
    return true;
}

void n_setmeshat(nObject* self, nCmd* cmd)
{
    // Both arguments are read before the index is validated, so a refused command still consumes
    // its whole argument list.
    const int index = cmd->In()->GetI();
    const char* name = cmd->In()->GetS();
    if (ValidTarget(self, "setmeshat", index))
    {
        Self(self)->SetMeshAt(index, name);
    }
}

void n_getmeshat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    // A refused index and an empty target name both return a null string.
    cmd->Out()->SetS(ValidTarget(self, "getmeshat", index) ? Self(self)->GetMeshAt(index) : nullptr);
}

void n_getnumshapes(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumShapes());
}

void n_setgroupindex(nObject* self, nCmd* cmd)
{
    Self(self)->SetGroupIndex(cmd->In()->GetI());
}

void n_getgroupindex(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetGroupIndex());
}

void n_setlocalboxat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    // The six floats are read as the center and then the extents, which is the order bbox3 takes
    // them and the order SaveCmds writes them.
    const vector3 center = InVector3(cmd);
    const vector3 extents = InVector3(cmd);
    if (ValidTarget(self, "setlocalboxat", index))
    {
        Self(self)->SetLocalBoxAt(index, bbox3(center, extents));
    }
}

void n_getlocalboxat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    // A refused index returns an all-zero box rather than leaving the outputs unset.
    bbox3 box(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f));
    if (ValidTarget(self, "getlocalboxat", index))
    {
        box = Self(self)->GetLocalBoxAt(index);
    }
    const vector3 center = box.Center();
    const vector3 extents = box.Extents();
    OutVector3(cmd, center);
    OutVector3(cmd, extents);
}

void n_setweightat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    const float weight = cmd->In()->GetF();
    if (ValidTarget(self, "setweightat", index))
    {
        Self(self)->SetWeightAt(index, weight);
    }
}

void n_getweightat(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    cmd->Out()->SetF(ValidTarget(self, "getweightat", index) ? Self(self)->GetWeightAt(index) : 0.0f);
}
}

void n_initcmds_nBlendShapeNode(nClass* cl)
{
    cl->BeginCmds();
    // Each signature names the output types, the command and the input types. For example,
    // "v_setlocalboxat_iffffff" takes one int and six floats and returns nothing. SaveCmds writes
    // the same FourCCs, so they must stay in step with these entries.
    cl->AddCmd("v_setmeshat_is", N_FOURCC('S', 'M', 'S', 'A'), n_setmeshat);
    cl->AddCmd("s_getmeshat_i", N_FOURCC('G', 'M', 'S', 'A'), n_getmeshat);
    cl->AddCmd("i_getnumshapes_v", N_FOURCC('G', 'N', 'M', 'S'), n_getnumshapes);
    cl->AddCmd("v_setgroupindex_i", N_FOURCC('S', 'G', 'R', 'I'), n_setgroupindex);
    cl->AddCmd("i_getgroupindex_v", N_FOURCC('G', 'G', 'R', 'I'), n_getgroupindex);
    cl->AddCmd("v_setlocalboxat_iffffff", N_FOURCC('S', 'L', 'B', 'A'), n_setlocalboxat);
    cl->AddCmd("ffffff_getlocalboxat_i", N_FOURCC('G', 'L', 'B', 'A'), n_getlocalboxat);
    cl->AddCmd("v_setweightat_if", N_FOURCC('S', 'W', 'E', 'A'), n_setweightat);
    cl->AddCmd("f_getweightat_i", N_FOURCC('G', 'W', 'E', 'A'), n_getweightat);
    cl->EndCmds();
}

bool nBlendShapeNode::SaveCmds(nPersistServer* ps)
{
    if (!nMaterialNode::SaveCmds(ps))
    {
        return false;
    }
    // The group index is always written, even at its default of 0.
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'G', 'R', 'I'));
    cmd->In()->SetI(this->groupIndex);
    ps->PutCmd(cmd);

    // Only targets below numShapes are saved. An empty name inside that range is saved as an empty
    // string, and replaying it leaves the target empty.
    for (int i = 0; i < this->numShapes; i++)
    {
        const Shape& shape = this->shapes[i];
        cmd = ps->GetCmd(this, N_FOURCC('S', 'M', 'S', 'A'));
        cmd->In()->SetI(i);
        cmd->In()->SetS(shape.meshName.Get());
        ps->PutCmd(cmd);

        // an all-zero box is the default and is taken from the mesh anyway
        const vector3 center = shape.localBox.Center();
        const vector3 extents = shape.localBox.Extents();
        const float values[6] = {center.x, center.y, center.z, extents.x, extents.y, extents.z};
        bool hasBox = false;
        for (float v : values)
        {
            // A box counts as set when any component of its center or extents lies more than
            // 0.000001 from zero. For example, a center of (0,0,0) with extents of (0,0,1e-7) is
            // not saved.
            hasBox = hasBox || (std::fabs(v) > 0.000001f);
        }
        if (hasBox)
        {
            cmd = ps->GetCmd(this, N_FOURCC('S', 'L', 'B', 'A'));
            cmd->In()->SetI(i);
            for (float v : values)
            {
                cmd->In()->SetF(v);
            }
            ps->PutCmd(cmd);
        }

        // The weight is written for every saved target, even when it is zero.
        cmd = ps->GetCmd(this, N_FOURCC('S', 'W', 'E', 'A'));
        cmd->In()->SetI(i);
        cmd->In()->SetF(shape.weight);
        ps->PutCmd(cmd);
    }
    return true;
}
