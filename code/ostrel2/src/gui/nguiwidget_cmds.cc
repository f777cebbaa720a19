//------------------------------------------------------------------------------
//  Script commands of nGuiWidget, and what a widget saves.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"
#include "kernel/npersistserver.h"

namespace
{
using namespace nCmdArgs;

// The cast is unchecked: these handlers are added only by n_initcmds_nGuiWidget, so the object is
// taken to be a widget.
nGuiWidget* Self(nObject* obj)
{
    return static_cast<nGuiWidget*>(obj);
}

// These go through Show, Hide, Enable and Disable, so the matching On handlers and the show and
// hide commands run too.
void n_show(nObject* o, nCmd*) { Self(o)->Show(); }
void n_hide(nObject* o, nCmd*) { Self(o)->Hide(); }
void n_isshown(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsShown()); }
void n_enable(nObject* o, nCmd*) { Self(o)->Enable(); }
void n_disable(nObject* o, nCmd*) { Self(o)->Disable(); }
void n_isenabled(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->IsEnabled()); }
void n_setcommand(nObject* o, nCmd* cmd) { Self(o)->SetCommand(InString(cmd)); }
void n_getcommand(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetCommand()); }
void n_setshowcommand(nObject* o, nCmd* cmd) { Self(o)->SetShowCommand(InString(cmd)); }
void n_getshowcommand(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetShowCommand()); }
void n_sethidecommand(nObject* o, nCmd* cmd) { Self(o)->SetHideCommand(InString(cmd)); }
void n_gethidecommand(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetHideCommand()); }
void n_setframecommand(nObject* o, nCmd* cmd) { Self(o)->SetFrameCommand(InString(cmd)); }
void n_getframecommand(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetFrameCommand()); }
void n_setbuttondowncommand(nObject* o, nCmd* cmd) { Self(o)->SetButtonDownCommand(InString(cmd)); }
void n_getbuttondowncommand(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetButtonDownCommand()); }

/// left, right, top, bottom
void n_setrect(nObject* o, nCmd* cmd)
{
    // Arguments come as left, right, top, bottom, not as two corners; n_getrect and SaveCmds use
    // the same order, so saved rects load back unchanged.
    rectangle r;
    r.v0.x = cmd->In()->GetF();
    r.v1.x = cmd->In()->GetF();
    r.v0.y = cmd->In()->GetF();
    r.v1.y = cmd->In()->GetF();
    Self(o)->SetRect(r);
}

void n_getrect(nObject* o, nCmd* cmd)
{
    const rectangle& r = Self(o)->GetRect();
    cmd->Out()->SetF(r.v0.x);
    cmd->Out()->SetF(r.v1.x);
    cmd->Out()->SetF(r.v0.y);
    cmd->Out()->SetF(r.v1.y);
}

void n_settooltip(nObject* o, nCmd* cmd) { Self(o)->SetTooltip(InString(cmd)); }
void n_gettooltip(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetTooltip()); }

void n_setblinking(nObject* o, nCmd* cmd)
{
    const bool b = cmd->In()->GetB();
    // The timeout arrives as a float and is widened for SetBlinking; zero blinks until blinking is
    // turned off.
    const float timeOut = cmd->In()->GetF();
    Self(o)->SetBlinking(b, timeOut);
}

void n_setblinkrate(nObject* o, nCmd* cmd) { Self(o)->SetBlinkRate(cmd->In()->GetF()); }
void n_getblinking(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetBlinking()); }
void n_setdefaultbrush(nObject* o, nCmd* cmd) { Self(o)->SetDefaultBrush(InString(cmd)); }
void n_getdefaultbrush(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetDefaultBrush()); }
void n_setpressedbrush(nObject* o, nCmd* cmd) { Self(o)->SetPressedBrush(InString(cmd)); }
void n_getpressedbrush(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetPressedBrush()); }
void n_sethighlightbrush(nObject* o, nCmd* cmd) { Self(o)->SetHighlightBrush(InString(cmd)); }
void n_gethighlightbrush(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetHighlightBrush()); }
void n_setdisabledbrush(nObject* o, nCmd* cmd) { Self(o)->SetDisabledBrush(InString(cmd)); }
void n_getdisabledbrush(nObject* o, nCmd* cmd) { OutString(cmd, Self(o)->GetDisabledBrush()); }
void n_hasfocus(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->HasFocus()); }

