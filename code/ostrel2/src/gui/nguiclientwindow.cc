//------------------------------------------------------------------------------
//  nGuiClientWindow
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nGuiClientWindow, "nguiwindow")

namespace
{
/// the close button's distance from the window's right edge
const float closeButtonGap = 0.005f;
}

// The window starts hidden with all four frame features on, covering 0.1 to 0.6 of the screen on
// both axes, with fades of 0.2 each way. titleHeight stays 0 until OnShow measures the title bar
// brush.
nGuiClientWindow::nGuiClientWindow() :
    title("NoTitle"),
    windowFlags(Movable | Resizable | CloseButton | TitleBar),
    moving(false),
    resizing(false),
    dragStartMousePos(0.0f, 0.0f),
    dragStartRect(0.0f, 0.0f, 0.0f, 0.0f),
    titleHeight(0.0f)
{
    this->shown = false;
    this->rect = rectangle(0.1f, 0.1f, 0.6f, 0.6f);
    this->fadeInTime = 0.2;
    this->fadeOutTime = 0.2;
}

nGuiClientWindow::~nGuiClientWindow()
{
}

void nGuiClientWindow::SetFlag(int flag, bool b)
{
    // The title bar, close button and size button are built from these flags at OnShow. Movability
    // is also read on every title bar event.
    if (b)
    {
        this->windowFlags |= flag;
    }
    else
    {
        this->windowFlags &= ~flag;
    }
}

void nGuiClientWindow::SetTitle(const char* t)
{
    // A null title becomes empty. A title bar that already exists takes the text at once;
    // otherwise the text is used at the next OnShow.
    this->title = t ? t : "";
    if (this->refTitleBar.isvalid())
    {
        this->refTitleBar->SetText(this->title.Get());
    }
}

vector4 nGuiClientWindow::GetWindowBorder() const
{
    nGuiSkin* skin = nGuiServer::Instance()->GetSkin();
    n_assert2(skin, "the window border comes from the current skin");
    return skin->GetWindowBorder();
}

void nGuiClientWindow::BeginContent()
{
    // The layout exists only between OnShow and OnHide. Content widgets are created between
    // BeginContent and EndContent, and each BeginContent needs its EndContent.
    n_assert2(this->refFormLayout.isvalid(), "the content goes into the layout of a shown window");
    nKernelServer::Instance()->PushCwd(this->refFormLayout.get());
}

void nGuiClientWindow::EndContent()
{
    nKernelServer::Instance()->PopCwd();
}

void nGuiClientWindow::AttachToLayout(nGuiWidget* widget, float top, float left, float right, float bottom)
{
    // Like the other layout helpers, this needs the layout that OnShow creates.
    nGuiFormLayout* layout = this->refFormLayout.get();
    layout->AttachForm(widget, nGuiFormLayout::Top, top);
    layout->AttachForm(widget, nGuiFormLayout::Left, left);
    layout->AttachForm(widget, nGuiFormLayout::Right, right);
    layout->AttachForm(widget, nGuiFormLayout::Bottom, bottom);
}

void nGuiClientWindow::AttachBelow(nGuiWidget* widget, nGuiWidget* above, float gap)
{
    nGuiFormLayout* layout = this->refFormLayout.get();
    // Without a widget above, the widget pins to the layout's top. Either way it spans the width
    // with the gap on both sides and leaves its bottom free, so calls can chain one widget under
    // another.
    if (above)
    {
        layout->AttachWidget(widget, nGuiFormLayout::Top, above, gap);
    }
    else
    {
        layout->AttachForm(widget, nGuiFormLayout::Top, gap);
    }
    layout->AttachForm(widget, nGuiFormLayout::Left, gap);
    layout->AttachForm(widget, nGuiFormLayout::Right, gap);
}

void nGuiClientWindow::Place(nGuiWidget* widget, std::initializer_list<Rule> rules)
{
    nGuiFormLayout* layout = this->refFormLayout.get();
    for (const Rule& r : rules)
    {
        // A rule that names another widget attaches to it; a rule with none attaches to the form.
        if (r.other)
        {
            layout->AttachWidget(widget, r.edge, r.other, r.offset);
        }
        else
        {
            layout->AttachForm(widget, r.edge, r.offset);
        }
    }
    // Unlike the other attach helpers, Place also shows the widget.
    widget->Show();
}

nGuiTextEntry* nGuiClientWindow::NewTextEntry(const char* name)
{
    nGuiTextEntry* entry = nGuiNewWidget<nGuiTextEntry>("nguitextentry", name);
    entry->SetFont("GuiSmall");
    entry->SetAlignment(nGuiTextLabel::Left);
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_p");
    entry->SetHighlightBrush("textentry_h");
    entry->SetCursorBrush("textcursor");
    return entry;
}

