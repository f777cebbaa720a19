#ifndef N_GUILIBRARYBROWSERWINDOW_H
#define N_GUILIBRARYBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiLibraryBrowserWindow: what the windows that load objects of the
//  object library "proj:export/gfxlib" into the node list's preview scenes
//  share: a category browser over the library with letter navigation and
//  a Reset Time button that restarts the clock, built with the rest of
//  the subclass's content at show and released at hide. Without a node
//  list (a program that shows no previews) nothing loads.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"

class nGuiCategoryBrowser;
class nGuiTextButton;
class nNodeList;

class nGuiLibraryBrowserWindow : public nGuiClientWindow
{
public:
    nGuiLibraryBrowserWindow();

    /// the frame, then the subclass's content in the current skin's looks
    void OnShow() override;
    void OnHide() override;
    /// Reset Time restarts the clock
    void OnEvent(const nGuiEvent& event) override;

    /// the browser of the object library, null while hidden
    nGuiCategoryBrowser* GetCategoryBrowser() const { return this->refCatBrowser.get_unsafe(); }

    /// the kernel clock starts again from 0
    static void ResetTime();
    /// the node list, or null with a message: a program that shows no
    /// previews makes none
    static nNodeList* PreviewScenes(const nString& path);

protected:
    ~nGuiLibraryBrowserWindow() override;

    /// the subclass's widgets in the layout; none here
    virtual void ShowContent();
    /// while the content is built: the Reset Time button on the bottom edge
    /// right of `rightOf`, then the library browser placed by the rules
    void PlaceTimeAndBrowser(nGuiWidget* rightOf, std::initializer_list<Rule> browserRules);

    nRef<nGuiCategoryBrowser> refCatBrowser;
    nRef<nGuiTextButton> refTimeButton;
};

#endif
