//------------------------------------------------------------------------------
//  Script commands of nAbstractCameraNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nabstractcameranode.h"

namespace
{
nAbstractCameraNode* Self(nObject* obj)
{
    // static_cast does no runtime check, so these functions depend on being reached only through
    // the command table of nAbstractCameraNode.
    return static_cast<nAbstractCameraNode*>(obj);
}

void n_setrenderpathsection(nObject* self, nCmd* cmd)
{
    Self(self)->SetRenderPathSection(cmd->In()->GetS());
}

void n_getrenderpathsection(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetRenderPathSection().Get());
}
}

void n_initcmds_nAbstractCameraNode(nClass* cl)
{
    cl->BeginCmds();
    // SaveCmds writes this same FourCC, so a saved node replays through n_setrenderpathsection
    // when it is loaded.
    cl->AddCmd("v_setrenderpathsection_s", N_FOURCC('S', 'R', 'P', 'S'), n_setrenderpathsection);
    cl->AddCmd("s_getrenderpathsection_v", N_FOURCC('G', 'R', 'P', 'S'), n_getrenderpathsection);
    cl->EndCmds();
}

bool nAbstractCameraNode::SaveCmds(nPersistServer* ps)
{
    // The base class writes its commands first, and if it fails nothing of this class is written
    // and false is passed up.
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    // written always, also without a section
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'R', 'P', 'S'));
    cmd->In()->SetS(this->renderPathSection.Get());
    ps->PutCmd(cmd);
    return true;
}