nGuiTextButton* nGuiClientWindow::NewTextButton(const char* name, const char* text)
{
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    n_assert2(skin, "a button takes its text colour from the current skin");
    const vector2 size = guiServer->ComputeScreenSpaceBrushSize("button_n");
    nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", name);
    btn->SetFont("GuiSmall");
    btn->SetAlignment(nGuiTextLabel::Center);
    btn->SetDefaultBrush("button_n");
    btn->SetPressedBrush("button_p");
    btn->SetHighlightBrush("button_h");
    btn->SetMinSize(size);
    btn->SetMaxSize(size);
    btn->SetColor(skin->GetButtonTextColor());
    btn->SetText(text);
    return btn;
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiClientWindow::OnShow()
{
    if (this->FrameExists())
    {
        // shown already: a second set of children would shadow the first
        return;
    }
    // Any frame child that is still held means a hide did not release them all.
    n_assert2(!this->refCloseButton.isvalid() && !this->refSizeButton.isvalid() && !this->refTitleBar.isvalid(),
              "the frame's children go together: a hide released them all");
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    n_assert2(skin, "a client window takes its frame's colours from the current skin");

    // A brush chosen before the first show is kept.
    if (nullptr == this->GetDefaultBrush())
    {
        this->SetDefaultBrush("window");
    }
    this->titleHeight = guiServer->ComputeScreenSpaceBrushSize("titlebar").y;
    // A title bar 0.04 high makes the window at least 0.2 wide and 0.08 high.
    this->SetMinSize(vector2(5.0f * this->titleHeight, 2.0f * this->titleHeight));

    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);
    if (this->HasTitleBar())
    {
        nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", "TitleBar");
        btn->SetDefaultBrush("titlebar");
        btn->SetPressedBrush("titlebar");
        btn->SetHighlightBrush("titlebar");
        btn->SetText(this->title.Get());
        btn->SetColor(skin->GetTitleTextColor());
        // the text stays put while the bar is held for dragging
        btn->SetPressedOffset(vector2(0.0f, 0.0f));
        // the drag goes on when the mouse runs ahead of the bar
        btn->SetSticky(this->IsMovable());
        this->refTitleBar = btn;
    }
    if (this->HasCloseButton())
    {
        nGuiButton* btn = nGuiNewWidget<nGuiButton>("nguibutton", "CloseButton");
        btn->SetDefaultBrush("close_n");
        btn->SetPressedBrush("close_p");
        btn->SetHighlightBrush("close_h");
        this->refCloseButton = btn;
    }
    if (this->IsResizable())
    {
        nGuiButton* btn = nGuiNewWidget<nGuiButton>("nguibutton", "SizeButton");
        btn->SetDefaultBrush("size_n");
        btn->SetPressedBrush("size_p");
        btn->SetHighlightBrush("size_h");
        // Sticky, so the resize goes on when the mouse outruns the small button.
        btn->SetSticky(true);
        this->refSizeButton = btn;
    }
    // The layout is made whatever the flags are, and it holds the window's content.
    this->refFormLayout = nGuiNewWidget<nGuiFormLayout>("nguiformlayout", "Layout");
    ks->PopCwd();

    // Re-applying the window's own rectangle places the new children through SetRect.
    this->SetRect(this->rect);
    guiServer->RegisterEventListener(this);
    // shows the new children: they are created with their shown flag set
    nGuiWindow::OnShow();
}

