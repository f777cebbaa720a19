//------------------------------------------------------------------------------
//  Script commands of nSkinShapeNode and its persisted form. A palette is
//  saved in rows of eight joint indices, the last row padded with zeros.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nskinshapenode.h"

namespace
{
// No type check is made: n_initcmds_nSkinShapeNode adds these functions to nSkinShapeNode's class,
// so self is taken to be one.
nSkinShapeNode* Self(nObject* obj)
{
    return static_cast<nSkinShapeNode*>(obj);
}

void n_setskinanimator(nObject* self, nCmd* cmd)
{
    const char* path = cmd->In()->GetS();
    // A missing string argument becomes empty, which SetSkinAnimator treats as no animator.
    Self(self)->SetSkinAnimator(path ? path : "");
}

void n_getskinanimator(nObject* self, nCmd* cmd)
{
    // Puts null when no animator path is set.
    cmd->Out()->SetS(Self(self)->GetSkinAnimator());
}

void n_beginfragments(nObject* self, nCmd* cmd)
{
    Self(self)->BeginFragments(cmd->In()->GetI());
}

void n_setfraggroupindex(nObject* self, nCmd* cmd)
{
    // Reading the fragment index into a local fixes the argument order; two GetI calls in one
    // argument list would be read in an order that C++ leaves unspecified.
    const int fragIndex = cmd->In()->GetI();
    Self(self)->SetFragGroupIndex(fragIndex, cmd->In()->GetI());
}

void n_getfraggroupindex(nObject* self, nCmd* cmd)
{
    const int fragIndex = cmd->In()->GetI();
    // CheckFragIndex refuses the definition on a bad index, so a bad query also stops the node
    // drawing until the next beginfragments; the command then answers -1.
    const bool valid = Self(self)->CheckFragIndex("getfraggroupindex", fragIndex);
    cmd->Out()->SetI(valid ? Self(self)->GetFragGroupIndex(fragIndex) : -1);
}

void n_beginjointpalette(nObject* self, nCmd* cmd)
{
    const int fragIndex = cmd->In()->GetI();
    Self(self)->BeginJointPalette(fragIndex, cmd->In()->GetI());
}

void n_setjointindices(nObject* self, nCmd* cmd)
{
    // Ten arguments in order: fragment index, first palette entry, then eight joint indices; the
    // loop reads them one at a time so that order is kept.
    int values[10];
    for (int& v : values)
    {
        v = cmd->In()->GetI();
    }
    Self(self)->SetJointIndices(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                values[7], values[8], values[9]);
}

void n_endjointpalette(nObject* self, nCmd* cmd)
{
    Self(self)->EndJointPalette(cmd->In()->GetI());
}

void n_endfragments(nObject* self, nCmd* /*cmd*/)
{
    Self(self)->EndFragments();
}

void n_getnumfragments(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetNumFragments());
}

void n_getjointpalettesize(nObject* self, nCmd* cmd)
{
    const int fragIndex = cmd->In()->GetI();
    const bool valid = Self(self)->CheckFragIndex("getjointpalettesize", fragIndex);
    // A bad fragment index answers 0 and refuses the definition, as in getfraggroupindex.
    cmd->Out()->SetI(valid ? Self(self)->GetJointPaletteSize(fragIndex) : 0);
}

void n_getjointindex(nObject* self, nCmd* cmd)
{
    nSkinShapeNode* node = Self(self);
    const int fragIndex = cmd->In()->GetI();
    const int paletteIndex = cmd->In()->GetI();
    // Any bad index answers -1. The palette index is checked here because GetJointIndex only
    // asserts; a bad palette index is logged but, unlike a bad fragment index, does not refuse the
    // definition.
    int joint = -1;
    if (node->CheckFragIndex("getjointindex", fragIndex))
    {
        if (paletteIndex >= 0 && paletteIndex < node->GetJointPaletteSize(fragIndex))
        {
            joint = node->GetJointIndex(fragIndex, paletteIndex);
        }
        else
        {
            n_log_print("nSkinShapeNode: '%s' getjointindex: the palette of fragment %d has no entry %d\n",
                        node->GetFullName().Get(), fragIndex, paletteIndex);
        }
    }
    cmd->Out()->SetI(joint);
}

void n_setchar3variationflag(nObject* self, nCmd* /*cmd*/)
{
    Self(self)->SetChar3VariationFlag();
}
}

