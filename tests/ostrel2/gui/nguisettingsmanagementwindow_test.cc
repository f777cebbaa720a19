//------------------------------------------------------------------------------
//  The settings management window over an open display adjustment window
//  and scene control window: its layout, settings files in "user:options/"
//  (names, both sets saved, the selected set loaded, broken files), the
//  preferences ("Set default", "Reset") and the settings file dialog.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "file/nfileserver2.h"
#include "gui/nguiadjustdisplaywindow.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguidirlister.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiscenecontrolwindow.h"
#include "gui/nguisettingsfiledialog.h"
#include "gui/nguisettingsmanagementwindow.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "misc/nprefserver.h"
#include "platform/system/registry.h"
#include "variable/nvariableserver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace
{
typedef nGuiSettingsManagementWindow W;

// stat returns 0 whenever the path names anything, a folder included, so the tests use this only
// to tell whether a save created a name or left it absent.
bool Exists(const std::string& path)
{
    struct stat st;
    return 0 == stat(path.c_str(), &st);
}

/// a control and the value or colour the tests give it
struct Value
{
    // Name of the child widget in the display or scene window that the value is set on or read
    // from.
    const char* control;
    // Picks the colour slider group, which takes all four components, over the horizontal slider
    // group, which takes only x.
    bool isColor;
    // Colour as x,y,z,w, or the slider value in x with the rest zero.
    vector4 v;
};

/// values inside every control's range, exact in binary
const Value displayValues[] = {
    {"Saturate", false, vector4(2.0f, 0, 0, 0)},
    {"Balance", true, vector4(1.0f, 0.5f, 0.25f, 1.0f)},
    {"HdrBloomIntensity", false, vector4(3.0f, 0, 0, 0)},
    {"HdrBrightPassThresholdSlider", false, vector4(1.5f, 0, 0, 0)},
    {"HdrBrightPassOffsetSlider", false, vector4(2.5f, 0, 0, 0)},
    {"FogColor", true, vector4(0.5f, 0.25f, 0.0f, 1.0f)},
    {"FogNearSlider", false, vector4(20.0f, 0, 0, 0)},
    {"FogFarSlider", false, vector4(500.0f, 0, 0, 0)},
    {"FocusDistSlider", false, vector4(30.0f, 0, 0, 0)},
    {"FocusLengthSlider", false, vector4(400.0f, 0, 0, 0)},
    {"NoiseIntensitySlider", false, vector4(0.5f, 0, 0, 0)},
    {"NoiseScaleSlider", false, vector4(50.0f, 0, 0, 0)},
    {"NoiseFreqSlider", false, vector4(60.0f, 0, 0, 0)},
};
// Ordered like the file's scene elements (Ambient_Color, Diffuse_Color, Specular_Color,
// Light_Direction, Light_Height), so LightHori pairs with Light_Direction and LightVert with
// Light_Height.
const Value sceneValues[] = {
    {"Ambient", true, vector4(0.25f, 0.5f, 0.75f, 1.0f)}, {"Diffuse", true, vector4(1.0f, 1.0f, 0.5f, 1.0f)},
    {"Specular", true, vector4(0.5f, 0.5f, 0.5f, 1.0f)},  {"LightHori", false, vector4(90.0f, 0, 0, 0)},
    {"LightVert", false, vector4(45.0f, 0, 0, 0)},
};

// Builds the attribute text as it appears in a settings file, with six decimals; for example a
// slider of 2.0 gives Slider="2.000000" and Balance gives
// ColorSlider="1.000000,0.500000,0.250000,1.000000". The values are exact in binary, so this text
// can be compared with what the window writes.
std::string Attr(const Value& value)
{
    char text[128];
    if (value.isColor)
    {
        snprintf(text, sizeof(text), "ColorSlider=\"%.6f,%.6f,%.6f,%.6f\"", value.v.x, value.v.y, value.v.z, value.v.w);
    }
    else
    {
        snprintf(text, sizeof(text), "Slider=\"%.6f\"", value.v.x);
    }
    return text;
}

/// the elements of an XML text in document order, each "<name attr=...>"
std::vector<std::string> Elements(const std::string& xml)
{
    std::vector<std::string> found;
    // The name must follow "<" directly, so closing tags ("</...") and the "<?xml" declaration
    // never match; group 2 catches at most one attribute, including its leading space.
    const std::regex element("<(\\w+)( \\w+=\"[^\"]*\")?");
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it)
    {
        // For example, <Saturate Slider="2.000000"/> yields "Saturate" plus "
        // Slider=\"2.000000\"", the same form SettingsElements builds.
        found.push_back((*it)[1].str() + (*it)[2].str());
    }
    return found;
}

