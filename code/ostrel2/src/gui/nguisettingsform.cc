//------------------------------------------------------------------------------
//  nGuiSettingsForm
//------------------------------------------------------------------------------
#include "gui/nguisettingsform.h"
#include "gui/nguicheckbuttongroup2.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextlabel.h"
#include "mathlib/nmath.h"
#include "misc/nprefserver.h"

N_IMPLEMENT_CLASS(nGuiSettingsForm, "nguiformlayout")

namespace
{
/// the gap between two rows
const float rowGap = 0.01f;
/// the margin of the buttons from the form's corners
const float buttonMargin = 0.005f;
}

// Both row arrays start empty and grow by 16 entries.
nGuiSettingsForm::nGuiSettingsForm() :
    choiceSettings(0, 16),
    sliderSettings(0, 16),
    okText("Ok"),
    cancelText("Cancel")
{
}

nGuiSettingsForm::~nGuiSettingsForm()
{
}

// This only records the row; its widgets are built in OnShow, so a row added while the form is
// shown appears at the next show. The result is the row index, or -1 when there are no options.
// defaultIndex is not range-checked here.
int nGuiSettingsForm::AddChoiceSetting(const char* key, const char* label, const nArray<nString>& choices,
                                       int defaultIndex)
{
    if (choices.Empty())
    {
        n_log_print("nGuiSettingsForm %s: the choice '%s' has no options, no row added\n", this->GetName(),
                    key ? key : "");
        return -1;
    }
    ChoiceSetting row;
    row.key = key;
    row.label = label;
    row.choices = choices;
    row.defaultIndex = defaultIndex;
    this->choiceSettings.Append(row);
    return this->choiceSettings.Size() - 1;
}

int nGuiSettingsForm::AddSliderSetting(const char* key, const char* label, int minValue, int maxValue,
                                       int defaultValue)
{
    // minValue, maxValue and defaultValue are stored as given, with no check that min is below max
    // or that the default lies between them.
    SliderSetting row;
    row.key = key;
    row.label = label;
    row.minValue = minValue;
    row.maxValue = maxValue;
    row.defaultValue = defaultValue;
    this->sliderSettings.Append(row);
    return this->sliderSettings.Size() - 1;
}

//------------------------------------------------------------------------------
//  Building the rows
//------------------------------------------------------------------------------

nGuiTextLabel* nGuiSettingsForm::NewCaption(const char* name, const char* text, nGuiTextLabel* above)
{
    // The caption spans from the form's left edge to 40% of its width, right-aligned. It sits
    // rowGap below the previous caption, or at the top for the first row, and its height is capped
    // at its text height.
    nGuiSkin* skin = nGuiServer::Instance()->GetSkin();
    nGuiTextLabel* caption = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", name);
    caption->SetText(text);
    caption->SetFont(skin->GetLabelFont());
    caption->SetMinSize(vector2(0.0f, 0.0f));
    caption->SetMaxSize(vector2(1.0f, caption->GetTextExtent().y));
    caption->SetAlignment(nGuiTextLabel::Right);
    caption->SetColor(skin->GetLabelTextColor());
    this->AttachForm(caption, Left, 0.0f);
    this->AttachPos(caption, Right, 0.4f);
    if (above)
    {
        this->AttachWidget(caption, Top, above, rowGap);
    }
    else
    {
        this->AttachForm(caption, Top, 0.0f);
    }
    caption->Show();
    return caption;
}

void nGuiSettingsForm::PlaceControl(nGuiWidget* control, nGuiTextLabel* caption, nGuiTextLabel* above)
{
    // a control higher than its caption's text makes the row, and the
    // caption, that high: the next row then starts below both
    const float controlHeight = control->GetMinSize().y;
    // Example: a control 0.02 high beside a caption 0.03 high gives a row 0.03 high and a centre
    // of 0.005. A control 0.05 high makes the row and the caption 0.05 high with a centre of 0.
    const float rowHeight = n_max(controlHeight, caption->GetMaxSize().y);
    caption->SetMaxSize(vector2(1.0f, rowHeight));
    const float centre = (rowHeight - controlHeight) * 0.5f;
    // The control starts at 40% of the width, where the caption ends.
    this->AttachPos(control, Left, 0.4f);
    if (above)
    {
        this->AttachWidget(control, Top, above, rowGap + centre);
    }
    else
    {
        this->AttachForm(control, Top, centre);
    }
}

