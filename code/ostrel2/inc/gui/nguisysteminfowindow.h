#ifndef N_GUISYSTEMINFOWINDOW_H
#define N_GUISYSTEMINFOWINDOW_H
//------------------------------------------------------------------------------
//  nGuiSystemInfoWindow: "System Information", listed anew every frame:
//  the folders the main assigns lead to, the engine time, and how many
//  resources of each kind the resource server holds and their sizes.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"

class nGuiTextView;
class nResourceServer;

class nGuiSystemInfoWindow : public nGuiClientWindow
{
public:
    nGuiSystemInfoWindow();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;

    /// the view lists the folders, the time and the resources
    void UpdateText();
    /// null while hidden
    nGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }

protected:
    ~nGuiSystemInfoWindow() override;

    nAutoRef<nResourceServer> refResourceServer;
    nRef<nGuiTextView> refTextView;
};

#endif
