//------------------------------------------------------------------------------
//  nGuiFormLayout
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nkernelserver.h"

#include <cstring>

// Registers the class with its script commands as a child of nguiwidget.
N_IMPLEMENT_CLASS_CMDS(nGuiFormLayout, "nguiwidget")

nGuiFormLayout::nGuiFormLayout() :
    attachments(16, 16)
{
}

nGuiFormLayout::~nGuiFormLayout()
{
}

// Maps "top", "bottom", "left" and "right" to edges by their offset from Top, which relies on that
// enum order. Centred edges have no name here, and null or unknown text gives InvalidEdge.
nGuiFormLayout::Edge nGuiFormLayout::StringToEdge(const char* str)
{
    static const char* const names[] = {"top", "bottom", "left", "right"};
    for (int i = 0; i < 4; i++)
    {
        if (str && 0 == strcmp(str, names[i]))
        {
            return Edge(Top + i);
        }
    }
    return InvalidEdge;
}

// Rules are kept in the order they were added, and the index of the new rule is returned, starting
// at 0. Duplicates are kept; since UpdateLayout applies them in order, a later rule on the same
// edge wins.
int nGuiFormLayout::Append(AttachType type, nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset)
{
    Attachment a;
    a.type = type;
    a.widget = widget;
    a.other = other;
    a.edge = edge;
    a.offset = offset;
    this->attachments.Append(a);
    return this->attachments.Size() - 1;
}

int nGuiFormLayout::AttachForm(nGuiWidget* widget, Edge edge, float offset)
{
    n_assert2(widget, "a rule needs the widget it places");
    return this->Append(Form, widget, edge, nullptr, offset);
}

int nGuiFormLayout::AttachWidget(nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset)
{
    n_assert2(widget && other, "a widget rule needs both widgets");
    return this->Append(Widget, widget, edge, other, offset);
}

// Here the value is a fraction of the form's width or height, not a fixed offset.
int nGuiFormLayout::AttachPos(nGuiWidget* widget, Edge edge, float pos)
{
    n_assert2(widget, "a rule needs the widget it places");
    return this->Append(Pos, widget, edge, nullptr, pos);
}

void nGuiFormLayout::ClearAttachments()
{
    // Widgets keep the rects that were last set on them.
    this->attachments.Clear();
}

void nGuiFormLayout::SetRect(const rectangle& r)
{
    // The children are laid out only while shown, using the new rect before it is stored.
    if (this->IsShown())
    {
        this->UpdateLayout(r);
    }
    nGuiWidget::SetRect(r);
}

// Clamps the rect's size along the anchor's axis to the widget's minimum and maximum. The anchored
// edge stays put and the opposite edge moves; centred anchors resize around the middle. For
// example, a Bottom anchor with y from 0.2 to 0.9 and a maximum height of 0.5 moves v0.y to 0.4.
// If the minimum exceeds the maximum, the minimum wins because it is tested first.
void nGuiFormLayout::ApplySizeLimits(nGuiWidget* widget, rectangle& r, Edge anchor)
{
    const vector2& minSize = widget->GetMinSize();
    const vector2& maxSize = widget->GetMaxSize();
    // Top, Bottom and VCenter limit the height; every other anchor limits the width.
    const bool vertical = (Top == anchor) || (Bottom == anchor) || (VCenter == anchor);
    const float extent = vertical ? r.Height() : r.Width();
    const float lo = vertical ? minSize.y : minSize.x;
    const float hi = vertical ? maxSize.y : maxSize.x;
    float limited = extent;
    if (extent < lo)
    {
        limited = lo;
    }
    else if (extent > hi)
    {
        limited = hi;
    }
    else
    {
        return;
    }
    switch (anchor)
    {
    case Top:
        r.v1.y = r.v0.y + limited;
        break;
    case Bottom:
        r.v0.y = r.v1.y - limited;
        break;
    case Left:
        r.v1.x = r.v0.x + limited;
        break;
    case Right:
        r.v0.x = r.v1.x - limited;
        break;
    case HCenter:
    {
        const float c = (r.v0.x + r.v1.x) * 0.5f;
        r.v0.x = c - limited * 0.5f;
        r.v1.x = c + limited * 0.5f;
        break;
    }
    case VCenter:
    {
        const float c = (r.v0.y + r.v1.y) * 0.5f;
        r.v0.y = c - limited * 0.5f;
        r.v1.y = c + limited * 0.5f;
        break;
    }
    default:
        break;
    }
}