/// the settings file's elements for the values
std::vector<std::string> SettingsElements(const Value* display, const Value* scene)
{
    // File element names in file order; index i pairs with displayValues[i], so Fog_Color is index
    // 5 and takes FogColor.
    const char* displayElements[] = {"Saturate",        "Balance",     "HDR_Intensity", "HDR_Threshold", "HDR_Offset",
                                     "Fog_Color",       "Fog_Near",    "Fog_Far",       "Focus_Dist",    "Focus_Length",
                                     "Noise_Intensity", "Noise_Scale", "Noise_Freq"};
    const char* sceneElements[] = {"Ambient_Color", "Diffuse_Color", "Specular_Color", "Light_Direction",
                                   "Light_Height"};
    // The expected list starts with the two opening elements that come before the first value;
    // closing tags never appear because the Elements regex skips them.
    std::vector<std::string> all = {"Settings", "Display_Adjustments"};
    // Fixed counts: the caller must pass at least 13 display values and 5 scene values.
    for (int i = 0; i < 13; i++)
    {
        all.push_back(std::string(displayElements[i]) + " " + Attr(display[i]));
    }
    all.push_back("Scene_Control");
    for (int i = 0; i < 5; i++)
    {
        all.push_back(std::string(sceneElements[i]) + " " + Attr(scene[i]));
    }
    return all;
}
}

