#ifndef N_GUISETTINGSFILEDIALOG_H
#define N_GUISETTINGSFILEDIALOG_H
//------------------------------------------------------------------------------
//  nGuiSettingsFileDialog: the load dialog of the settings management
//  window over "user:options". Ok hands the chosen file name to that
//  window's name entry instead of posting DialogOk. The dialog may outlive
//  that window (it closes on its own): its Ok then only closes the dialog.
//------------------------------------------------------------------------------
#include "gui/nguifiledialog.h"
#include "kernel/nref.h"

class nGuiSettingsManagementWindow;

class nGuiSettingsFileDialog : public nGuiFileDialog
{
public:
    nGuiSettingsFileDialog();

    bool OnOk() override;

    /// the window that opened the dialog; not owned
    void SetSettingsWindow(nGuiSettingsManagementWindow* window);
    /// null once that window is gone
    nGuiSettingsManagementWindow* GetSettingsWindow() const;

protected:
    ~nGuiSettingsFileDialog() override;

    nRef<nGuiSettingsManagementWindow> refSettingsWindow;
};

#endif