// Builds the command with this id for obj, with s as its only argument, and hands it to the
// persist server.
void PutString(nPersistServer* ps, nObject* obj, nFourCC id, const char* s)
{
    nCmd* cmd = ps->GetCmd(obj, id);
    cmd->In()->SetS(s);
    ps->PutCmd(cmd);
}
}

// The four-character codes here are the ones SaveCmds writes, so each saved command replays
// through the handler registered under it.
void n_initcmds_nGuiWidget(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_show_v", N_FOURCC('S', 'H', 'O', 'W'), n_show);
    cl->AddCmd("v_hide_v", N_FOURCC('H', 'I', 'D', 'E'), n_hide);
    cl->AddCmd("b_isshown_v", N_FOURCC('I', 'S', 'S', 'H'), n_isshown);
    cl->AddCmd("v_enable_v", N_FOURCC('E', 'N', 'A', 'B'), n_enable);
    cl->AddCmd("v_disable_v", N_FOURCC('D', 'I', 'S', 'B'), n_disable);
    cl->AddCmd("b_isenabled_v", N_FOURCC('I', 'S', 'E', 'B'), n_isenabled);
    cl->AddCmd("v_setcommand_s", N_FOURCC('S', 'T', 'C', 'M'), n_setcommand);
    cl->AddCmd("s_getcommand_v", N_FOURCC('G', 'T', 'C', 'M'), n_getcommand);
    cl->AddCmd("v_setshowcommand_s", N_FOURCC('S', 'S', 'H', 'C'), n_setshowcommand);
    cl->AddCmd("s_getshowcommand_v", N_FOURCC('G', 'S', 'H', 'C'), n_getshowcommand);
    cl->AddCmd("v_sethidecommand_s", N_FOURCC('S', 'H', 'D', 'C'), n_sethidecommand);
    cl->AddCmd("s_gethidecommand_v", N_FOURCC('G', 'H', 'D', 'C'), n_gethidecommand);
    cl->AddCmd("v_setframecommand_s", N_FOURCC('S', 'F', 'R', 'C'), n_setframecommand);
    cl->AddCmd("s_getframecommand_v", N_FOURCC('G', 'F', 'R', 'C'), n_getframecommand);
    cl->AddCmd("v_setbuttondowncommand_s", N_FOURCC('S', 'B', 'D', 'C'), n_setbuttondowncommand);
    cl->AddCmd("s_getbuttondowncommand_v", N_FOURCC('G', 'B', 'D', 'C'), n_getbuttondowncommand);
    // Four float inputs, in the left, right, top, bottom order n_setrect reads.
    cl->AddCmd("v_setrect_ffff", N_FOURCC('S', 'T', 'P', 'S'), n_setrect);
    cl->AddCmd("ffff_getrect_v", N_FOURCC('G', 'T', 'P', 'S'), n_getrect);
    cl->AddCmd("v_settooltip_s", N_FOURCC('S', 'T', 'T', 'P'), n_settooltip);
    cl->AddCmd("s_gettooltip_v", N_FOURCC('G', 'T', 'T', 'P'), n_gettooltip);
    cl->AddCmd("v_setblinking_bf", N_FOURCC('S', 'B', 'L', 'K'), n_setblinking);
    cl->AddCmd("v_setblinkrate_f", N_FOURCC('S', 'B', 'L', 'R'), n_setblinkrate);
    cl->AddCmd("b_getblinking_v", N_FOURCC('G', 'B', 'L', 'K'), n_getblinking);
    cl->AddCmd("v_setdefaultbrush_s", N_FOURCC('S', 'D', 'F', 'B'), n_setdefaultbrush);
    cl->AddCmd("s_getdefaultbrush_v", N_FOURCC('G', 'D', 'F', 'B'), n_getdefaultbrush);
    cl->AddCmd("v_setpressedbrush_s", N_FOURCC('S', 'P', 'R', 'B'), n_setpressedbrush);
    cl->AddCmd("s_getpressedbrush_v", N_FOURCC('G', 'P', 'R', 'B'), n_getpressedbrush);
    cl->AddCmd("v_sethighlightbrush_s", N_FOURCC('S', 'H', 'L', 'B'), n_sethighlightbrush);
    cl->AddCmd("s_gethighlightbrush_v", N_FOURCC('G', 'H', 'L', 'B'), n_gethighlightbrush);
    cl->AddCmd("v_setdisabledbrush_s", N_FOURCC('S', 'D', 'S', 'B'), n_setdisabledbrush);
    cl->AddCmd("s_getdisabledbrush_v", N_FOURCC('G', 'D', 'S', 'B'), n_getdisabledbrush);
    cl->AddCmd("b_hasfocus_v", N_FOURCC('H', 'A', 'S', 'F'), n_hasfocus);
    cl->EndCmds();
}

