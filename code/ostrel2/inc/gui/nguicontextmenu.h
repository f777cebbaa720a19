#ifndef N_GUICONTEXTMENU_H
#define N_GUICONTEXTMENU_H
//------------------------------------------------------------------------------
//  nGuiContextMenu: a modal, frameless list of text entries that opens at
//  the mouse pointer, kept inside the screen. Releasing the right mouse
//  button over an entry selects it (MenuEntrySelected, with the menu as the
//  widget); any right-button release closes the menu. The owner reads the
//  chosen index from GetSelectedIndex(): -1 while none.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "util/narray.h"

class nGuiTextButton;

class nGuiContextMenu : public nGuiClientWindow
{
public:
    nGuiContextMenu();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// takes effect at the next show
    void AddEntry(const char* entry);
    int GetNumEntries() const { return this->entries.Size(); }
    int GetSelectedIndex() const { return this->selectedIndex; }

protected:
    ~nGuiContextMenu() override;

    nArray<nString> entries;
    nArray<nRef<nGuiTextButton>> entryButtons;
    int selectedIndex;
};

#endif
