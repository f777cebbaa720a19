//------------------------------------------------------------------------------
//  nGuiTextLabel
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

#include <climits>
#include <cmath>
#include <cstring>

// Draws a text string over a label's brush and turns alignment names and leading integers to and
// from text for the script layer. The font is looked up by name the first time it is needed and
// then kept in refFont. Rendering first draws the underlying label, then shrinks the screen
// rectangle by the border, picks flags and a colour, and hands everything to the GUI server's
// DrawText. GetTextExtent measures with the label's own font and puts back whatever font the
// graphics server had before.
N_IMPLEMENT_CLASS_CMDS(nGuiTextLabel, "nguilabel")

nGuiTextLabel::nGuiTextLabel() :
    fontName("GuiDefault"),
    color(1.0f, 1.0f, 1.0f, 1.0f),
    blinkColor(0.9f, 0.9f, 0.9f, 1.0f),
    pressedOffset(0.0015f, 0.0015f),
    align(Center),
    border(0.005f, 0.0f),
    clipping(true),
    wordBreak(false),
    vCenter(true)
{
}

nGuiTextLabel::~nGuiTextLabel()
{
}

void nGuiTextLabel::SetText(const char* text)
{
    // A null text is rejected by the assert. An empty string is allowed, and RenderText then skips
    // drawing altogether.
    n_assert(text);
    this->text = text;
}

const char* nGuiTextLabel::GetText() const
{
    return this->text.Get();
}

void nGuiTextLabel::SetFont(const char* name)
{
    n_assert(name);
    this->fontName = name;
}

void nGuiTextLabel::SetColor(const vector4& c)
{
    this->color = c;
}

nFont2* nGuiTextLabel::ValidateFont()
{
    // The lookup happens only while refFont is empty. Later calls reuse the same font whatever
    // fontName now holds.
    if (!this->refFont.isvalid())
    {
        nResource* font = nResourceServer::Instance()->FindResource(this->fontName, nResource::Font);
        if (nullptr == font)
        {
            // A font name the resource server does not know ends the program here instead of
            // drawing without a font.
            n_fatal_error("nGuiTextLabel %s: Unknown font '%s'!", this->GetName(), this->fontName.Get());
        }
        this->refFont = static_cast<nFont2*>(font);
    }
    return this->refFont.get();
}

bool nGuiTextLabel::Render()
{
    if (!this->shown)
    {
        return false;
    }
    // The label's brush is drawn first so that the text lands on top of it.
    nGuiLabel::Render();
    this->RenderText(false);
    return true;
}

void nGuiTextLabel::RenderText(bool pressed)
{
    // When the text is empty the method returns before the font is looked up or any state of the
    // graphics server is touched.
    if (this->text.IsEmpty())
    {
        return;
    }
    nGfxServer2::Instance()->SetFont(this->ValidateFont());

    uint flags;
    switch (this->align)
    {
    case Left:
        flags = nGfxServer2::Left;
        break;
    case Right:
        flags = nGfxServer2::Right;
        break;
    // Center and any alignment value other than Left and Right both draw the text centred.
    default:
        flags = nGfxServer2::Center;
        break;
    }
    if (!this->clipping)
    {
        flags |= nGfxServer2::NoClip;
    }
    if (this->wordBreak)
    {
        flags |= nGfxServer2::WordBreak;
    }
    if (this->vCenter)
    {
        flags |= nGfxServer2::VCenter;
    }

    rectangle r = this->GetScreenSpaceRect();
    // The border pulls both corners inward. A rect spanning x 0.1 to 0.5 with border (0.005, 0)
    // draws text between 0.105 and 0.495.
    r.v0 += this->border;
    r.v1 -= this->border;
    vector4 textColor = this->color;
    // A pressed label ignores blinking. Otherwise, a blinking label at time 1.0 gets fmod 0.4,
    // which is above 0.3, so it uses blinkColor for the second half of every 0.6 period.
    if (pressed)
    {
        // Both corners move by the same offset, so the text keeps its size and only shifts, here
        // by 0.0015 on each axis.
        r.v0 += this->pressedOffset;
        r.v1 += this->pressedOffset;
    }
    else if (this->blinking && (fmod(nGuiServer::Instance()->GetTime(), 0.6) > 0.3))
    {
        // the text has its own blink period; blinkRate drives only the brush
        textColor = this->blinkColor;
    }
    nGuiServer::Instance()->DrawText(this->GetText(), textColor, r, flags);
}

vector2 nGuiTextLabel::GetTextExtent()
{
    nFont2* font = this->ValidateFont();
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The current font is kept in an nRef so that it can be put back after measuring. get_unsafe
    // then yields null if there was no previous font.
    nRef<nFont2> previous(gfx->GetFont());
    gfx->SetFont(font);
    const vector2 extent = gfx->GetTextExtent(nString(this->GetText()));
    gfx->SetFont(previous.get_unsafe());
    return extent;
}

bool nGuiTextLabel::StringToAlignment(const char* str, Alignment& a)
{
    // Alignment(i) uses the array index as the value, so these names must stay in the same order
    // as the enum they map to.
    static const char* const names[] = {"left", "center", "right"};
    for (int i = 0; i < 3; i++)
    {
        // A null string matches nothing and returns false, leaving a unchanged.
        if (str && 0 == strcmp(str, names[i]))
        {
            a = Alignment(i);
            return true;
        }
    }
    return false;
}

const char* nGuiTextLabel::AlignmentToString(Alignment a)
{
    switch (a)
    {
    case Left:
        return "left";
    case Right:
        return "right";
    default:
        return "center";
    }
}

// Reads an optional sign and the digits that follow any leading whitespace, then clamps the result
// to the int range. " -42abc" gives -42, "abc", "" and null give 0, and "99999999999" gives
// INT_MAX.
int nGuiTextLabel::LeadingInt(const char* str)
{
    // bytes as unsigned: texts may hold characters above 127
    const uchar* p = reinterpret_cast<const uchar*>(str ? str : "");
    while (' ' == *p || '\t' == *p || '\n' == *p || '\r' == *p || '\v' == *p || '\f' == *p)
    {
        p++;
    }
    bool negative = false;
    if ('-' == *p || '+' == *p)
    {
        negative = ('-' == *p);
        p++;
    }
    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Digits stop being added once the value passes INT_MAX, so the long long can never
        // overflow. The remaining digits are still skipped.
        if (value <= INT_MAX)
        {
            value = value * 10 + (*p - '0');
        }
        p++;
    }
    // For "-2147483648" the value reaches 2147483648 and is negated, which gives exactly INT_MIN,
    // so the clamps below leave it unchanged.
    if (negative)
    {
        value = -value;
    }
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    return int(value);
}
