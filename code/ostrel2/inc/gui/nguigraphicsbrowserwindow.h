#ifndef N_GUIGRAPHICSBROWSERWINDOW_H
#define N_GUIGRAPHICSBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiGraphicsBrowserWindow: "Graphics Object Browser", a category
//  browser over the object library "proj:export/gfxlib" that loads the
//  selected object into the node list's preview scenes: Load (or a double
//  click) replaces the scenes with the light stage and the object, Append
//  adds the object, Reset Time restarts the clock. Without a node list
//  (a program that shows no previews) nothing loads.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"

class nGuiCategoryBrowser;
class nGuiTextButton;
class nNodeList;

class nGuiGraphicsBrowserWindow : public nGuiClientWindow
{
public:
    nGuiGraphicsBrowserWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the browser of the object library, null while hidden
    nGuiCategoryBrowser* GetCategoryBrowser() const { return this->refCatBrowser.get_unsafe(); }

    /// a category browser of the working object over the object library,
    /// with letter navigation
    static nGuiCategoryBrowser* NewLibraryBrowser();
    /// the kernel clock starts again from 0
    static void ResetTime();
    /// the node list, or null with a message: a program that shows no
    /// previews makes none
    static nNodeList* PreviewScenes(const nString& path);

protected:
    ~nGuiGraphicsBrowserWindow() override;

    /// the preview scenes become the light stage and the object
    void ReplaceScene(const nString& path);

    nRef<nGuiCategoryBrowser> refCatBrowser;
    nRef<nGuiTextButton> refLoadButton;
    nRef<nGuiTextButton> refAppendButton;
    nRef<nGuiTextButton> refTimeButton;
};

#endif
