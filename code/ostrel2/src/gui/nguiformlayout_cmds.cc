//------------------------------------------------------------------------------
//  Script commands of nGuiFormLayout. An object argument that is not a
//  widget adds no rule: the command says so and answers -1.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

nGuiFormLayout* Self(nObject* obj)
{
    // These commands are registered on nGuiFormLayout's class, so the object is cast without a
    // check.
    return static_cast<nGuiFormLayout*>(obj);
}

/// the argument as a widget, or null with a message
nGuiWidget* InWidget(nObject* self, nCmd* cmd, const char* command)
{
    // The argument is consumed even when it is refused, so later arguments are still read in their
    // right order.
    nObject* obj = cmd->In()->GetO();
    // Only an nroot that counts as a widget is accepted; anything else, null included, is refused.
    if (obj && obj->IsA("nroot") && nGuiWidget::IsWidget(static_cast<nRoot*>(obj)))
    {
        return static_cast<nGuiWidget*>(obj);
    }
    n_log_print("%s.%s: the object argument is no widget, no rule added\n", static_cast<nRoot*>(self)->GetName(),
                command);
    return nullptr;
}

nGuiFormLayout::Edge InEdge(nCmd* cmd)
{
    const char* name = InString(cmd);
    nGuiFormLayout::Edge edge = nGuiFormLayout::StringToEdge(name);
    if (nGuiFormLayout::InvalidEdge == edge)
    {
        // An unknown edge name is fatal, unlike a wrong object, which only adds no rule.
        n_fatal_error("nGuiFormLayout: invalid Edge type string '%s'\n", name);
    }
    return edge;
}

void n_attachform(nObject* o, nCmd* cmd)
{
    nGuiWidget* widget = InWidget(o, cmd, "attachform");
    const nGuiFormLayout::Edge edge = InEdge(cmd);
    const float offset = cmd->In()->GetF();
    // All arguments are read first, in the prototype's order, and only then is it decided whether
    // a rule is added.
    cmd->Out()->SetI(widget ? Self(o)->AttachForm(widget, edge, offset) : -1);
}

void n_attachwidget(nObject* o, nCmd* cmd)
{
    nGuiWidget* widget = InWidget(o, cmd, "attachwidget");
    const nGuiFormLayout::Edge edge = InEdge(cmd);
    nGuiWidget* other = InWidget(o, cmd, "attachwidget");
    const float offset = cmd->In()->GetF();
    // If either object is refused, no rule is added and -1 is returned; each refusal logs its own
    // message.
    cmd->Out()->SetI((widget && other) ? Self(o)->AttachWidget(widget, edge, other, offset) : -1);
}

void n_attachpos(nObject* o, nCmd* cmd)
{
    nGuiWidget* widget = InWidget(o, cmd, "attachpos");
    const nGuiFormLayout::Edge edge = InEdge(cmd);
    const float pos = cmd->In()->GetF();
    cmd->Out()->SetI(widget ? Self(o)->AttachPos(widget, edge, pos) : -1);
}
}

void n_initcmds_nGuiFormLayout(nClass* cl)
{
    cl->BeginCmds();
    // In the prototypes, "i" is an int result, and "o", "s" and "f" are object, string and float
    // arguments.
    cl->AddCmd("i_attachform_osf", N_FOURCC('A', 'F', 'R', 'M'), n_attachform);
    cl->AddCmd("i_attachwidget_osof", N_FOURCC('A', 'W', 'G', 'T'), n_attachwidget);
    cl->AddCmd("i_attachpos_osf", N_FOURCC('A', 'P', 'O', 'S'), n_attachpos);
    cl->EndCmds();
}