class GuiSettingsManagementWindowTest : public GuiToolWindowTest
{
protected:
    // The order matters: the registry file is removed so preferences left by an earlier run cannot
    // reach "Set default" or "Reset". "user:" then points at a fresh temporary folder, so
    // "user:options/" starts empty. The preference server is created and named before any test
    // opens it, and both control windows are open before the management window that reads and
    // writes them.
    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        char registry[1024];
        ASSERT_TRUE(platform::GetRegistryFilePath(registry, sizeof(registry)));
        remove(registry);
        this->user = testenv::MakeTempDir("settingsuser");
        nFileServer2::Instance()->SetAssign("user", (this->user + "/").c_str());
        // Registered under /sys/servers/pref and left closed; the tests check whether the window
        // opens and closes it itself.
        this->pref = static_cast<nPrefServer*>(this->ks->New("nwin32prefserver", "/sys/servers/pref"));
        this->pref->SetCompanyName("t81m6 software");
        this->pref->SetApplicationName("settings test");
        this->display = this->Open<nGuiAdjustDisplayWindow>("nguiadjustdisplaywindow");
        this->scene = this->Open<nGuiSceneControlWindow>("nguiscenecontrolwindow");
        this->w = this->Open<W>("nguisettingsmanagementwindow");
    }
    void TearDown() override
    {
        // A test may fail while the server is still open, so it is closed here before the base
        // class tears the GUI down.
        if (this->pref->IsOpen())
        {
            this->pref->Close();
        }
        GuiToolWindowTest::TearDown();
    }

    // Looks up a child by name as a plain widget; Set and Holds cast it by the value's isColor
    // flag.
    nGuiWidget* Control(nGuiClientWindow* window, const char* name) const { return Part<nGuiWidget>(window, name); }
    void Set(nGuiClientWindow* window, const Value* values, int count)
    {
        for (int i = 0; i < count; i++)
        {
            nGuiWidget* c = this->Control(window, values[i].control);
            // The flag decides the cast, so it must match the real widget type named by control.
            if (values[i].isColor)
            {
                static_cast<nGuiColorSliderGroup*>(c)->SetColor(values[i].v);
            }
            else
            {
                static_cast<nGuiHoriSliderGroup*>(c)->SetValue(values[i].v.x);
            }
        }
    }
    /// the control holds the value (to a slider's rounding)
    ::testing::AssertionResult Holds(nGuiClientWindow* window, const Value& value) const
    {
        nGuiWidget* c = this->Control(window, value.control);
        const vector4 v = value.isColor ? static_cast<nGuiColorSliderGroup*>(c)->GetColor()
                                        : vector4(static_cast<nGuiHoriSliderGroup*>(c)->GetValue(), 0, 0, 0);
        if (v.IsEqual(value.v, 1e-3f))
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << value.control << " holds " << v.x << "," << v.y << "," << v.z << "," << v.w;
    }
    // Counts how many controls hold their value; the broken-file cases use this to show how many
    // values were applied before the error.
    int CountHeld(nGuiClientWindow* window, const Value* values, int count) const
    {
        int n = 0;
        for (int i = 0; i < count; i++)
        {
            n += this->Holds(window, values[i]) ? 1 : 0;
        }
        return n;
    }
    void SelectSet(int line)
    {
        Part<nGuiTextView>(this->w, "WindowSettingsSelectionTextView")->SetSelectionIndex(line);
    }
    // Save and load write the final ".xml" name back into this entry, so the tests read the name
    // actually used from here.
    std::string Entry() const { return Part<nGuiTextEntry>(this->w, "FilenameEntry")->GetText(); }
    // Path on disk of a file in "user:options/", built from the temporary folder that "user:" is
    // assigned to.
    std::string Options(const std::string& file) const { return this->user + "/options/" + file; }
    void WriteOptions(const std::string& file, const std::string& text) const
    {
        // An ASSERT in a void helper only returns from the helper; the calling test goes on even
        // if the write failed.
        ASSERT_TRUE(testenv::WriteFile(this->Options(file), text));
    }
    /// a settings file of the display elements (in that order) with those
    /// values, and a scene set of the first n scene values
    static std::string SettingsText(const std::vector<std::string>& displayElements, int numScene)
    {
        std::string text = "<?xml version=\"1.0\"?>\n<Settings>\n<Display_Adjustments>\n";
        for (const std::string& e : displayElements)
        {
            text += "<" + e + "/>\n";
        }
        text += "</Display_Adjustments>\n<Scene_Control>\n";
        const char* names[] = {"Ambient_Color", "Diffuse_Color", "Specular_Color", "Light_Direction", "Light_Height"};
        for (int i = 0; i < numScene; i++)
        {
            text += "<" + std::string(names[i]) + " " + Attr(sceneValues[i]) + "/>\n";
        }
        return text + "</Scene_Control>\n</Settings>\n";
    }
    /// the display elements of a good file
    static std::vector<std::string> DisplayElements()
    {
        const std::vector<std::string> all = SettingsElements(displayValues, sceneValues);
        // Entries 0 and 1 are "Settings" and "Display_Adjustments", so entries 2 to 14 are the 13
        // display elements, and entry 15 would be "Scene_Control".
        return std::vector<std::string>(all.begin() + 2, all.begin() + 15);
    }
    std::string Message() const { return this->w->GetMessage(); }

    // Temporary folder that "user:" is assigned to for this test.
    std::string user;
    nPrefServer* pref = nullptr;
    // The two windows the management window reads and writes; hiding one makes the management
    // window report it as not found.
    nGuiAdjustDisplayWindow* display = nullptr;
    nGuiSceneControlWindow* scene = nullptr;
    W* w = nullptr;
};