void n_initcmds_nSkinShapeNode(nClass* cl)
{
    // Each prototype reads return type, name, then argument types (v none, s string, i int);
    // SaveCmds builds its commands from the same four-character codes.
    cl->BeginCmds();
    cl->AddCmd("v_setskinanimator_s", N_FOURCC('S', 'S', 'K', 'A'), n_setskinanimator);
    cl->AddCmd("s_getskinanimator_v", N_FOURCC('G', 'S', 'K', 'A'), n_getskinanimator);
    cl->AddCmd("v_beginfragments_i", N_FOURCC('B', 'G', 'F', 'R'), n_beginfragments);
    cl->AddCmd("v_setfraggroupindex_ii", N_FOURCC('S', 'F', 'G', 'I'), n_setfraggroupindex);
    cl->AddCmd("i_getfraggroupindex_i", N_FOURCC('G', 'F', 'G', 'I'), n_getfraggroupindex);
    cl->AddCmd("v_beginjointpalette_ii", N_FOURCC('B', 'G', 'J', 'P'), n_beginjointpalette);
    cl->AddCmd("v_setjointindices_iiiiiiiiii", N_FOURCC('S', 'J', 'I', 'D'), n_setjointindices);
    cl->AddCmd("v_endjointpalette_i", N_FOURCC('E', 'D', 'J', 'P'), n_endjointpalette);
    cl->AddCmd("v_endfragments_v", N_FOURCC('E', 'D', 'F', 'R'), n_endfragments);
    cl->AddCmd("i_getnumfragments_v", N_FOURCC('G', 'N', 'F', 'R'), n_getnumfragments);
    cl->AddCmd("i_getjointpalettesize_i", N_FOURCC('G', 'J', 'P', 'S'), n_getjointpalettesize);
    cl->AddCmd("i_getjointindex_ii", N_FOURCC('G', 'J', 'I', 'X'), n_getjointindex);
    cl->AddCmd("v_setchar3variationflag_v", N_FOURCC('S', 'C', 'V', 'F'), n_setchar3variationflag);
    cl->EndCmds();
}

bool nSkinShapeNode::SaveCmds(nPersistServer* ps)
{
    // The base shape commands come first; a failure there saves nothing of this class.
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    if (this->char3VariationFlag)
    {
        // The flag is saved only when set; its command takes no arguments.
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('S', 'C', 'V', 'F')));
    }
    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'K', 'A'));
    const char* path = this->GetSkinAnimator();
    // The animator is always written, as an empty path when none is set, which loads back as no
    // animator.
    cmd->In()->SetS(path ? path : "");
    ps->PutCmd(cmd);

    const int numFragments = this->fragments.Size();
    // A node with no fragments writes no fragment block at all.
    if (numFragments > 0)
    {
        cmd = ps->GetCmd(this, N_FOURCC('B', 'G', 'F', 'R'));
        cmd->In()->SetI(numFragments);
        ps->PutCmd(cmd);
        for (int fragIndex = 0; fragIndex < numFragments; fragIndex++)
        {
            const Fragment& fragment = this->fragments[fragIndex];
            cmd = ps->GetCmd(this, N_FOURCC('S', 'F', 'G', 'I'));
            cmd->In()->SetI(fragIndex);
            cmd->In()->SetI(fragment.meshGroupIndex);
            ps->PutCmd(cmd);

            const int paletteSize = fragment.jointPalette.Size();
            // An empty palette writes neither beginjointpalette nor endjointpalette.
            if (0 == paletteSize)
            {
                continue;
            }
            cmd = ps->GetCmd(this, N_FOURCC('B', 'G', 'J', 'P'));
            cmd->In()->SetI(fragIndex);
            cmd->In()->SetI(paletteSize);
            ps->PutCmd(cmd);
            // Rows start at 0, 8, 16 and so on: a palette of 10 writes rows at 0 and 8, the second
            // with entries 8 and 9 followed by six zeros, which SetJointIndices drops on load
            // because they lie past the palette's size.
            for (int first = 0; first < paletteSize; first += 8)
            {
                cmd = ps->GetCmd(this, N_FOURCC('S', 'J', 'I', 'D'));
                cmd->In()->SetI(fragIndex);
                cmd->In()->SetI(first);
                for (int i = first; i < first + 8; i++)
                {
                    cmd->In()->SetI(i < paletteSize ? fragment.jointPalette[i] : 0);
                }
                ps->PutCmd(cmd);
            }
            cmd = ps->GetCmd(this, N_FOURCC('E', 'D', 'J', 'P'));
            cmd->In()->SetI(fragIndex);
            ps->PutCmd(cmd);
        }
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('E', 'D', 'F', 'R')));
    }
    return true;
}
