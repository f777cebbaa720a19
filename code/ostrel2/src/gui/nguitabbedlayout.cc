//------------------------------------------------------------------------------
//  nGuiTabbedLayout
//------------------------------------------------------------------------------
#include "gui/nguitabbedlayout.h"
#include "gui/nguicheckbutton.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"

N_IMPLEMENT_CLASS_CMDS(nGuiTabbedLayout, "nguiformlayout")

nGuiTabbedLayout::nGuiTabbedLayout() :
    tabs(4, 4),
    activeTab(0),
    live(false)
{
}

nGuiTabbedLayout::~nGuiTabbedLayout()
{
}

// Logs the caller's name and returns false for any index outside 0 to Size() - 1; with 3 tabs,
// index 3 or -1 fails.
bool nGuiTabbedLayout::IsValidIndex(int index, const char* caller) const
{
    if ((index < 0) || (index >= this->tabs.Size()))
    {
        n_log_print("nGuiTabbedLayout::%s(): '%s' has no tab %d (it has %d)\n", caller, this->GetName(), index,
                    this->tabs.Size());
        return false;
    }
    return true;
}

void nGuiTabbedLayout::SetNumTabs(int num)
{
    // A count of zero or less is refused, and the existing tabs stay as they are.
    if (num <= 0)
    {
        n_log_print("nGuiTabbedLayout::SetNumTabs(): '%s' keeps %d tabs, %d is less than one\n", this->GetName(),
                    this->tabs.Size(), num);
        return;
    }
    // the old attachments point at the tabs about to go
    this->ClearAttachments();
    // Each old tab's button and child layout are released; the asserts hold that a released object
    // leaves its reference invalid.
    for (int i = 0; i < this->tabs.Size(); i++)
    {
        Tab& tab = this->tabs[i];
        if (tab.refTabButton.isvalid())
        {
            tab.refTabButton->Release();
        }
        if (tab.refChildLayout.isvalid())
        {
            tab.refChildLayout->Release();
        }
        n_assert2(!tab.refTabButton.isvalid(), "a tab button dies with its tab");
        n_assert2(!tab.refChildLayout.isvalid(), "a tab's layout dies with its tab, content and all");
    }
    this->tabs.Clear();
    // The active index is kept if it still fits, otherwise it drops to 0; for example, active tab
    // 3 becomes 0 after SetNumTabs(2).
    if (this->activeTab >= num)
    {
        this->activeTab = 0;
    }

    nKernelServer* ks = nKernelServer::Instance();
    // The layout is the current working object while the loop runs, so the new widgets are created
    // beneath it; PopCwd restores the previous one.
    ks->PushCwd(this);
    for (int i = 0; i < num; i++)
    {
        nString name;
        Tab tab;
        // The names run TabButton0, TabButton1, and so on, with ChildForm0, ChildForm1, and so on
        // beside them.
        name.Format("TabButton%d", i);
        tab.refTabButton = nGuiNewWidget<nGuiCheckButton>("nguicheckbutton", name.Get());
        name.Format("ChildForm%d", i);
        nGuiFormLayout* childLayout = nGuiNewWidget<nGuiFormLayout>("nguiformlayout", name.Get());
        tab.refChildLayout = childLayout;
        if (i != this->activeTab)
        {
            // so that showing the tabbed layout does not show it on the way
            childLayout->Hide();
        }
        this->tabs.Append(tab);
    }
    ks->PopCwd();

    // If the layout is already showing, the new tabs are attached and shown now; otherwise OnShow
    // does this later.
    if (this->live)
    {
        this->AttachTabs();
        this->UpdateTabs();
    }
}

void nGuiTabbedLayout::SetActiveTab(int index)
{
    if (!this->IsValidIndex(index, "SetActiveTab"))
    {
        return;
    }
    this->activeTab = index;
    // While the layout is live, UpdateTabs switches the child layouts at once; before that, only
    // the button states change.
    if (this->live)
    {
        this->UpdateTabs();
    }
    else
    {
        // the flags only: the next show shows what they say
        for (int i = 0; i < this->tabs.Size(); i++)
        {
            this->tabs[i].refTabButton->SetState(i == index);
        }
    }
}

nGuiCheckButton* nGuiTabbedLayout::GetTabButtonAt(int index) const
{
    // Returns null, after logging, for an index out of range.
    return this->IsValidIndex(index, "GetTabButtonAt") ? this->tabs[index].refTabButton.get() : nullptr;
}

nGuiFormLayout* nGuiTabbedLayout::GetChildLayoutAt(int index) const
{
    return this->IsValidIndex(index, "GetChildLayoutAt") ? this->tabs[index].refChildLayout.get() : nullptr;
}