// The label name "Selcetion" is spelled as the window spells it; Part finds children only by that
// exact name.
TEST_F(GuiSettingsManagementWindowTest, ElevenWidgetsAndTheTwoControlSets)
{
    EXPECT_STREQ("Settings Management", this->w->GetTitle());
    const std::string widgets = "WindowSettingsSelcetionLabel WindowSettingsSelectionTextView FileLabel BrowseButton "
                                "FilenameEntry LoadButton SaveButton DefaultLabel ResetButton SetDefaultButton "
                                "InfoLabel";
    EXPECT_EQ(widgets, Children(this->w));
    nGuiTextView* view = Part<nGuiTextView>(this->w, "WindowSettingsSelectionTextView");
    EXPECT_EQ(std::vector<std::string>({"Display Adjustment", "Scene Control"}), Lines(view));
    EXPECT_EQ(0, view->GetSelectionIndex());
    EXPECT_STREQ("Select control set", Part<nGuiTextLabel>(this->w, "WindowSettingsSelcetionLabel")->GetText());
    EXPECT_STREQ("Specify file for save/load", Part<nGuiTextLabel>(this->w, "FileLabel")->GetText());
    EXPECT_STREQ("Manage default settings", Part<nGuiTextLabel>(this->w, "DefaultLabel")->GetText());
    EXPECT_STREQ("...", Part<nGuiTextButton>(this->w, "BrowseButton")->GetText());
    EXPECT_STREQ("Save as", Part<nGuiTextButton>(this->w, "SaveButton")->GetText());
    EXPECT_STREQ("Set default", Part<nGuiTextButton>(this->w, "SetDefaultButton")->GetText());
    EXPECT_TRUE(Part<nGuiTextEntry>(this->w, "FilenameEntry")->GetFileNameMode());
    EXPECT_EQ("", this->Message());
    EXPECT_GT(Part<nGuiTextLabel>(this->w, "InfoLabel")->GetMinSize().y, 0.0f) << "room for a message";
    const vector2 btn = this->gui->ComputeScreenSpaceBrushSize("button_n");
    // Width is 0.38 and height is eleven times the button brush height plus 0.005, plus one more
    // 0.005; for a button height of 0.03 that gives 11 × 0.035 + 0.005 = 0.39.
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 0.38f, 11.0f * (btn.y + 0.005f) + 0.005f), this->w->GetRect()));
    EXPECT_TRUE(nFileServer2::Instance()->DirectoryExists("user:options/")) << "made when shown";

    // Hiding drops the form layout; showing again must rebuild all eleven children and refill both
    // lines of the view.
    this->w->Hide();
    EXPECT_EQ(nullptr, this->w->GetFormLayout());
    this->w->Show();
    EXPECT_EQ(widgets, Children(this->w)) << "shown again, built again";
    EXPECT_EQ(2u, Lines(Part<nGuiTextView>(this->w, "WindowSettingsSelectionTextView")).size());
}

TEST_F(GuiSettingsManagementWindowTest, SaveWritesBothSetsUnderAnXmlName)
{
    this->Set(this->display, displayValues, 13);
    this->Set(this->scene, sceneValues, 5);
    // The scene set is selected, yet the save still writes both sets: the file compared below
    // holds all 13 display and all 5 scene values.
    this->SelectSet(1);
    this->w->SaveSettingsFile("mysettings");
    EXPECT_EQ("All settings written to\n'user:options/mysettings.xml'", this->Message());
    EXPECT_FALSE(this->w->IsMessageError());
    EXPECT_EQ("mysettings.xml", this->Entry());
    EXPECT_EQ(SettingsElements(displayValues, sceneValues),
              Elements(testenv::ReadFile(this->Options("mysettings.xml"))));

    // Whatever follows the last dot is replaced by "xml", whatever its case: "b.XML" becomes
    // "b.xml" and "d.e.f" becomes "d.e.xml".
    const struct
    {
        const char* typed;
        const char* saved;
    } names[] = {{"a.txt", "a.xml"}, {"b.XML", "b.xml"}, {"c.xml", "c.xml"}, {"d.e.f", "d.e.xml"}};
    for (const auto& n : names)
    {
        this->w->SaveSettingsFile(n.typed);
        EXPECT_EQ(n.saved, this->Entry()) << n.typed;
        EXPECT_TRUE(Exists(this->Options(n.saved))) << n.typed;
    }
    // Only the renamed file exists; nothing is written under the typed name.
    EXPECT_FALSE(Exists(this->Options("a.txt")));

    // a name with a folder part stays in no folder
    this->w->SaveSettingsFile("../escape");
    // The save reports an error and writes nothing in the folder above options.
    EXPECT_TRUE(this->w->IsMessageError());
    EXPECT_FALSE(Exists(this->user + "/escape.xml"));
}

TEST_F(GuiSettingsManagementWindowTest, SaveNeedsBothWindowsAndKeepsTheOldFileWhenItFails)
{
    this->Set(this->display, displayValues, 13);
    this->Set(this->scene, sceneValues, 5);
    this->w->SaveSettingsFile("kept");
    const std::string before = testenv::ReadFile(this->Options("kept.xml"));

    // A hidden window counts as not found, so the save stops before creating any file.
    this->scene->Hide();
    this->w->SaveSettingsFile("other");
    EXPECT_EQ("No 'Scene Control' window was found!\nMaybe no one is open?", this->Message());
    EXPECT_TRUE(this->w->IsMessageError());
    EXPECT_FALSE(Exists(this->Options("other.xml")));
    this->scene->Show();

    // a save that cannot replace its file says so and replaces nothing:
    // here a folder holds the name
    ASSERT_EQ(0, mkdir(this->Options("folder.xml").c_str(), 0755));
    this->WriteOptions("folder.xml/inside", "x");
    this->w->SaveSettingsFile("folder");
    EXPECT_EQ("The file could not be opended. Check your permissions!", this->Message());
    EXPECT_TRUE(this->w->IsMessageError());
    EXPECT_EQ("x", testenv::ReadFile(this->Options("folder.xml/inside")));
    EXPECT_EQ(before, testenv::ReadFile(this->Options("kept.xml")));
}

