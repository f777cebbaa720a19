//------------------------------------------------------------------------------
//  Script commands of nSkyNode and its persisted form. Elements and states
//  are written by their nodes' names; the nodes themselves are children,
//  written before these commands.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nabstractshadernode.h"
#include "scene/nskynode.h"

namespace
{
nSkyNode* Self(nObject* obj)
{
    return static_cast<nSkyNode*>(obj);
}

// Maps a null string to an empty one so StringToType always gets a valid pointer; the name that
// follows is passed on unmapped.
const char* Text(const char* s)
{
    return s ? s : "";
}

void n_settimefactor(nObject* self, nCmd* cmd)
{
    Self(self)->SetTimeFactor(cmd->In()->GetF());
}

void n_gettimefactor(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetTimeFactor());
}

void n_setstarttime(nObject* self, nCmd* cmd)
{
    Self(self)->SetStartTime(cmd->In()->GetF());
}

void n_getstarttime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetStartTime());
}

void n_settimeperiode(nObject* self, nCmd* cmd)
{
    Self(self)->SetTimePeriode(cmd->In()->GetF());
}

void n_gettimeperiode(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetTimePeriode());
}

void n_newelement(nObject* self, nCmd* cmd)
{
    // The type string is read first and the name second. They are read in separate statements
    // because the order in which arguments of one call are evaluated is unspecified.
    const nSkyNode::ElementType type = nSkyNode::StringToType(Text(cmd->In()->GetS()));
    Self(self)->NewElement(type, cmd->In()->GetS());
}

// SaveCmds writes this command, with the type string first and the node's name second, so a reload
// recreates each element from its child node.
void n_addelement(nObject* self, nCmd* cmd)
{
    const nSkyNode::ElementType type = nSkyNode::StringToType(Text(cmd->In()->GetS()));
    Self(self)->AddElement(type, cmd->In()->GetS());
}

void n_deleteelement(nObject* self, nCmd* cmd)
{
    Self(self)->DeleteElement(cmd->In()->GetS());
}

void n_linkto(nObject* self, nCmd* cmd)
{
    // The arguments are the element's name, then the linked element's name, in the same order
    // SaveCmds writes them for 'LKSL'.
    const char* name = cmd->In()->GetS();
    const char* linkedName = cmd->In()->GetS();
    Self(self)->LinkTo(name, linkedName);
}

void n_setrefreshtime(nObject* self, nCmd* cmd)
{
    // The name is read before the float so the arguments are taken in the order the prototype "sf"
    // declares.
    const char* name = cmd->In()->GetS();
    Self(self)->SetRefreshTime(name, cmd->In()->GetF());
}

void n_addstate(nObject* self, nCmd* cmd)
{
    // The second string is the state node's name as SaveCmds writes it; the float is the sky time
    // the state belongs to.
    const char* elementName = cmd->In()->GetS();
    const char* statePath = cmd->In()->GetS();
    Self(self)->AddState(elementName, statePath, cmd->In()->GetF());
}

void n_removestate(nObject* self, nCmd* cmd)
{
    const char* elementName = cmd->In()->GetS();
    Self(self)->RemoveState(elementName, cmd->In()->GetS());
}
}

// Each prototype reads as output_name_inputs, with v for none, f for float and s for string.
// SaveCmds looks up commands by these four-character codes, so a code changed here must also
// change there.
void n_initcmds_nSkyNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_settimefactor_f", N_FOURCC('S', 'T', 'F', 'A'), n_settimefactor);
    cl->AddCmd("f_gettimefactor_v", N_FOURCC('G', 'T', 'F', 'A'), n_gettimefactor);
    cl->AddCmd("v_setstarttime_f", N_FOURCC('S', 'S', 'T', 'T'), n_setstarttime);
    cl->AddCmd("f_getstarttime_v", N_FOURCC('G', 'S', 'T', 'T'), n_getstarttime);
    cl->AddCmd("v_settimeperiode_f", N_FOURCC('S', 'T', 'P', 'D'), n_settimeperiode);
    cl->AddCmd("f_gettimeperiode_v", N_FOURCC('G', 'T', 'P', 'D'), n_gettimeperiode);
    cl->AddCmd("v_newelement_ss", N_FOURCC('N', 'E', 'W', 'E'), n_newelement);
    cl->AddCmd("v_addelement_ss", N_FOURCC('A', 'D', 'D', 'E'), n_addelement);
    cl->AddCmd("v_deleteelement_s", N_FOURCC('D', 'E', 'L', 'E'), n_deleteelement);
    cl->AddCmd("v_linkto_ss", N_FOURCC('L', 'K', 'S', 'L'), n_linkto);
    cl->AddCmd("v_setrefreshtime_sf", N_FOURCC('S', 'R', 'F', 'T'), n_setrefreshtime);
    cl->AddCmd("v_addstate_ssf", N_FOURCC('A', 'D', 'D', 'S'), n_addstate);
    cl->AddCmd("v_removestate_ss", N_FOURCC('R', 'M', 'V', 'S'), n_removestate);
    cl->EndCmds();
}

// Writes the base node's commands first, then the time factor, period and current time. After that
// come every element, then the links, then the states. Links and states name elements, so the
// elements must come first for a reload to find them.
bool nSkyNode::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'F', 'A'));
    // The time factor is written exactly as stored.
    cmd->In()->SetF(this->timeFactor);
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'P', 'D'));
    cmd->In()->SetF(this->timePeriode);
    ps->PutCmd(cmd);

    // a saved sky resumes at the time it had
    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'T', 'T'));
    // skyTime, not the configured start time, is written through the start-time command.
    cmd->In()->SetF(this->skyTime);
    ps->PutCmd(cmd);

    // elements whose nodes died are left out; their links with them
    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        const SkyElement& element = this->elementArray[i];
        if (!element.refElement.isvalid())
        {
            continue;
        }
        cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'E'));
        cmd->In()->SetS(TypeToString(element.type));
        cmd->In()->SetS(element.refElement->GetName());
        ps->PutCmd(cmd);
    }
    // Links are stored as indices into elementArray but written as names. Leaving out dead
    // elements would shift the indices of the rest on reload.
    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        const SkyElement& element = this->elementArray[i];
        for (int l = 0; l < element.links.Size(); l++)
        {
            const int link = element.links[l];
            // A link is skipped when its own node is dead, its index lies outside the array, or
            // the node it points at is dead.
            if (!element.refElement.isvalid() || (link < 0) || (link >= this->elementArray.Size()) ||
                !this->elementArray[link].refElement.isvalid())
            {
                continue;
            }
            cmd = ps->GetCmd(this, N_FOURCC('L', 'K', 'S', 'L'));
            cmd->In()->SetS(element.refElement->GetName());
            cmd->In()->SetS(this->elementArray[link].refElement->GetName());
            ps->PutCmd(cmd);
        }
    }
    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        const SkyElement& element = this->elementArray[i];
        for (int s = 0; s < element.states.Size(); s++)
        {
            const StateEntry& state = element.states[s];
            // A state is written only while both the element's node and the state's node live. It
            // is written as element name, state name and state time.
            if (!element.refElement.isvalid() || !state.refState.isvalid())
            {
                continue;
            }
            cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'S'));
            cmd->In()->SetS(element.refElement->GetName());
            cmd->In()->SetS(state.refState->GetName());
            cmd->In()->SetF(state.time);
            ps->PutCmd(cmd);
        }
    }
    // Skipped entries do not fail the save; only the base class's failure does.
    return true;
}
