//------------------------------------------------------------------------------
//  nGuiContextMenu
//------------------------------------------------------------------------------
#include "gui/nguicontextmenu.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"

N_IMPLEMENT_CLASS_CMDS(nGuiContextMenu, "nguiclientwindow")

namespace
{
/// room beside the widest entry text
const float entryPadding = 0.01f;
}

// Entries and their buttons both start with room for 8 and grow by 8; selectedIndex is -1 while no
// entry has been chosen.
nGuiContextMenu::nGuiContextMenu() :
    entries(8, 8),
    entryButtons(8, 8),
    selectedIndex(-1)
{
}

nGuiContextMenu::~nGuiContextMenu()
{
}

// Only stores the text: buttons are made from the entries in OnShow, so an entry added while the
// menu is shown appears only after it is hidden and shown again.
void nGuiContextMenu::AddEntry(const char* entry)
{
    n_assert2(entry, "an entry needs a text");
    this->entries.Append(nString(entry));
}

void nGuiContextMenu::OnShow()
{
    if (this->FrameExists())
    {
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    nGuiSkin* skin = guiServer->GetSkin();
    n_assert2(skin, "the menu takes its text colour from the current skin");
    // Each show starts with no flags and no selection, and the menu is modal and drawn without a
    // background brush of its own.
    this->windowFlags = 0;
    this->selectedIndex = -1;
    this->SetModal(true);
    this->SetDefaultBrush(nullptr);
    nGuiClientWindow::OnShow();

    nGuiFormLayout* layout = this->refFormLayout.get();
    float widest = 0.0f;
    this->BeginContent();
    // Stacks one button per entry: the first is pinned to the form's top and each later one to the
    // button above it, while both sides stay on the form's edges; the buttons are named Entry0,
    // Entry1 and so on.
    for (int i = 0; i < this->entries.Size(); i++)
    {
        nString name;
        name.Format("Entry%d", i);
        nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", name.Get());
        btn->SetText(this->entries[i].Get());
        btn->SetColor(skin->GetMenuTextColor());
        btn->SetFont("GuiSmall");
        btn->SetAlignment(nGuiTextLabel::Left);
        btn->SetDefaultBrush("menu_n");
        btn->SetPressedBrush("menu_h");
        btn->SetHighlightBrush("menu_h");
        layout->AttachForm(btn, nGuiFormLayout::Left, 0.0f);
        layout->AttachForm(btn, nGuiFormLayout::Right, 0.0f);
        if (0 == i)
        {
            layout->AttachForm(btn, nGuiFormLayout::Top, 0.0f);
        }
        else
        {
            layout->AttachWidget(btn, nGuiFormLayout::Top, this->entryButtons.Back().get(), 0.0f);
        }
        this->entryButtons.Append(nRef<nGuiTextButton>(btn));
        btn->Show();
        // Tracks the widest text so that every entry gets the same width.
        widest = n_max(widest, btn->GetTextExtent().x);
    }
    this->EndContent();

    // For example, three entries whose widest text is 0.12 wide, with a menu_n brush 0.03 high,
    // give entries of 0.13 by 0.03 and a menu 0.09 high.
    const vector2 entrySize(widest + entryPadding, guiServer->ComputeScreenSpaceBrushSize("menu_n").y);
    for (int i = 0; i < this->entryButtons.Size(); i++)
    {
        this->entryButtons[i]->SetMinSize(entrySize);
        this->entryButtons[i]->SetMaxSize(entrySize);
    }

    // at the pointer, one pixel off, inside the screen
    const vector2 topLeft = guiServer->GetMousePos() + guiServer->GetPixelSize();
    const rectangle r(topLeft.x, topLeft.y, topLeft.x + entrySize.x,
                      topLeft.y + float(this->entryButtons.Size()) * entrySize.y);
    this->SetRect(nGuiServer::ClampRectToScreen(r));
    this->UpdateLayout(this->rect);
}

void nGuiContextMenu::OnHide()
{
    for (int i = 0; i < this->entryButtons.Size(); i++)
    {
        ReleaseChild(this->entryButtons[i], "an entry button dies with the menu's content");
    }
    // Emptied so the next OnShow builds a fresh set; the entry texts stay, so the same menu can be
    // shown again.
    this->entryButtons.Clear();
    nGuiClientWindow::OnHide();
}

void nGuiContextMenu::OnEvent(const nGuiEvent& event)
{
    // Any right button release closes the menu; only a release from one of its own buttons, with
    // the pointer still inside it, records that index and posts MenuEntrySelected before closing.
    if (nGuiEvent::RButtonUp == event.GetType())
    {
        nGuiServer* guiServer = nGuiServer::Instance();
        for (int i = 0; i < this->entryButtons.Size(); i++)
        {
            // get_unsafe may give null for a released button, which the test below skips.
            nGuiTextButton* btn = this->entryButtons[i].get_unsafe();
            if (btn && (btn == event.GetWidget()) && btn->Inside(guiServer->GetMousePos()))
            {
                this->selectedIndex = i;
                this->PutEvent(nGuiEvent::MenuEntrySelected);
                break;
            }
        }
        this->Close();
    }
    nGuiClientWindow::OnEvent(event);
}