TEST_F(GuiSettingsManagementWindowTest, LoadReadsOnlyTheSelectedSetAndAddsTheExtension)
{
    this->Set(this->display, displayValues, 13);
    this->Set(this->scene, sceneValues, 5);
    this->w->SaveSettingsFile("mysettings");
    // other values everywhere
    const Value otherScene[] = {{"LightHori", false, vector4(10.0f, 0, 0, 0)}};
    this->Set(this->scene, otherScene, 1);
    const Value otherDisplay[] = {{"Saturate", false, vector4(4.0f, 0, 0, 0)}, {"FogColor", true, vector4(1, 1, 1, 1)}};
    this->Set(this->display, otherDisplay, 2);

    this->SelectSet(0);
    this->w->LoadSettingsFile("mysettings");
    EXPECT_EQ("All settings successfully read!", this->Message());
    EXPECT_EQ("mysettings.xml", this->Entry());
    // All 13 display controls hold the saved values again, including Saturate and FogColor, which
    // were changed.
    EXPECT_EQ(13, this->CountHeld(this->display, displayValues, 13));
    EXPECT_TRUE(this->Holds(this->scene, otherScene[0])) << "the scene set is not selected";

    this->SelectSet(1);
    // The name is given here with its extension already, and it loads the same file.
    this->w->LoadSettingsFile("mysettings.xml");
    EXPECT_EQ(5, this->CountHeld(this->scene, sceneValues, 5));

    this->SelectSet(-1);
    this->w->LoadSettingsFile("mysettings.xml");
    EXPECT_EQ("No window/controls set has been selected!\n Please select one from the upper list.", this->Message());
    // No selection gives a hint rather than an error.
    EXPECT_FALSE(this->w->IsMessageError());

    this->SelectSet(0);
    this->w->LoadSettingsFile("missing");
    EXPECT_EQ("The specified file does not exists!", this->Message());
    EXPECT_TRUE(this->w->IsMessageError());
}