void nGuiClientWindow::OnHide()
{
    // Listening ends before the frame's children are released, and OnShow registers again after
    // building them.
    nGuiServer::Instance()->UnregisterEventListener(this);
    // A drag in progress is dropped, so a later show does not resume it.
    this->moving = false;
    this->resizing = false;
    ReleaseChild(this->refCloseButton, "the close button dies with the frame");
    ReleaseChild(this->refSizeButton, "the size button dies with the frame");
    ReleaseChild(this->refTitleBar, "the title bar dies with the frame");
    ReleaseChild(this->refFormLayout, "the layout dies with the frame");
    nGuiWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Layout
//------------------------------------------------------------------------------

void nGuiClientWindow::UpdateLayout(const rectangle& r)
{
    nGuiServer* guiServer = nGuiServer::Instance();
    // Child rectangles are relative to the window, running from 0 at its top-left to its width and
    // height.
    const float w = r.Width();
    const float h = r.Height();
    const float t = this->titleHeight;

    if (this->refCloseButton.isvalid())
    {
        const vector2 size = guiServer->ComputeScreenSpaceBrushSize("close_n");
        // The close button is centred in the title bar's height and sits closeButtonGap from the
        // right edge. With t 0.04, a 0.03 square brush and w 0.5, it gets
        // (0.465,0.005)-(0.495,0.035).
        const float top = (t - size.y) * 0.5f;
        this->refCloseButton->SetRect(rectangle(w - size.x - closeButtonGap, top, w - closeButtonGap, top + size.y));
    }
    float layoutBottomGap = 0.0f;
    if (this->refSizeButton.isvalid())
    {
        const vector2 size = guiServer->ComputeScreenSpaceBrushSize("size_n");
        // The size button fills the bottom-right corner, and the layout ends above it.
        this->refSizeButton->SetRect(rectangle(w - size.x, h - size.y, w, h));
        layoutBottomGap = size.y;
    }
    if (this->refTitleBar.isvalid())
    {
        this->refTitleBar->SetRect(rectangle(0.0f, 0.0f, w, t));
    }
    if (this->refFormLayout.isvalid())
    {
        const vector4 border = this->GetWindowBorder();
        // The layout starts below the title bar, if there is one, and is inset by the skin border:
        // x left, y top, z right, w bottom. With a border of 0.01 all round, t 0.04, a window of
        // 0.5 by 0.4 and a size button 0.02 high, the layout is (0.01,0.05)-(0.49,0.37).
        const float top = (this->refTitleBar.isvalid() ? t : 0.0f) + border.y;
        this->refFormLayout->SetRect(rectangle(border.x, top, w - border.z, h - layoutBottomGap - border.w));
    }
}

void nGuiClientWindow::SetRect(const rectangle& r)
{
    if (this->FrameExists())
    {
        // The children are placed from the new rectangle before the window itself takes it.
        this->UpdateLayout(r);
    }
    nGuiWindow::SetRect(r);
}

//------------------------------------------------------------------------------
//  Dragging
//------------------------------------------------------------------------------

void nGuiClientWindow::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* from = event.GetWidget();
    const nGuiEvent::Type type = event.GetType();
    if (from)
    {
        // A title bar press starts a move only while the window is movable. The start mouse
        // position and rectangle are stored so that OnMouseMoved works from them instead of adding
        // up steps.
        if ((from == this->refTitleBar.get_unsafe()) && this->IsMovable())
        {
            if (nGuiEvent::ButtonDown == type)
            {
                this->moving = true;
                this->dragStartMousePos = nGuiServer::Instance()->GetMousePos();
                this->dragStartRect = this->rect;
            }
            else if (nGuiEvent::ButtonUp == type)
            {
                this->moving = false;
            }
        }
        else if ((from == this->refCloseButton.get_unsafe()) && (nGuiEvent::ButtonUp == type))
        {
            // The window closes when the close button is released, not when it is pressed.
            this->Close();
        }
        else if (from == this->refSizeButton.get_unsafe())
        {
            // There is no IsResizable check here; the size button exists only if the flag was set
            // at OnShow.
            if (nGuiEvent::ButtonDown == type)
            {
                this->resizing = true;
                this->dragStartMousePos = nGuiServer::Instance()->GetMousePos();
                this->dragStartRect = this->rect;
            }
            else if (nGuiEvent::ButtonUp == type)
            {
                this->resizing = false;
            }
        }
    }
    // Every event then goes to the base window, handled here or not.
    nGuiWindow::OnEvent(event);
}

bool nGuiClientWindow::OnMouseMoved(const vector2& mousePos)
{
    // The offset is taken from the press position, so each move is recomputed from dragStartRect
    // and errors do not pile up.
    const vector2 d = mousePos - this->dragStartMousePos;
    if (this->moving)
    {
        rectangle r = this->dragStartRect;
        r.v0 += d;
        r.v1 += d;
        // kept on the screen without changing its size
        vector2 shift(0.0f, 0.0f);
        // A start rectangle at x 0.1..0.6 dragged by -0.3 gives -0.2..0.3. The shift of 0.2 then
        // puts it at 0..0.5.
        if (r.v0.x < 0.0f)
        {
            shift.x = -r.v0.x;
        }
        else if (r.v1.x > 1.0f)
        {
            shift.x = 1.0f - r.v1.x;
        }
        if (r.v0.y < 0.0f)
        {
            shift.y = -r.v0.y;
        }
        else if (r.v1.y > 1.0f)
        {
            shift.y = 1.0f - r.v1.y;
        }
        r.v0 += shift;
        r.v1 += shift;
        this->SetRect(r);
    }
    else if (this->resizing)
    {
        // Only the bottom-right corner moves. The size never falls below minSize, and the corner
        // stops at the screen's right and bottom edges. From (0.1,0.1)-(0.6,0.6) with minSize
        // (0.2,0.08), a drag of (0.6,-0.45) gives v1 (1.2,0.15). The minimum then raises y to
        // 0.18, and the cap brings x to 1.0.
        rectangle r = this->dragStartRect;
        r.v1 += d;
        r.v1.x = n_max(r.v1.x, r.v0.x + this->minSize.x);
        r.v1.y = n_max(r.v1.y, r.v0.y + this->minSize.y);
        r.v1.x = n_min(r.v1.x, 1.0f);
        r.v1.y = n_min(r.v1.y, 1.0f);
        this->SetRect(r);
    }
    // The base window gets the move whether or not a drag is active.
    return nGuiWindow::OnMouseMoved(mousePos);
}
