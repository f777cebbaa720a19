//------------------------------------------------------------------------------
//  Script commands of nGuiTextLabel. A label saves only the widget's
//  commands: its text, font and colour are set by whoever shows it.
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"
#include "kernel/nclass.h"
#include "kernel/ncmdargs.h"

namespace
{
using namespace nCmdArgs;

// Connects the nGuiTextLabel script commands to the label. Most handlers pass one value straight
// through. Alignment goes through the label's name conversion, and setint and getint store and
// read an integer as decimal text. n_initcmds_nGuiTextLabel registers them all, pairing each
// signature string with a four-character code and a handler.
nGuiTextLabel* Self(nObject* obj)
{
    // The cast is unchecked. These handlers are added only in n_initcmds_nGuiTextLabel, so the
    // receiver is expected to be a label.
    return static_cast<nGuiTextLabel*>(obj);
}

void n_setfont(nObject* o, nCmd* cmd) { Self(o)->SetFont(InString(cmd)); }
void n_getfont(nObject* o, nCmd* cmd) { cmd->Out()->SetS(Self(o)->GetFont()); }

void n_setalignment(nObject* o, nCmd* cmd)
{
    const char* name = InString(cmd);
    nGuiTextLabel::Alignment align;
    // An unknown name, or a null one, fails the conversion and stops the program, so the label's
    // alignment is never left half set.
    if (!nGuiTextLabel::StringToAlignment(name, align))
    {
        n_fatal_error("nguitextlabel.setalign: Invalid align string '%s'", name);
    }
    Self(o)->SetAlignment(align);
}

void n_getalignment(nObject* o, nCmd* cmd)
{
    // AlignmentToString reports every value other than Left and Right as "center", so a getter
    // never returns an unknown name.
    cmd->Out()->SetS(nGuiTextLabel::AlignmentToString(Self(o)->GetAlignment()));
}

void n_setcolor(nObject* o, nCmd* cmd)
{
    // The four floats of the "ffff" signature are read as one vector4 colour.
    Self(o)->SetColor(InVector4(cmd));
}

void n_getcolor(nObject* o, nCmd* cmd)
{
    OutVector4(cmd, Self(o)->GetColor());
}

void n_settext(nObject* o, nCmd* cmd) { Self(o)->SetText(InString(cmd)); }

void n_gettext(nObject* o, nCmd* cmd)
{
    OutString(cmd, Self(o)->GetText());
}

void n_gettextextent(nObject* o, nCmd* cmd)
{
    OutVector2(cmd, Self(o)->GetTextExtent());
}

// Stores the integer as decimal text, so setint 42 makes the label show "42".
void n_setint(nObject* o, nCmd* cmd)
{
    nString text;
    text.Format("%d", cmd->In()->GetI());
    Self(o)->SetText(text.Get());
}

// Reads back only the leading integer of whatever text is set. After settext "42 points" it
// returns 42, and after "abc" it returns 0.
void n_getint(nObject* o, nCmd* cmd) { cmd->Out()->SetI(nGuiTextLabel::LeadingInt(Self(o)->GetText())); }

void n_setborder(nObject* o, nCmd* cmd)
{
    // Takes the "ff" pair as a vector2, so the horizontal and vertical borders are set together.
    Self(o)->SetBorder(InVector2(cmd));
}

void n_getborder(nObject* o, nCmd* cmd)
{
    OutVector2(cmd, Self(o)->GetBorder());
}

void n_setclipping(nObject* o, nCmd* cmd) { Self(o)->SetClipping(cmd->In()->GetB()); }
void n_getclipping(nObject* o, nCmd* cmd) { cmd->Out()->SetB(Self(o)->GetClipping()); }
void n_setvcenter(nObject* o, nCmd* cmd) { Self(o)->SetVCenter(cmd->In()->GetB()); }
}

void n_initcmds_nGuiTextLabel(nClass* cl)
{
    cl->BeginCmds();
    // Signatures put the output types before the name and the input types after it, with "v"
    // meaning none.
    cl->AddCmd("v_setfont_s", N_FOURCC('S', 'F', 'N', 'T'), n_setfont);
    cl->AddCmd("s_getfont_v", N_FOURCC('G', 'F', 'N', 'T'), n_getfont);
    cl->AddCmd("v_setalignment_s", N_FOURCC('S', 'A', 'G', 'N'), n_setalignment);
    cl->AddCmd("s_getalignment_v", N_FOURCC('G', 'A', 'G', 'N'), n_getalignment);
    cl->AddCmd("v_setcolor_ffff", N_FOURCC('S', 'C', 'L', 'R'), n_setcolor);
    cl->AddCmd("ffff_getcolor_v", N_FOURCC('G', 'C', 'L', 'R'), n_getcolor);
    cl->AddCmd("v_settext_s", N_FOURCC('S', 'T', 'X', 'T'), n_settext);
    cl->AddCmd("s_gettext_v", N_FOURCC('G', 'T', 'X', 'T'), n_gettext);
    cl->AddCmd("ff_gettextextent_v", N_FOURCC('G', 'E', 'X', 'T'), n_gettextextent);
    cl->AddCmd("v_setint_i", N_FOURCC('S', 'I', 'N', 'T'), n_setint);
    cl->AddCmd("i_getint_v", N_FOURCC('G', 'I', 'N', 'T'), n_getint);
    cl->AddCmd("v_setborder_ff", N_FOURCC('S', 'B', 'R', 'D'), n_setborder);
    cl->AddCmd("ff_getborder_v", N_FOURCC('G', 'B', 'R', 'D'), n_getborder);
    cl->AddCmd("v_setclipping_b", N_FOURCC('S', 'C', 'L', 'P'), n_setclipping);
    cl->AddCmd("b_getclipping_v", N_FOURCC('G', 'C', 'L', 'P'), n_getclipping);
    cl->AddCmd("v_setvcenter_b", N_FOURCC('S', 'V', 'C', 'R'), n_setvcenter);
    cl->EndCmds();
}