TEST_F(GuiSettingsManagementWindowTest, BrokenFilesAreReportedAndKeepWhatWasReadBefore)
{
    // Index 3 (HDR_Threshold) is replaced by an unknown element and one more is appended, giving
    // 14 elements of which 12 are known, so 12 controls should hold their values.
    std::vector<std::string> fourteen = DisplayElements();
    fourteen[3] = "Unknown Slider=\"1.0\"";
    fourteen.push_back("Extra Slider=\"1.0\"");
    std::vector<std::string> thirteen = fourteen;
    // Dropping the appended element leaves 13 elements, but still only 12 known ones, which gives
    // the count message rather than the "not all read" one.
    thirteen.pop_back();
    std::vector<std::string> notANumber = DisplayElements();
    // The third colour component is not a number, so Balance cannot be read and the other 12
    // controls hold.
    notANumber[1] = "Balance ColorSlider=\"1,2,x,4\"";
    // Saturate twice, Balance missing: the repeat does not stand in for it
    std::vector<std::string> repeated = DisplayElements();
    repeated[1] = repeated[0];
    std::vector<std::string> threeNumbers = DisplayElements();
    // A colour needs four numbers; with three, FogColor is not set.
    threeNumbers[5] = "Fog_Color ColorSlider=\"1,2,3\"";
    const struct
    {
        const char* name;
        std::string text;
        int selected;
        const char* message;
        /// controls that hold the file's value afterwards
        int held;
    } cases[] = {
        {"broken", "<Settings><Display_Adjustments>", 0, "The xml file could not be opened, or is not well-formed!", 0},
        {"empty", "", 0, "The xml file could not be opened, or is not well-formed!", 0},
        {"noroot", "<Other/>", 0, "The xml file doesn't contain the root element <Settings>!", 0},
        {"nodisplay", "<Settings><Scene_Control/></Settings>", 0,
         "The xml file doesn't contain the \nsub element <DisplayAdjustments>!", 0},
        {"nochildren", "<Settings><Display_Adjustments/></Settings>", 0,
         "The sub element <Display_Adjustments> contains no childs!", 0},
        {"fourteen", SettingsText(fourteen, 5), 0, "Not all required settings could be read!", 12},
        {"thirteen", SettingsText(thirteen, 5), 0,
         "The childs of the sub element <Display_Adjustments>\ncontains not the required amount of elements!", 12},
        {"nan", SettingsText(notANumber, 5), 0,
         "The childs of the sub element <Display_Adjustments>\ncontains not the required amount of elements!", 12},
        {"repeated", SettingsText(repeated, 5), 0,
         "The childs of the sub element <Display_Adjustments>\ncontains not the required amount of elements!", 12},
        {"three", SettingsText(threeNumbers, 5), 0,
         "The childs of the sub element <Display_Adjustments>\ncontains not the required amount of elements!", 12},
        {"fourscene", SettingsText(DisplayElements(), 4), 1,
         "The childs of the sub element <Scene_Control>\ncontains not the required amount of elements!", 4},
        {"noscene", "<Settings><Display_Adjustments/></Settings>", 1,
         "The xml file doesn't contain the \nsub element <Scene_Control>!", 0},
    };
    for (const auto& c : cases)
    {
        // the controls start away from the file's values
        for (int i = 0; i < 13; i++)
        {
            Value v = displayValues[i];
            v.v = v.isColor ? vector4(1, 1, 1, 1) : vector4(displayValues[i].v.x + 1.0f, 0, 0, 0);
            this->Set(this->display, &v, 1);
        }
        // Every scene value in sceneValues differs from these, so the scene count also starts at
        // 0.
        const Value zeroScene[] = {{"Ambient", true, vector4(0, 0, 0, 1)},
                                   {"Diffuse", true, vector4(0, 0, 0, 1)},
                                   {"Specular", true, vector4(0, 0, 0, 1)},
                                   {"LightHori", false, vector4(0, 0, 0, 0)},
                                   {"LightVert", false, vector4(0, 0, 0, 0)}};
        this->Set(this->scene, zeroScene, 5);

        // The file is written under the case name plus ".xml", and the load is given the bare
        // name, which adds the extension.
        this->WriteOptions(std::string(c.name) + ".xml", c.text);
        this->SelectSet(c.selected);
        this->w->LoadSettingsFile(c.name);
        EXPECT_EQ(c.message, this->Message()) << c.name;
        EXPECT_TRUE(this->w->IsMessageError()) << c.name;
        const int held = (0 == c.selected) ? this->CountHeld(this->display, displayValues, 13)
                                           : this->CountHeld(this->scene, sceneValues, 5);
        EXPECT_EQ(c.held, held) << c.name;
    }
}

