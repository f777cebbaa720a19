#ifndef N_GUIHARDPOINTSBROWSERWINDOW_H
#define N_GUIHARDPOINTSBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiHardpointsBrowserWindow: "Attach Object to Hardpoint - Browser",
//  the joints of the preview scenes' skinned characters beside a category
//  browser over the object library. Attach (or a double click on an
//  object) loads the selected object tied to the selected joint; Reset
//  Time restarts the clock. Without an object or a joint nothing happens.
//------------------------------------------------------------------------------
#include "gui/nguilibrarybrowserwindow.h"

class nGuiHardpointsLister;

class nGuiHardpointsBrowserWindow : public nGuiLibraryBrowserWindow
{
public:
    nGuiHardpointsBrowserWindow();

    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// null while hidden
    nGuiHardpointsLister* GetHardpointsLister() const { return this->refHardpointsLister.get_unsafe(); }

protected:
    ~nGuiHardpointsBrowserWindow() override;

    void ShowContent() override;

    /// the selected object at the selected joint, when both are chosen
    void Attach();

    nRef<nGuiTextButton> refAttachButton;
    nRef<nGuiHardpointsLister> refHardpointsLister;
};

#endif
