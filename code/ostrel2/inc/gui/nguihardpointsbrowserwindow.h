#ifndef N_GUIHARDPOINTSBROWSERWINDOW_H
#define N_GUIHARDPOINTSBROWSERWINDOW_H
//------------------------------------------------------------------------------
//  nGuiHardpointsBrowserWindow: "Attach Object to Hardpoint - Browser",
//  the joints of the preview scenes' skinned characters beside a category
//  browser over the object library. Attach (or a double click on an
//  object) loads the selected object tied to the selected joint; Reset
//  Time restarts the clock. Without an object or a joint nothing happens.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"

class nGuiCategoryBrowser;
class nGuiHardpointsLister;
class nGuiTextButton;

class nGuiHardpointsBrowserWindow : public nGuiClientWindow
{
public:
    nGuiHardpointsBrowserWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// null while hidden
    nGuiCategoryBrowser* GetCategoryBrowser() const { return this->refCatBrowser.get_unsafe(); }
    nGuiHardpointsLister* GetHardpointsLister() const { return this->refHardpointsLister.get_unsafe(); }

protected:
    ~nGuiHardpointsBrowserWindow() override;

    /// the selected object at the selected joint, when both are chosen
    void Attach();

    nRef<nGuiCategoryBrowser> refCatBrowser;
    nRef<nGuiTextButton> refAttachButton;
    nRef<nGuiTextButton> refTimeButton;
    nRef<nGuiHardpointsLister> refHardpointsLister;
};

#endif