// Writes nothing of its own and returns false when the base class fails; otherwise only state that
// differs from a new widget is written, apart from the tooltip and rect, which always are.
bool nGuiWidget::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    if (!this->IsShown())
    {
        // Saved as the HIDE and DISB commands, so loading replays Hide and Disable with their
        // OnHide and OnDisable calls.
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('H', 'I', 'D', 'E')));
    }
    if (!this->IsEnabled())
    {
        ps->PutCmd(ps->GetCmd(this, N_FOURCC('D', 'I', 'S', 'B')));
    }
    // Pairs each command string with the code of its setter; the references point at this widget's
    // members and live only during this call.
    const struct
    {
        const nString& text;
        nFourCC id;
    } commands[] = {
        {this->command, N_FOURCC('S', 'T', 'C', 'M')},
        {this->showCommand, N_FOURCC('S', 'S', 'H', 'C')},
        {this->hideCommand, N_FOURCC('S', 'H', 'D', 'C')},
        {this->frameCommand, N_FOURCC('S', 'F', 'R', 'C')},
        {this->buttonDownCommand, N_FOURCC('S', 'B', 'D', 'C')},
    };
    for (const auto& c : commands)
    {
        // Empty commands are not written and so stay empty on load.
        if (!c.text.IsEmpty())
        {
            PutString(ps, this, c.id, c.text.Get());
        }
    }
    // The tooltip is written even when it is empty.
    PutString(ps, this, N_FOURCC('S', 'T', 'T', 'P'), this->tooltip.Get());
    // Blinking and its rate are saved only while blinking is on, both narrowed to float; a rate
    // set while not blinking is not saved.
    if (this->blinking)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'B', 'L', 'K'));
        cmd->In()->SetB(true);
        cmd->In()->SetF(float(this->blinkTimeOut));
        ps->PutCmd(cmd);
        cmd = ps->GetCmd(this, N_FOURCC('S', 'B', 'L', 'R'));
        cmd->In()->SetF(float(this->blinkRate));
        ps->PutCmd(cmd);
    }
    const nGuiBrush* brushes[] = {&this->defaultBrush, &this->pressedBrush, &this->highlightBrush,
                                  &this->disabledBrush};
    const nFourCC brushIds[] = {N_FOURCC('S', 'D', 'F', 'B'), N_FOURCC('S', 'P', 'R', 'B'),
                                N_FOURCC('S', 'H', 'L', 'B'), N_FOURCC('S', 'D', 'S', 'B')};
    // Four matches both arrays; brushIds[i] is the setter code for brushes[i].
    for (int i = 0; i < 4; i++)
    {
        // Brushes with no name are skipped.
        if (!brushes[i]->GetName().IsEmpty())
        {
            PutString(ps, this, brushIds[i], brushes[i]->GetName().Get());
        }
    }
    // The rect is always written, last, in the order n_setrect reads it.
    cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'P', 'S'));
    cmd->In()->SetF(this->rect.v0.x);
    cmd->In()->SetF(this->rect.v1.x);
    cmd->In()->SetF(this->rect.v0.y);
    cmd->In()->SetF(this->rect.v1.y);
    ps->PutCmd(cmd);
    return true;
}
