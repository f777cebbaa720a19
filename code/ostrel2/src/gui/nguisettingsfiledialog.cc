//------------------------------------------------------------------------------
//  nGuiSettingsFileDialog
//------------------------------------------------------------------------------
#include "gui/nguisettingsfiledialog.h"
#include "gui/nguisettingsmanagementwindow.h"
#include "kernel/nkernelserver.h"

// The class is registered under the superclass "nguifiledialog".
N_IMPLEMENT_CLASS(nGuiSettingsFileDialog, "nguifiledialog")

nGuiSettingsFileDialog::nGuiSettingsFileDialog()
{
    // The dialog opens in load mode on "user:options" unless this is changed before it is shown.
    this->saveMode = false;
    this->directory = "user:options";
    this->title = "Please select a file";
}

nGuiSettingsFileDialog::~nGuiSettingsFileDialog()
{
}

void nGuiSettingsFileDialog::SetSettingsWindow(nGuiSettingsManagementWindow* window)
{
    this->refSettingsWindow = window;
}

nGuiSettingsManagementWindow* nGuiSettingsFileDialog::GetSettingsWindow() const
{
    return this->refSettingsWindow.get_unsafe();
}

bool nGuiSettingsFileDialog::OnOk()
{
    // OnOk returns true in both branches. When the settings window is no longer there, the chosen
    // name is only logged.
    nGuiSettingsManagementWindow* window = this->refSettingsWindow.get_unsafe();
    if (nullptr == window)
    {
        n_log_print("nGuiSettingsFileDialog: the settings window that opened '%s' is gone; '%s' goes nowhere\n",
                    this->GetName(), this->filename.Get());
        return true;
    }
    const nString name = this->filename;
    window->SetFilename(name.Get());
    return true;
}
