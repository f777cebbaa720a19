#ifndef N_GUIFORMLAYOUT_H
#define N_GUIFORMLAYOUT_H
//------------------------------------------------------------------------------
//  nGuiFormLayout: a widget whose children are placed by attachment rules:
//  each rule ties one edge of a child to an edge of the form, to a fraction
//  of the form's size, or to the opposite edge of another child. Setting the
//  rectangle of a shown form applies the rules in three passes (form and
//  position rules, centring again, widget rules), each in the order the
//  rules were added; every child keeps its size within its minimum and
//  maximum size.
//
//  Rules do not keep their widgets alive. Widgets deriving from the form
//  empty the list when they release the children they built; a rule whose
//  widget has gone is skipped.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "kernel/nref.h"
#include "util/narray.h"

class nGuiFormLayout : public nGuiWidget
{
public:
    enum Edge
    {
        InvalidEdge = 0,
        Top = 1,
        Bottom = 2,
        Left = 3,
        Right = 4,
        HCenter = 5,
        VCenter = 6,
    };

    enum AttachType
    {
        Form = 0,
        Widget = 1,
        Pos = 2,
    };

    nGuiFormLayout();

    /// lays the children out first when the form is shown
    void SetRect(const rectangle& r) override;

    /// the edge offset away from the form's edge; the rule's index
    int AttachForm(nGuiWidget* widget, Edge edge, float offset);
    /// the edge offset away from the opposite edge of the other widget
    int AttachWidget(nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset);
    /// the edge at a fraction of the form's width or height
    int AttachPos(nGuiWidget* widget, Edge edge, float pos);
    /// applies every rule for a form of that rectangle
    void UpdateLayout(const rectangle& r);
    /// drops every rule (the storage stays)
    void ClearAttachments();
    int GetNumAttachments() const { return this->attachments.Size(); }

    /// "top", "bottom", "left", "right" (exact); InvalidEdge otherwise
    static Edge StringToEdge(const char* str);

protected:
    ~nGuiFormLayout() override;

    struct Attachment
    {
        AttachType type = Form;
        nRef<nGuiWidget> widget;
        nRef<nGuiWidget> other;
        Edge edge = InvalidEdge;
        float offset = 0.0f;
    };

    int Append(AttachType type, nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset);
    /// releases a child the widget built while shown; nothing else may hold it
    template <class T> static void ReleaseChild(nRef<T>& ref)
    {
        if (ref.isvalid())
        {
            ref->Release();
        }
        n_assert2(!ref.isvalid(), "nothing else holds a child the widget built");
    }
    /// keeps one extent of the rectangle within the widget's size limits,
    /// holding the anchored side
    static void ApplySizeLimits(nGuiWidget* widget, rectangle& r, Edge anchor);
    /// centres the rectangle on a fraction of the form's size (pos rules)
    static void Centre(nGuiWidget* widget, rectangle& r, Edge edge, float pos, float w, float h);

    nArray<Attachment> attachments;
};

#endif
