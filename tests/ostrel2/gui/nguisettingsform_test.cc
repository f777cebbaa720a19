//------------------------------------------------------------------------------
//  The settings form: its rows and buttons, values read from and written to
//  the preference server, the dialog events, and forms the preferences
//  cannot serve.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguicheckbutton.h"
#include "gui/nguicheckbuttongroup2.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguisettingsform.h"
#include "gui/nguislider2.h"
#include "gui/nguitextbutton.h"
#include "misc/nprefserver.h"

#include <map>

namespace
{
/// preferences in memory; opening, closing and writing are noted in the GUI log
class nGuiTestPrefServer : public nPrefServer
{
public:
    // Opening is logged with the company and application names before the base server opens.
    bool Open() override
    {
        GuiLog().push_back("PrefOpen " + std::string(this->companyName.Get()) + "/" + this->applicationName.Get());
        return nPrefServer::Open();
    }
    void Close() override
    {
        GuiLog().push_back("PrefClose");
        nPrefServer::Close();
    }
    // A key exists only once a test or a write has put it into the map.
    bool KeyExists(const nString& key) override { return this->store.count(key.Get()) > 0; }
    bool WriteGeneric(const nString& key, const nString& value) override
    {
        GuiLog().push_back("PrefWrite " + std::string(key.Get()) + "=" + value.Get());
        this->store[key.Get()] = value.Get();
        return true;
    }
    nString ReadGeneric(const nString& key) override
    {
        // A missing key reads as an empty string.
        return this->KeyExists(key) ? nString(this->store[key.Get()].c_str()) : nString();
    }

    // Tests fill this map directly to stand for stored preferences.
    std::map<std::string, std::string> store;

protected:
    // The destructor is protected, so the server is ended through Release.
    ~nGuiTestPrefServer() override {}
};
}
// The class is registered with nprefserver as its parent class.
N_IMPLEMENT_CLASS(nGuiTestPrefServer, "nprefserver")

class GuiSettingsFormTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        // The test class is added as a module and made at /sys/servers/pref, and the fixture keeps
        // a pointer to it.
        N_ADD_MODULE(this->ks, "nguitestprefserver", nGuiTestPrefServer);
        this->prefs = static_cast<nGuiTestPrefServer*>(this->ks->New("nguitestprefserver", "/sys/servers/pref"));
    }
    void TearDown() override
    {
        // The preference server is released before the base fixture tears down.
        this->prefs->Release();
        GuiToolTest::TearDown();
    }

    /// 0.6 x 0.5 at (0.2, 0.2), with the names the preferences need
    nGuiSettingsForm* NewForm()
    {
        nGuiSettingsForm* form =
            this->Make<nGuiSettingsForm>("nguisettingsform", "form", rectangle(0.2f, 0.2f, 0.8f, 0.7f));
        form->SetCompanyName("maker");
        form->SetApplicationName("tool");
        return form;
    }
    static nArray<nString> Choices(std::initializer_list<const char*> texts)
    {
        nArray<nString> a;
        for (const char* t : texts)
        {
            a.Append(nString(t));
        }
        return a;
    }

    nGuiTestPrefServer* prefs = nullptr;
};

TEST_F(GuiSettingsFormTest, WithoutRowsOnlyTheButtonsInTheBottomCorners)
{
    nGuiSettingsForm* form = this->NewForm();
    form->Show();
    // Show opens and closes the preferences once, and with no rows it writes nothing.
    EXPECT_EQ((std::vector<std::string>{"PrefOpen maker/tool", "PrefClose"}), GuiLogLines("Pref"));
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("button_n");
    nGuiTextButton* ok = form->GetOkButton();
    nGuiTextButton* cancel = form->GetCancelButton();
    // Both buttons are one brush in size, inset by 0.005 from the bottom corners of the 0.6 x 0.5
    // form: Ok at the left, Cancel at the right edge 0.6 - 0.005 = 0.595.
    EXPECT_TRUE(RectNear(rectangle(0.005f, 0.495f - size.y, 0.005f + size.x, 0.495f), ok->GetRect()));
    EXPECT_TRUE(RectNear(rectangle(0.595f - size.x, 0.495f - size.y, 0.595f, 0.495f), cancel->GetRect()));
    EXPECT_STREQ("Ok", ok->GetText());
    EXPECT_STREQ("Cancel", cancel->GetText());
    EXPECT_STREQ("GuiDefault", ok->GetFont());
    EXPECT_FLOAT_EQ(0.6f, ok->GetColor().z);
    EXPECT_STREQ("button_p", ok->GetPressedBrush());

    // Ok opens and closes the preferences and says so; Cancel touches nothing
    this->Frame(this->t += 1.0);
    GuiLog().clear();
    this->listener->heard.clear();
    this->listener->only = "form";
    this->ClickOn(ok, this->t += 1.0);
    EXPECT_EQ((std::vector<std::string>{"PrefOpen maker/tool", "PrefClose"}), GuiLogLines("Pref"));
    this->ClickOn(cancel, this->t += 1.0);
    EXPECT_EQ("ButtonDown form | ButtonUp form | DialogOk form | ButtonDown form | ButtonUp form | DialogCancel form",
              this->listener->Heard());
}