nGuiTextButton* nGuiSettingsForm::NewButton(const char* name, const char* text)
{
    nGuiServer* gui = nGuiServer::Instance();
    nGuiSkin* skin = gui->GetSkin();
    nGuiTextButton* button = nGuiNewWidget<nGuiTextButton>("nguitextbutton", name);
    button->SetText(text);
    button->SetFont(skin->GetButtonFont());
    button->SetAlignment(nGuiTextLabel::Center);
    button->SetDefaultBrush("button_n");
    button->SetPressedBrush("button_p");
    button->SetHighlightBrush("button_h");
    // The button's fixed size is the screen size of the brush "button_n".
    const vector2 size = gui->ComputeScreenSpaceBrushSize("button_n");
    button->SetMinSize(size);
    button->SetMaxSize(size);
    button->SetColor(skin->GetButtonTextColor());
    return button;
}

void nGuiSettingsForm::OnShow()
{
    nGuiServer* gui = nGuiServer::Instance();
    // The skin is asserted before any row is built, because captions, sliders and buttons all read
    // it.
    n_assert2(gui->GetSkin(), "a settings form takes its fonts and colours from the current skin");
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    // The form is the kernel's current object while the children are made, and PopCwd restores the
    // previous one before listening starts.
    ks->PushCwd(this);

    // each row: its caption, then its control beside it, centred in the row
    nGuiTextLabel* above = nullptr;
    // All choice rows come before all slider rows, whatever order they were added in. Each kind
    // numbers its widget names from 0.
    for (int i = 0; i < this->choiceSettings.Size(); i++)
    {
        ChoiceSetting& row = this->choiceSettings[i];
        nString name;
        name.Format("ChoiceLabel%d", i);
        nGuiTextLabel* caption = this->NewCaption(name.Get(), row.label.Get(), above);
        name.Format("CheckButton%d", i);
        nGuiCheckButtonGroup2* group = nGuiNewWidget<nGuiCheckButtonGroup2>("nguicheckbuttongroup2", name.Get());
        group->ClearOptions();
        for (int c = 0; c < row.choices.Size(); c++)
        {
            group->AddOption(row.choices[c].Get());
        }
        group->Show();
        this->PlaceControl(group, caption, above);
        row.refLabel = caption;
        row.refGroup = group;
        // The next row hangs under this caption, whose height PlaceControl has already raised to
        // the full row height.
        above = caption;
    }
    for (int i = 0; i < this->sliderSettings.Size(); i++)
    {
        SliderSetting& row = this->sliderSettings[i];
        nString name;
        name.Format("SliderLabel%d", i);
        nGuiTextLabel* caption = this->NewCaption(name.Get(), row.label.Get(), above);
        name.Format("Slider%d", i);
        nGuiHoriSliderGroup* slider = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", name.Get());
        slider->SetLeftText("");
        slider->SetRightText("%d");
        slider->SetLeftWidth(0.0f);
        slider->SetRightWidth(0.1f);
        slider->SetMinValue(float(row.minValue));
        slider->SetMaxValue(float(row.maxValue));
        // A value of 0 is only a starting point; Load below sets the stored or default value.
        slider->SetValue(0.0f);
        // The knob is a tenth of the range, so 0..100 gives a knob of 10.
        slider->SetKnobSize(float(row.maxValue - row.minValue) * 0.1f);
        slider->SetLabelFont(gui->GetSkin()->GetLabelFont());
        slider->Show();
        this->PlaceControl(slider, caption, above);
        // Unlike choice groups, the slider is also stretched to the form's right edge.
        this->AttachForm(slider, Right, 0.0f);
        row.refLabel = caption;
        row.refSlider = slider;
        above = caption;
    }

    nGuiTextButton* ok = this->NewButton("OkButton", this->okText.Get());
    this->AttachForm(ok, Left, buttonMargin);
    this->AttachForm(ok, Bottom, buttonMargin);
    ok->Show();
    this->refOkButton = ok;
    nGuiTextButton* cancel = this->NewButton("CancelButton", this->cancelText.Get());
    this->AttachForm(cancel, Right, buttonMargin);
    this->AttachForm(cancel, Bottom, buttonMargin);
    cancel->Show();
    this->refCancelButton = cancel;
    ks->PopCwd();

    gui->RegisterEventListener(this);
    // Load runs only after every row's widgets exist, because it skips rows whose references are
    // invalid.
    this->Load();
    this->UpdateLayout(this->rect);
}

