#ifndef N_GUISETTINGSFORM_H
#define N_GUISETTINGSFORM_H
//------------------------------------------------------------------------------
//  nGuiSettingsForm: a dialog over preference settings: one row per
//  setting, a caption and either a row of option buttons (a choice) or a
//  slider (a whole number between two bounds), and "Ok" and "Cancel" at the
//  bottom corners. Every show builds the rows and reads the stored values
//  from the preference server (a missing key gives the row's default); Ok
//  writes them back and posts DialogOk, Cancel posts DialogCancel.
//
//  Each row's caption is as high as the row's control, so the rows stack
//  without overlapping and the caption's text sits beside the control.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "util/narray.h"
#include "util/nstring.h"

class nGuiCheckButtonGroup2;
class nGuiHoriSliderGroup;
class nGuiTextButton;
class nGuiTextLabel;
class nPrefServer;

class nGuiSettingsForm : public nGuiFormLayout
{
public:
    nGuiSettingsForm();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// a row of option buttons, one per choice (at least one); the row's
    /// index among the choice rows
    int AddChoiceSetting(const char* key, const char* label, const nArray<nString>& choices, int defaultIndex);
    /// a slider row from the minimum to the maximum; its index among the
    /// slider rows
    int AddSliderSetting(const char* key, const char* label, int minValue, int maxValue, int defaultValue);
    int GetNumChoiceSettings() const { return this->choiceSettings.Size(); }
    int GetNumSliderSettings() const { return this->sliderSettings.Size(); }
    void SetCompanyName(const char* name) { this->companyName = name; }
    void SetApplicationName(const char* name) { this->applicationName = name; }
    void SetOkText(const char* text) { this->okText = text; }
    void SetCancelText(const char* text) { this->cancelText = text; }
    /// the controls while shown, null otherwise
    nGuiCheckButtonGroup2* GetChoiceGroup(int i) const { return this->choiceSettings[i].refGroup.get_unsafe(); }
    nGuiHoriSliderGroup* GetSliderGroup(int i) const { return this->sliderSettings[i].refSlider.get_unsafe(); }
    nGuiTextButton* GetOkButton() const { return this->refOkButton.get_unsafe(); }
    nGuiTextButton* GetCancelButton() const { return this->refCancelButton.get_unsafe(); }

    /// the stored values into the controls
    void Load();
    /// the controls' values into the store
    void Save();

protected:
    ~nGuiSettingsForm() override;

    struct ChoiceSetting
    {
        nString key;
        nString label;
        nArray<nString> choices;
        int defaultIndex = 0;
        nRef<nGuiTextLabel> refLabel;
        nRef<nGuiCheckButtonGroup2> refGroup;
    };
    struct SliderSetting
    {
        nString key;
        nString label;
        int minValue = 0;
        int maxValue = 0;
        int defaultValue = 0;
        nRef<nGuiTextLabel> refLabel;
        nRef<nGuiHoriSliderGroup> refSlider;
    };

    /// the preference server, open with the form's names; null (and a
    /// message) when there is none or it cannot be opened for the form
    nPrefServer* OpenPrefs(const char* caller);
    /// a row's caption, shown, below the caption above (null: at the top)
    nGuiTextLabel* NewCaption(const char* name, const char* text, nGuiTextLabel* above);
    /// the row's shown control beside its caption, centred in the row; the
    /// caption becomes as high as the row
    void PlaceControl(nGuiWidget* control, nGuiTextLabel* caption, nGuiTextLabel* above);
    nGuiTextButton* NewButton(const char* name, const char* text);

    nArray<ChoiceSetting> choiceSettings;
    nArray<SliderSetting> sliderSettings;
    nString companyName;
    nString applicationName;
    nString okText;
    nString cancelText;
    nRef<nGuiTextButton> refOkButton;
    nRef<nGuiTextButton> refCancelButton;
};

#endif