TEST_F(GuiSettingsFormTest, RowsShowTheStoredValuesOrTheDefaults)
{
    this->prefs->store["quality"] = "2";
    this->prefs->store["bad"] = "7";
    this->prefs->store["volume"] = "80";
    nGuiSettingsForm* form = this->NewForm();
    // Choice rows and slider rows are counted apart: each kind returns indices from 0 in the order
    // it is added.
    EXPECT_EQ(0, form->AddChoiceSetting("quality", "Quality", Choices({"low", "mid", "high"}), 1));
    EXPECT_EQ(1, form->AddChoiceSetting("shadows", "Shadows", Choices({"off", "on"}), 1));
    EXPECT_EQ(2, form->AddChoiceSetting("bad", "Stored wrong", Choices({"a", "b"}), 0));
    EXPECT_EQ(0, form->AddSliderSetting("volume", "Volume", 0, 100, 50));
    EXPECT_EQ(1, form->AddSliderSetting("speed", "Speed", 0, 100, 50));
    form->Show();
    this->Frame(this->t += 1.0);

    // The stored "2" selects the third option; "shadows" is not stored and falls back to its
    // default of 1.
    EXPECT_EQ(2, form->GetChoiceGroup(0)->GetOnButtonIndex());
    EXPECT_EQ(1, form->GetChoiceGroup(1)->GetOnButtonIndex());
    // The stored 7 is past the two options, so the default 0 is shown and the mismatch is logged.
    EXPECT_EQ(0, form->GetChoiceGroup(2)->GetOnButtonIndex());
    EXPECT_NE(std::string::npos, this->log->text.find("'bad' holds 7, no option of 2; the default is shown"));
    nGuiHoriSliderGroup* speed = form->GetSliderGroup(1);
    EXPECT_FLOAT_EQ(80.0f, form->GetSliderGroup(0)->GetValue());
    EXPECT_FLOAT_EQ(50.0f, speed->GetValue());
    EXPECT_STREQ("50", speed->GetRightLabel()->GetText());
    // Speed is not stored, so it shows its default of 50, its label reads "50" and its knob size
    // is 10 for the range 0 to 100.
    EXPECT_FLOAT_EQ(10.0f, speed->GetKnobSize());
    EXPECT_STREQ("high", form->GetChoiceGroup(0)->GetButtonAt(2)->GetText());

    // each row made caption first, then its control; the buttons last
    std::string made;
    for (nRoot* child = form->GetHead(); child; child = child->GetSucc())
    {
        made += (made.empty() ? "" : " ") + std::string(child->GetName());
    }
    EXPECT_EQ("ChoiceLabel0 CheckButton0 ChoiceLabel1 CheckButton1 ChoiceLabel2 CheckButton2 SliderLabel0 Slider0 "
              "SliderLabel1 Slider1 OkButton CancelButton",
              made);

    // rows one below the other, each control beside its caption and
    // within the row's height, which the caption takes on
    float bottom = 0.0f;
    const char* const rows[][2] = {{"ChoiceLabel0", "CheckButton0"}, {"ChoiceLabel1", "CheckButton1"},
                                   {"ChoiceLabel2", "CheckButton2"}, {"SliderLabel0", "Slider0"},
                                   {"SliderLabel1", "Slider1"}};
    for (const auto& row : rows)
    {
        const char* name = row[0];
        const rectangle caption = this->Child<nGuiWidget>(std::string("form/") + name)->GetRect();
        const rectangle control = this->Child<nGuiWidget>(std::string("form/") + row[1])->GetRect();
        EXPECT_NEAR(0.0f, caption.v0.x, 1e-6f) << name;
        // Captions take the left 0.24 of the form, which is 0.4 of its 0.6 width.
        EXPECT_NEAR(0.24f, caption.v1.x, 1e-6f) << name;
        EXPECT_GE(caption.v0.y, bottom) << name;
        EXPECT_GE(control.v0.y, caption.v0.y - 1e-6f) << name;
        EXPECT_LE(control.v1.y, caption.v1.y + 1e-6f) << name;
        bottom = caption.v1.y;
    }
    const rectangle caption = this->Child<nGuiWidget>("form/ChoiceLabel1")->GetRect();
    const rectangle group = form->GetChoiceGroup(1)->GetRect();
    // A choice group starts where its caption ends and is centred on the caption's height.
    EXPECT_NEAR(0.24f, group.v0.x, 1e-6f);
    EXPECT_NEAR((caption.v0.y + caption.v1.y) * 0.5f, (group.v0.y + group.v1.y) * 0.5f, 1e-6f);
    const rectangle slider = form->GetSliderGroup(0)->GetRect();
    // Slider groups reach the right edge of the form at 0.6.
    EXPECT_NEAR(0.6f, slider.v1.x, 1e-6f);

    // Ok stores what the controls show
    GuiLog().clear();
    this->ClickOn(form->GetChoiceGroup(1)->GetButtonAt(0), this->t += 1.0);
    // The slider is moved to 33.7, and the value written below is 33.
    form->GetSliderGroup(0)->GetSlider()->SetPosition(33.7f);
    this->Frame(this->t += 1.0);
    this->ClickOn(form->GetOkButton(), this->t += 1.0);
    // On Ok every row is written in the order it was added, choice rows first, including the
    // default shown for "bad".
    EXPECT_EQ((std::vector<std::string>{"PrefOpen maker/tool", "PrefWrite quality=2", "PrefWrite shadows=0",
                                        "PrefWrite bad=0", "PrefWrite volume=33", "PrefWrite speed=50",
                                        "PrefClose"}),
              GuiLogLines("Pref"));

    form->Hide();
    // Hiding the form removes the rows and the buttons, so the getters return null and no
    // attachments remain.
    EXPECT_EQ(nullptr, form->GetChoiceGroup(0));
    EXPECT_EQ(nullptr, this->Child<nGuiWidget>("form/SliderLabel1"));
    EXPECT_EQ(nullptr, this->Child<nGuiWidget>("form/OkButton"));
    EXPECT_EQ(0, form->GetNumAttachments());
}