TEST_F(GuiSettingsManagementWindowTest, SetDefaultAndResetGoThroughThePreferences)
{
    nVariableServer* vars = nVariableServer::Instance();
    // The display window takes Saturate from this variable before the write, so the stored value
    // is 3.000000 rather than the slider's previous value.
    vars->SetFloatVariable("Saturation", 3.0f);
    this->SelectSet(0);
    this->w->WriteDefaultSettings();
    EXPECT_EQ("Successfully written to registry!", this->Message());
    // The write opened the closed server itself and must close it again.
    EXPECT_FALSE(this->pref->IsOpen()) << "a server opened here is closed again";

    ASSERT_TRUE(this->pref->Open());
    EXPECT_EQ("3.000000", std::string(this->pref->ReadString("DisplaySetting.Saturate.Slider").Get()))
        << "the display window reads its variables first";
    EXPECT_TRUE(this->pref->KeyExists("DisplaySetting.Noise_Freq.Slider"));
    EXPECT_TRUE(this->pref->KeyExists("DisplaySetting.Fog_Color.ColorSlider"));
    // Only the selected display set was written, so no scene key exists yet.
    EXPECT_FALSE(this->pref->KeyExists("SceneControl.Light_Height.Slider"));

    // the game holds the server open: it stays open
    this->Set(this->scene, sceneValues, 5);
    this->SelectSet(1);
    // The server was opened by the test before this write, so the write leaves it open.
    this->w->WriteDefaultSettings();
    EXPECT_TRUE(this->pref->IsOpen());
    EXPECT_EQ("0.250000,0.500000,0.750000,1.000000",
              std::string(this->pref->ReadString("SceneControl.Ambient_Color.ColorSlider").Get()));
    // Light_Height holds LightVert's 45.
    EXPECT_EQ("45.000000", std::string(this->pref->ReadString("SceneControl.Light_Height.Slider").Get()));

    const Value otherScene[] = {{"Ambient", true, vector4(1, 1, 1, 1)}, {"LightVert", false, vector4(0, 0, 0, 0)}};
    this->Set(this->scene, otherScene, 2);
    this->w->ReadDefaultSettings();
    EXPECT_EQ("Registry successfully read!", this->Message());
    // Reading the defaults restores Ambient and LightVert from the preferences, and the server
    // opened by the test stays open.
    EXPECT_EQ(5, this->CountHeld(this->scene, sceneValues, 5));
    EXPECT_TRUE(this->pref->IsOpen());
    this->pref->Close();

    // twelve display keys and a colour of three numbers: the twelve are set,
    // all thirteen applied to the variables, the count reported
    ASSERT_TRUE(this->pref->Open());
    ASSERT_TRUE(this->pref->WriteString("DisplaySetting.Saturate.Slider", "1.250000"));
    ASSERT_TRUE(this->pref->WriteString("DisplaySetting.Balance.ColorSlider", "1,2,3"));
    this->pref->Close();
    const Value saturate[] = {{"Saturate", false, vector4(4.0f, 0, 0, 0)}};
    this->Set(this->display, saturate, 1);
    this->SelectSet(0);
    this->w->ReadDefaultSettings();
    EXPECT_EQ("The number of read values differs the number of values in dialog!\nMaybe no default settings were "
              "never saved!",
              this->Message());
    EXPECT_TRUE(this->w->IsMessageError());
    const Value read[] = {{"Saturate", false, vector4(1.25f, 0, 0, 0)}};
    EXPECT_TRUE(this->Holds(this->display, read[0]));
    EXPECT_FLOAT_EQ(1.25f,
                    vars->GetGlobalVariableContext().GetVariable(vars->GetVariableHandle("Saturation"))->GetFloat());
    EXPECT_NE(std::string::npos, this->log->text.find("DisplaySetting.Balance.ColorSlider"));
    // The server was closed before this read, so the read closed it again.
    EXPECT_FALSE(this->pref->IsOpen());

    this->SelectSet(-1);
    this->w->ReadDefaultSettings();
    EXPECT_EQ("No window/controls set has been selected!\n Please select one from the upper list.", this->Message());
    this->w->WriteDefaultSettings();
    // With no set selected, the write returns before it opens the server.
    EXPECT_FALSE(this->pref->IsOpen());

    // With the display window hidden, the read reports that no display window was found.
    this->display->Hide();
    this->SelectSet(0);
    this->w->ReadDefaultSettings();
    EXPECT_EQ("No 'Display Adjustments' window was found!\nMaybe no one is open?", this->Message());
}

