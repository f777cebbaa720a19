#ifndef N_GUITABBEDLAYOUT_H
#define N_GUITABBEDLAYOUT_H
//------------------------------------------------------------------------------
//  nGuiTabbedLayout: a row of tab buttons along its top edge ("TabButton<i>",
//  check buttons), each with a form layout below it ("ChildForm<i>"); only
//  the active tab's layout is shown. Scripts fill the child layouts
//  ("getchildlayoutat").
//
//  The tabs exist from SetNumTabs() until the next SetNumTabs() or the
//  layout's end; the attachments that place them are made when the layout
//  is shown and dropped when it is hidden.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"

class nGuiCheckButton;

class nGuiTabbedLayout : public nGuiFormLayout
{
public:
    nGuiTabbedLayout();

    void OnShow() override;
    void OnHide() override;
    /// a click on a tab makes it the active one
    void OnEvent(const nGuiEvent& event) override;
    /// releases the old tabs with their content; fewer than one is refused
    virtual void SetNumTabs(int num);

    int GetNumTabs() const { return this->tabs.Size(); }
    /// shows that tab's layout; an index outside the tabs is refused
    void SetActiveTab(int index);
    int GetActiveTab() const { return this->activeTab; }
    /// null (with a message) for an index outside the tabs
    nGuiCheckButton* GetTabButtonAt(int index) const;
    nGuiFormLayout* GetChildLayoutAt(int index) const;

protected:
    ~nGuiTabbedLayout() override;

    struct Tab
    {
        nRef<nGuiCheckButton> refTabButton;
        nRef<nGuiFormLayout> refChildLayout;
    };

    /// the active tab's button on and layout shown, the others off and hidden
    void UpdateTabs();
    /// the attachments of the tab buttons and layouts
    void AttachTabs();
    bool IsValidIndex(int index, const char* caller) const;

    nArray<Tab> tabs;
    int activeTab;
    /// shown: the attachments exist and the layout listens to events
    bool live;
};

#endif