void nGuiSettingsForm::OnHide()
{
    // This undoes OnShow: the form stops listening, drops its attachments and releases every child
    // it built, so the next OnShow builds them anew.
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ClearAttachments();
    for (int i = 0; i < this->choiceSettings.Size(); i++)
    {
        ReleaseChild(this->choiceSettings[i].refLabel);
        ReleaseChild(this->choiceSettings[i].refGroup);
    }
    for (int i = 0; i < this->sliderSettings.Size(); i++)
    {
        ReleaseChild(this->sliderSettings[i].refLabel);
        ReleaseChild(this->sliderSettings[i].refSlider);
    }
    ReleaseChild(this->refOkButton);
    ReleaseChild(this->refCancelButton);
    nGuiWidget::OnHide();
}

//------------------------------------------------------------------------------
//  The store
//------------------------------------------------------------------------------

nPrefServer* nGuiSettingsForm::OpenPrefs(const char* caller)
{
    // This gives null when there is no preference server, when either name is empty, when the
    // server is already open, or when Open fails. On success the caller must Close it, as Load and
    // Save both do.
    nPrefServer* prefs = nPrefServer::InstanceOrNull();
    if (nullptr == prefs)
    {
        n_log_print("nGuiSettingsForm::%s(): no preference server\n", caller);
        return nullptr;
    }
    if (this->companyName.IsEmpty() || this->applicationName.IsEmpty())
    {
        n_log_print("nGuiSettingsForm::%s(): '%s' has no company or application name\n", caller, this->GetName());
        return nullptr;
    }
    if (prefs->IsOpen())
    {
        // another user's store must not be read or written under our names
        n_log_print("nGuiSettingsForm::%s(): the preference server is in use\n", caller);
        return nullptr;
    }
    prefs->SetCompanyName(this->companyName);
    prefs->SetApplicationName(this->applicationName);
    if (!prefs->Open())
    {
        return nullptr;
    }
    return prefs;
}

void nGuiSettingsForm::Load()
{
    nPrefServer* prefs = this->OpenPrefs("Load");
    if (nullptr == prefs)
    {
        return;
    }
    for (int i = 0; i < this->choiceSettings.Size(); i++)
    {
        ChoiceSetting& row = this->choiceSettings[i];
        int index = row.defaultIndex;
        if (prefs->KeyExists(row.key))
        {
            index = prefs->ReadInt(row.key);
            // A stored index outside the options falls back to defaultIndex, which is itself never
            // range-checked.
            if (index < 0 || index >= row.choices.Size())
            {
                n_log_print("nGuiSettingsForm: '%s' holds %d, no option of %d; the default is shown\n",
                            row.key.Get(), index, row.choices.Size());
                index = row.defaultIndex;
            }
        }
        if (row.refGroup.isvalid())
        {
            row.refGroup->SetOnButtonIndex(index);
        }
    }
    for (int i = 0; i < this->sliderSettings.Size(); i++)
    {
        SliderSetting& row = this->sliderSettings[i];
        // A stored slider value is passed on without clamping to the slider's range.
        const int value = prefs->KeyExists(row.key) ? prefs->ReadInt(row.key) : row.defaultValue;
        if (row.refSlider.isvalid())
        {
            row.refSlider->SetValue(float(value));
        }
    }
    prefs->Close();
}

void nGuiSettingsForm::Save()
{
    nPrefServer* prefs = this->OpenPrefs("Save");
    if (nullptr == prefs)
    {
        return;
    }
    for (int i = 0; i < this->choiceSettings.Size(); i++)
    {
        const ChoiceSetting& row = this->choiceSettings[i];
        if (row.refGroup.isvalid())
        {
            prefs->WriteInt(row.key, row.refGroup->GetOnButtonIndex());
        }
    }
    for (int i = 0; i < this->sliderSettings.Size(); i++)
    {
        const SliderSetting& row = this->sliderSettings[i];
        if (row.refSlider.isvalid())
        {
            // int() truncates the slider value toward zero, so 42.7 is stored as 42.
            prefs->WriteInt(row.key, int(row.refSlider->GetValue()));
        }
    }
    prefs->Close();
}

void nGuiSettingsForm::OnEvent(const nGuiEvent& event)
{
    if (nGuiEvent::Action == event.GetType())
    {
        const nGuiWidget* sender = event.GetWidget();
        // Ok saves before posting DialogOk; Cancel posts DialogCancel without saving. Every event,
        // handled or not, is then passed to the form layout.
        if (sender && (sender == this->refOkButton.get_unsafe()))
        {
            this->Save();
            this->PutEvent(nGuiEvent::DialogOk);
        }
        else if (sender && (sender == this->refCancelButton.get_unsafe()))
        {
            this->PutEvent(nGuiEvent::DialogCancel);
        }
    }
    nGuiFormLayout::OnEvent(event);
}
