#ifndef N_GUIGRAPHICSBROWSERWINDOW_H
#define N_GUIGRAPHICSBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiGraphicsBrowserWindow: "Graphics Object Browser", a library browser
//  that loads the selected object into the node list's preview scenes:
//  Load (or a double click) replaces the scenes with the light stage and
//  the object, Append adds the object, Reset Time restarts the clock.
//------------------------------------------------------------------------------
#include "gui/nguilibrarybrowserwindow.h"

class nGuiGraphicsBrowserWindow : public nGuiLibraryBrowserWindow
{
public:
    nGuiGraphicsBrowserWindow();

    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

protected:
    ~nGuiGraphicsBrowserWindow() override;

    void ShowContent() override;

    /// the preview scenes become the light stage and the object
    void ReplaceScene(const nString& path);

    nRef<nGuiTextButton> refLoadButton;
    nRef<nGuiTextButton> refAppendButton;
};

#endif