TEST_F(GuiSettingsFormTest, SliderRowsWithoutChoiceRowsStartAtTheTop)
{
    nGuiSettingsForm* form = this->NewForm();
    form->AddSliderSetting("volume", "Volume", 0, 10, 5);
    form->Show();
    const rectangle caption = this->Child<nGuiWidget>("form/SliderLabel0")->GetRect();
    // With no choice rows, the first slider row's caption and slider both start at the top of the
    // form.
    EXPECT_NEAR(0.0f, caption.v0.y, 1e-6f);
    EXPECT_NEAR(caption.v0.y, form->GetSliderGroup(0)->GetRect().v0.y, 1e-6f);
}

TEST_F(GuiSettingsFormTest, FormsThePreferencesCannotServe)
{
    // a choice without options adds no row
    nGuiSettingsForm* form = this->NewForm();
    // A choice with no options returns -1 and adds no row.
    EXPECT_EQ(-1, form->AddChoiceSetting("empty", "Empty", Choices({}), 0));
    EXPECT_EQ(0, form->GetNumChoiceSettings());

    // no names: the controls keep their defaults, nothing is read or written
    form->SetCompanyName("");
    form->AddSliderSetting("volume", "Volume", 0, 100, 50);
    this->prefs->store["volume"] = "80";
    form->Show();
    this->Frame(this->t += 1.0);
    // Without a company name nothing is read, so the slider does not show the stored 80.
    EXPECT_FLOAT_EQ(0.0f, form->GetSliderGroup(0)->GetValue());
    this->listener->heard.clear();
    this->listener->only = "form";
    this->ClickOn(form->GetOkButton(), this->t += 1.0);
    EXPECT_TRUE(GuiLogLines("Pref").empty());
    // Ok still sends DialogOk, and the missing name is logged.
    EXPECT_EQ("ButtonDown form | ButtonUp form | DialogOk form", this->listener->Heard());
    EXPECT_NE(std::string::npos, this->log->text.find("'form' has no company or application name"));

    // preferences open for someone else are left alone
    form->SetCompanyName("maker");
    // The preference server is opened under other names before the form is shown again.
    this->prefs->SetCompanyName("other");
    this->prefs->SetApplicationName("game");
    ASSERT_TRUE(this->prefs->Open());
    GuiLog().clear();
    form->Hide();
    form->Show();
    EXPECT_EQ((std::vector<std::string>{}), GuiLogLines("Pref"));
    // The form reads nothing from a server already open for another, logs this, and leaves its
    // names unchanged.
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiSettingsForm::Load(): the preference server is in use"));
    EXPECT_STREQ("other", this->prefs->GetCompanyName().Get());
    // The test closes the server it opened itself.
    this->prefs->Close();
}