TEST_F(GuiSettingsManagementWindowTest, TheButtonsAndTheFileDialog)
{
    // One frame runs before the clicks so that the buttons can receive them.
    this->Frame(this->t += 0.1);
    this->ClickOn(Part<nGuiTextButton>(this->w, "LoadButton"), this->t += 1.0);
    EXPECT_EQ("Please specify a filename", this->Message());
    EXPECT_FALSE(this->w->IsMessageError());
    // A hint message is shown in black, and an error in red (0.8, 0, 0).
    EXPECT_TRUE(Part<nGuiTextLabel>(this->w, "InfoLabel")->GetColor().IsEqual(vector4(0, 0, 0, 1), 0.0f));

    this->w->SetFilename("viaclick");
    this->ClickOn(Part<nGuiTextButton>(this->w, "SaveButton"), this->t += 1.0);
    EXPECT_TRUE(Exists(this->Options("viaclick.xml")));
    this->WriteOptions("other.xml", "<Other/>");
    this->w->SetFilename("other.xml");
    this->ClickOn(Part<nGuiTextButton>(this->w, "LoadButton"), this->t += 1.0);
    EXPECT_TRUE(this->w->IsMessageError());
    EXPECT_TRUE(Part<nGuiTextLabel>(this->w, "InfoLabel")->GetColor().IsEqual(vector4(0.8f, 0, 0, 1), 0.0f));

    // Browse opens a load-mode dialog on "user:options" that is tied to this window; the listing
    // it shows includes the file just saved by the click.
    this->ClickOn(Part<nGuiTextButton>(this->w, "BrowseButton"), this->t += 1.0);
    nGuiSettingsFileDialog* dialog =
        static_cast<nGuiSettingsFileDialog*>(this->gui->FindWindowByClass("nguisettingsfiledialog", nullptr));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(this->w, dialog->GetSettingsWindow());
    EXPECT_STREQ("Please select a file", dialog->GetTitle());
    EXPECT_STREQ("user:options", dialog->GetDirectory());
    EXPECT_FALSE(dialog->GetSaveMode());
    nGuiDirLister* lister = Part<nGuiDirLister>(dialog, "DirLister");
    const std::vector<std::string> files = Lines(lister);
    const auto chosen = std::find(files.begin(), files.end(), "viaclick.xml");
    ASSERT_NE(files.end(), chosen);
    lister->SetSelectionIndex(int(chosen - files.begin()));
    // The heard list is cleared so that the count below covers only the Ok click; choosing a file
    // fills the entry, and no "DialogOk" event with the dialog's name reaches the listener.
    this->listener->heard.clear();
    this->ClickOn(Part<nGuiTextButton>(dialog, "OkButton"), this->t += 1.0);
    EXPECT_EQ("viaclick.xml", this->Entry());
    EXPECT_EQ(0u, this->Heard("DialogOk " + std::string(dialog->GetName())));

    // a dialog that outlives the window: its Ok goes nowhere
    nGuiSettingsFileDialog* late =
        static_cast<nGuiSettingsFileDialog*>(this->gui->NewWindow("nguisettingsfiledialog", true));
    // This dialog is tied to the window and outlives it: after the close, and two frames past the
    // clock jump, the window is gone and the dialog's link to it is null, so Ok still returns
    // true.
    late->SetSettingsWindow(this->w);
    this->w->Close();
    this->SetClock(20.0);
    this->Frame(this->t += 1.0);
    this->Frame(this->t += 1.0);
    ASSERT_EQ(nullptr, this->gui->FindWindowByClass("nguisettingsmanagementwindow", nullptr));
    EXPECT_EQ(nullptr, late->GetSettingsWindow());
    EXPECT_TRUE(late->OnOk());
}

TEST(GuiSettingsManagementWindowValues, NumbersAreCountedAndNamesEndInXml)
{
    const struct
    {
        const char* text;
        int count;
        bool read;
    } numbers[] = {
        {"1.5", 1, true},    {" 2 ", 1, true},        {"1,2,3,4", 4, true},     {"0.5, 1 ,2,3", 4, true},
        {"1,2,3", 4, false}, {"1,2,3,4,5", 4, false}, {"1 2 3 4", 4, false},    {"1,,2,3", 4, false},
        {"", 1, false},      {"x", 1, false},         {"1x", 1, false},         {"nan", 1, false},
        {"inf", 1, false},   {"1e300", 1, false},     {"1,2,3,1e39", 4, false},
    };
    // A value is read only when there are exactly count comma-separated finite floats. Spaces
    // around a number are allowed, but empty fields, trailing characters, nan, inf and values
    // beyond float range (1e300, and 1e39, which is above the largest float, about 3.4e38) are
    // not.
    for (const auto& n : numbers)
    {
        float v[4] = {0, 0, 0, 0};
        EXPECT_EQ(n.read, W::ParseNumbers(n.text, v, n.count)) << "'" << n.text << "'";
    }
    const struct
    {
        const char* typed;
        const char* file;
    } names[] = {{"mysettings", "mysettings.xml"},
                 {"a.txt", "a.xml"},
                 {"a.XML", "a.xml"},
                 {"a.xml", "a.xml"},
                 {"a.", "a..xml"},
                 {"a.b.c", "a.b.xml"}};
    // Only a dot followed by text marks an extension: "a." keeps its dot and gains ".xml", while
    // "a.b.c" loses only "c".
    for (const auto& n : names)
    {
        EXPECT_STREQ(n.file, W::XmlFileName(n.typed).Get()) << n.typed;
    }
    // The key joins the set's prefix, the element name and the attribute kind; settings[5] of the
    // display set is Fog_Color.
    EXPECT_STREQ("DisplaySetting.Fog_Color.ColorSlider",
                 W::PrefKey(W::DisplaySet(), W::DisplaySet().settings[5]).Get());
    EXPECT_STREQ("SceneControl.Light_Height.Slider", W::PrefKey(W::SceneSet(), W::SceneSet().settings[4]).Get());
}