// Puts the widget's middle at pos times the form size and keeps its current size, then applies the
// limits. For example, w 1, pos 0.5 and width 0.2 give 0.4 to 0.6. Any other edge leaves r
// unchanged.
void nGuiFormLayout::Centre(nGuiWidget* widget, rectangle& r, Edge edge, float pos, float w, float h)
{
    if (HCenter == edge)
    {
        const float width = r.Width();
        r.v0.x = w * pos - width * 0.5f;
        r.v1.x = w * pos + width * 0.5f;
        ApplySizeLimits(widget, r, HCenter);
    }
    else if (VCenter == edge)
    {
        const float height = r.Height();
        r.v0.y = h * pos - height * 0.5f;
        r.v1.y = h * pos + height * 0.5f;
        ApplySizeLimits(widget, r, VCenter);
    }
}

// formRect supplies only the width and height, and all positions are relative to the form's own
// origin. Rules whose widget has died are skipped. Widget rules run last, so the widgets they
// refer to have already been placed by form and position rules.
void nGuiFormLayout::UpdateLayout(const rectangle& formRect)
{
    const float w = formRect.Width();
    const float h = formRect.Height();
    const int num = this->attachments.Size();

    // form and position rules
    for (int i = 0; i < num; i++)
    {
        const Attachment& a = this->attachments[i];
        nGuiWidget* widget = a.widget.get_unsafe();
        if ((Widget == a.type) || (nullptr == widget))
        {
            continue;
        }
        rectangle r = widget->GetRect();
        const float off = a.offset;
        if (Form == a.type)
        {
            switch (a.edge)
            {
            case Top:
                r.v0.y = off;
                break;
            case Bottom:
                // The Bottom and Right offsets count inward from the far side. With h 1 and offset
                // 0.005, the bottom lands at 0.995.
                r.v1.y = h - off;
                break;
            case Left:
                r.v0.x = off;
                break;
            case Right:
                r.v1.x = w - off;
                break;
            default:
                break;
            }
            // A centred edge on a form rule changes nothing, but the rect is still set again.
            if ((HCenter != a.edge) && (VCenter != a.edge))
            {
                ApplySizeLimits(widget, r, a.edge);
            }
        }
        else
        {
            switch (a.edge)
            {
            case Top:
                // For example, Top with 0.5 on a height of 0.8 puts the top at 0.4.
                r.v0.y = h * off;
                ApplySizeLimits(widget, r, Top);
                break;
            case Bottom:
                r.v1.y = h * off;
                ApplySizeLimits(widget, r, Bottom);
                break;
            case Left:
                r.v0.x = w * off;
                ApplySizeLimits(widget, r, Left);
                break;
            case Right:
                r.v1.x = w * off;
                ApplySizeLimits(widget, r, Right);
                break;
            default:
                Centre(widget, r, a.edge, off, w, h);
                break;
            }
        }
        widget->SetRect(r);
    }

    // centre again the widgets whose size later rules changed
    for (int i = 0; i < num; i++)
    {
        const Attachment& a = this->attachments[i];
        nGuiWidget* widget = a.widget.get_unsafe();
        // For a non-centred position rule, Centre leaves the rect as it is, so only HCenter and
        // VCenter rules move here.
        if ((Pos != a.type) || (nullptr == widget))
        {
            continue;
        }
        rectangle r = widget->GetRect();
        Centre(widget, r, a.edge, a.offset, w, h);
        widget->SetRect(r);
    }

    // widget rules
    for (int i = 0; i < num; i++)
    {
        const Attachment& a = this->attachments[i];
        nGuiWidget* widget = a.widget.get_unsafe();
        nGuiWidget* other = a.other.get_unsafe();
        // A rule whose other widget is gone is skipped, and the widget keeps the place the earlier
        // passes gave it.
        if ((Widget != a.type) || (nullptr == widget) || (nullptr == other))
        {
            continue;
        }
        rectangle r = widget->GetRect();
        const rectangle& o = other->GetRect();
        // The widget goes next to the facing side of the other widget. For example, a Bottom rule
        // against an Ok button whose top is 0.95, with offset 0.005, ends the widget at 0.945.
        switch (a.edge)
        {
        case Top:
            r.v0.y = o.v1.y + a.offset;
            ApplySizeLimits(widget, r, Top);
            break;
        case Bottom:
            r.v1.y = o.v0.y - a.offset;
            ApplySizeLimits(widget, r, Bottom);
            break;
        case Left:
            r.v0.x = o.v1.x + a.offset;
            ApplySizeLimits(widget, r, Left);
            break;
        case Right:
            r.v1.x = o.v0.x - a.offset;
            ApplySizeLimits(widget, r, Right);
            break;
        default:
            break;
        }
        widget->SetRect(r);
    }
}