void nGuiTabbedLayout::AttachTabs()
{
    // Every button gets the size of the tabbutton_n brush as both its minimum and maximum size, so
    // all tabs are the same fixed size.
    const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize("tabbutton_n");
    const int num = this->tabs.Size();
    nGuiCheckButton* previous = nullptr;
    for (int i = 0; i < num; i++)
    {
        nGuiCheckButton* btn = this->tabs[i].refTabButton.get();
        nGuiFormLayout* childLayout = this->tabs[i].refChildLayout.get();
        btn->SetDefaultBrush("tabbutton_n");
        btn->SetHighlightBrush("tabbutton_h");
        btn->SetPressedBrush("tabbutton_p");
        btn->SetMinSize(size);
        btn->SetMaxSize(size);
        // The buttons form a row along the top: the first sits at the left edge and each later one
        // sits to the right of the one before.
        this->AttachForm(btn, Top, 0.0f);
        if (previous)
        {
            this->AttachWidget(btn, Left, previous, 0.0f);
        }
        else
        {
            this->AttachForm(btn, Left, 0.0f);
        }
        // The child layout's minimum width is the width of the whole button row; for example, 4
        // tabs of width 0.05 give 0.2.
        childLayout->SetMinSize(vector2(float(num) * size.x, size.y));
        this->AttachForm(childLayout, Left, 0.0f);
        this->AttachForm(childLayout, Right, 0.0f);
        this->AttachForm(childLayout, Bottom, 0.0f);
        // Each child layout fills the form below its own button; since all buttons share the top
        // edge and one height, every child covers the same area.
        this->AttachWidget(childLayout, Top, btn, 0.0f);
        previous = btn;
    }
}

void nGuiTabbedLayout::UpdateTabs()
{
    n_assert2((this->activeTab >= 0) && (this->activeTab < this->tabs.Size()), "the active tab is one of the tabs");
    for (int i = 0; i < this->tabs.Size(); i++)
    {
        this->tabs[i].refTabButton->SetState(i == this->activeTab);
        nGuiFormLayout* childLayout = this->tabs[i].refChildLayout.get();
        // Only the inactive layouts that are shown get hidden, and the active one is shown only if
        // it is hidden, so no Show or Hide call is repeated.
        if ((i != this->activeTab) && childLayout->IsShown())
        {
            childLayout->Hide();
        }
    }
    nGuiFormLayout* active = this->tabs[this->activeTab].refChildLayout.get();
    if (!active->IsShown())
    {
        active->Show();
    }
    // The layout is recomputed after the children change so that the shown child takes up its
    // area.
    this->UpdateLayout(this->rect);
}

void nGuiTabbedLayout::OnShow()
{
    // A repeated show does nothing while the tabs are live, so nothing is attached twice and no
    // second listener is registered.
    if (this->live)
    {
        return;
    }
    // Without tabs the widget shows as a plain form layout: it does not become live and it does
    // not listen for events.
    if (0 == this->tabs.Size())
    {
        n_log_print("nGuiTabbedLayout::OnShow(): '%s' has no tabs, 'setnumtabs' first\n", this->GetName());
        nGuiFormLayout::OnShow();
        return;
    }
    nGuiFormLayout::OnShow();
    // The base show runs before the tabs are attached, and the listener is registered last, once
    // UpdateTabs has set the buttons and children.
    this->AttachTabs();
    this->live = true;
    this->UpdateTabs();
    nGuiServer::Instance()->RegisterEventListener(this);
}

void nGuiTabbedLayout::OnHide()
{
    // The listener and the attachments are removed only if OnShow made the layout live, which
    // keeps them paired with the registration.
    if (this->live)
    {
        nGuiServer::Instance()->UnregisterEventListener(this);
        this->ClearAttachments();
        this->live = false;
    }
    nGuiFormLayout::OnHide();
}

void nGuiTabbedLayout::OnEvent(const nGuiEvent& event)
{
    // Only Action events are handled, and only while the layout is live; the event's widget is
    // compared with each tab button in turn.
    if (this->live && (nGuiEvent::Action == event.GetType()))
    {
        for (int i = 0; i < this->tabs.Size(); i++)
        {
            if (this->tabs[i].refTabButton.get_unsafe() == event.GetWidget())
            {
                // the click toggled the button: the update turns it on again
                this->activeTab = i;
                this->UpdateTabs();
                break;
            }
        }
    }
    // Every event reaches the base form layout, handled or not.
    nGuiFormLayout::OnEvent(event);
}
