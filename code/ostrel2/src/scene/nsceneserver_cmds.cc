//------------------------------------------------------------------------------
//  Script commands of nSceneServer. The server writes no commands of its
//  own when saved.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "scene/nsceneserver.h"

namespace
{
// Every command below is registered only on nSceneServer, so the object it receives is always a
// scene server.
nSceneServer* Self(nObject* obj)
{
    return static_cast<nSceneServer*>(obj);
}

// Each wrapper reads its argument from the command's input, or writes its result to the command's
// output, and forwards to the scene server setter or getter of the same name.
void n_setrenderpathfilename(nObject* self, nCmd* cmd)
{
    Self(self)->SetRenderPathFilename(cmd->In()->GetS());
}

void n_getrenderpathfilename(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetRenderPathFilename().Get());
}

void n_setobeylightlinks(nObject* self, nCmd* cmd)
{
    Self(self)->SetObeyLightLinks(cmd->In()->GetB());
}

void n_getobeylightlinks(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetObeyLightLinks());
}

void n_setrenderdebug(nObject* self, nCmd* cmd)
{
    Self(self)->SetRenderDebug(cmd->In()->GetB());
}

void n_getrenderdebug(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetRenderDebug());
}

void n_setocclusionquery(nObject* self, nCmd* cmd)
{
    Self(self)->SetOcclusionQuery(cmd->In()->GetB());
}

void n_getocclusionquery(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetOcclusionQuery());
}

void n_setclipplanefencing(nObject* self, nCmd* cmd)
{
    Self(self)->SetClipPlaneFencing(cmd->In()->GetB());
}

void n_getclipplanefencing(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetClipPlaneFencing());
}
}

void n_initcmds_nSceneServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setrenderpathfilename_s", N_FOURCC('S', 'R', 'P', 'F'), n_setrenderpathfilename);
    cl->AddCmd("s_getrenderpathfilename_v", N_FOURCC('G', 'R', 'P', 'F'), n_getrenderpathfilename);
    cl->AddCmd("v_setobeylightlinks_b", N_FOURCC('S', 'O', 'L', 'L'), n_setobeylightlinks);
    cl->AddCmd("b_getobeylightlinks_v", N_FOURCC('G', 'O', 'L', 'L'), n_getobeylightlinks);
    cl->AddCmd("v_setrenderdebug_b", N_FOURCC('S', 'D', 'B', 'G'), n_setrenderdebug);
    cl->AddCmd("b_getrenderdebug_v", N_FOURCC('G', 'D', 'B', 'G'), n_getrenderdebug);
    cl->AddCmd("v_setocclusionquery_b", N_FOURCC('S', 'O', 'C', 'Q'), n_setocclusionquery);
    cl->AddCmd("b_getocclusionquery_v", N_FOURCC('G', 'O', 'C', 'Q'), n_getocclusionquery);
    cl->AddCmd("v_setclipplanefencing_b", N_FOURCC('S', 'C', 'P', 'F'), n_setclipplanefencing);
    cl->AddCmd("b_getclipplanefencing_v", N_FOURCC('G', 'C', 'P', 'F'), n_getclipplanefencing);
    cl->EndCmds();
}
