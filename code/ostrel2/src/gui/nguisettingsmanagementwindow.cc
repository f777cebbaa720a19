//------------------------------------------------------------------------------
//  nGuiSettingsManagementWindow
//------------------------------------------------------------------------------
#include "gui/nguisettingsmanagementwindow.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "gui/nguiadjustdisplaywindow.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguiformlayout.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguisettingsfiledialog.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "misc/nprefserver.h"
#include "xml/nstream.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

N_IMPLEMENT_CLASS(nGuiSettingsManagementWindow, "nguiclientwindow")

namespace
{
typedef nGuiSettingsManagementWindow W;

const float gap = 0.005f;
const char* const settingsFolder = "user:options/";
/// a settings file is a few kilobytes; anything past this is no settings file
const int maxSettingsFileSize = 1 << 20;
const vector4 black(0.0f, 0.0f, 0.0f, 1.0f);
const vector4 red(0.8f, 0.0f, 0.0f, 1.0f);

const char* const noSetSelected = "No window/controls set has been selected!\n Please select one from the upper list.";
const char* const noDirectory = "Default directory could not be created!";
const char* const notAllRead = "Not all required settings could be read!";

const W::Setting displaySettings[] = {
    {"Saturate", false, "Saturate"},
    {"Balance", true, "Balance"},
    {"HDR_Intensity", false, "HdrBloomIntensity"},
    {"HDR_Threshold", false, "HdrBrightPassThresholdSlider"},
    {"HDR_Offset", false, "HdrBrightPassOffsetSlider"},
    {"Fog_Color", true, "FogColor"},
    {"Fog_Near", false, "FogNearSlider"},
    {"Fog_Far", false, "FogFarSlider"},
    {"Focus_Dist", false, "FocusDistSlider"},
    {"Focus_Length", false, "FocusLengthSlider"},
    {"Noise_Intensity", false, "NoiseIntensitySlider"},
    {"Noise_Scale", false, "NoiseScaleSlider"},
    {"Noise_Freq", false, "NoiseFreqSlider"},
};

const W::Setting sceneSettings[] = {
    {"Ambient_Color", true, "Ambient"},      {"Diffuse_Color", true, "Diffuse"},   {"Specular_Color", true, "Specular"},
    {"Light_Direction", false, "LightHori"}, {"Light_Height", false, "LightVert"},
};

const W::ControlSet displaySet = {
    "The xml file doesn't contain the \nsub element <DisplayAdjustments>!",
    "The sub element <Display_Adjustments> contains no childs!",
    "The childs of the sub element <Display_Adjustments>\ncontains not the required amount of elements!",
    "Display Adjustment",
    "nguiadjustdisplaywindow",
    "No 'Display Adjustments' window was found!\nMaybe no one is open?",
    "Display_Adjustments",
    "DisplaySetting",
    displaySettings,
    int(sizeof(displaySettings) / sizeof(displaySettings[0])),
    true,
};

const W::ControlSet sceneSet = {
    "The xml file doesn't contain the \nsub element <Scene_Control>!",
    "The sub element <Scene_Control> contains no childs!",
    "The childs of the sub element <Scene_Control>\ncontains not the required amount of elements!",
    "Scene Control",
    "nguiscenecontrolwindow",
    "No 'Scene Control' window was found!\nMaybe no one is open?",
    "Scene_Control",
    "SceneControl",
    sceneSettings,
    int(sizeof(sceneSettings) / sizeof(sceneSettings[0])),
    false,
};

// Creates one C locale on the first call and keeps it for the rest of the process. With it,
// strtod_l always reads '.' as the decimal point, whatever the user's locale is. This matters
// because ParseNumbers separates values with commas, which a comma-decimal locale would read as
// part of a number.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Gives the float count for a setting: four for a color (x, y, z, w) and one for a slider. This
// sizes each ParseNumbers call and each slot of values that is used.
int NumFloats(const W::Setting& setting)
{
    return setting.isColor ? 4 : 1;
}

/// a text label of the working object with the window's label look
nGuiTextLabel* NewLabel(const char* name, const char* text)
{
    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", name);
    label->SetText(text);
    label->SetFont("GuiSmall");
    label->SetAlignment(nGuiTextLabel::Center);
    label->SetColor(black);
    return label;
}

/// the label's text height
float TextHeight(nGuiTextLabel* label)
{
    return label->GetTextExtent().y;
}
}

// Only the message flag has a start value here; the widgets and their references are made in
// OnShow.
nGuiSettingsManagementWindow::nGuiSettingsManagementWindow() : messageIsError(false)
{
}

nGuiSettingsManagementWindow::~nGuiSettingsManagementWindow()
{
}

const W::ControlSet& nGuiSettingsManagementWindow::DisplaySet()
{
    return displaySet;
}

const W::ControlSet& nGuiSettingsManagementWindow::SceneSet()
{
    return sceneSet;
}

// Names the single attribute of a setting's XML element and ends its preference key. Both
// ReadSetValues and WriteSet go through this, so the files they read and write agree.
const char* nGuiSettingsManagementWindow::AttrName(const Setting& setting)
{
    return setting.isColor ? "ColorSlider" : "Slider";
}

// Example: displaySet with the Fog_Color entry gives "DisplaySetting.Fog_Color.ColorSlider", and
// HDR_Intensity gives "DisplaySetting.HDR_Intensity.Slider".
nString nGuiSettingsManagementWindow::PrefKey(const ControlSet& set, const Setting& setting)
{
    nString key;
    key.Format("%s.%s.%s", set.keyPrefix, setting.element, AttrName(setting));
    return key;
}

// Cuts at the last dot and gives the name an ".xml" ending. "day.xml" stays as it is, "day.txt"
// and "day" both become "day.xml", and "day.XML" becomes "day.xml" because the compare is
// case-sensitive. A trailing dot has nothing after it, so "day." becomes "day..xml".
nString nGuiSettingsManagementWindow::XmlFileName(const nString& name)
{
    const char* dot = strrchr(name.Get(), '.');
    if (dot && (0 == strcmp(dot + 1, "xml")))
    {
        return name;
    }
    nString stem = name;
    if (dot && dot[1])
    {
        stem = name.ExtractRange(0, int(dot - name.Get()));
    }
    stem.Append(".xml");
    return stem;
}

// Reads exactly count comma-separated numbers in the C locale and accepts only when the whole text
// is used. Example: "0.8, 0, 0, 1" with count 4 passes, while "1,2" with count 1 fails at the
// comma. On failure, the slots before the bad number are already overwritten.
bool nGuiSettingsManagementWindow::ParseNumbers(const char* text, float* values, int count)
{
    const char* p = text;
    for (int i = 0; i < count; i++)
    {
        char* end = nullptr;
        // a number past the float range is no value either
        const float v = float(strtod_l(p, &end, CLocale()));
        // Also refuses "nan" and "inf" texts, which strtod_l accepts as numbers.
        if ((end == p) || !std::isfinite(v))
        {
            return false;
        }
        values[i] = v;
        p = end;
        // Only spaces are skipped after a number; strtod_l itself skips any whitespace before the
        // next one.
        while (' ' == *p)
        {
            p++;
        }
        if (i + 1 < count)
        {
            if (',' != *p)
            {
                return false;
            }
            p++;
        }
    }
    // Text left over after the last number, such as a fifth color part, makes the whole text fail.
    return 0 == *p;
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiSettingsManagementWindow::OnShow()
{
    // If FrameExists is true, the method returns before building anything, so showing the window
    // again adds no second set of widgets.
    if (this->FrameExists())
    {
        return;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    this->SetResizable(true);
    nGuiClientWindow::OnShow();
    this->SetTitle("Settings Management");
    // The height of the button brush sizes the browse button and the entry, and sets the row unit
    // in the window height at the end.
    const vector2 btn = guiServer->ComputeScreenSpaceBrushSize("button_n");

    typedef nGuiFormLayout F;
    // Widgets created between BeginContent and EndContent are attached by Place. A nullptr pair
    // ties an edge to the form, and a widget ties that edge to the given widget.
    this->BeginContent();
    nGuiTextLabel* selectionLabel = NewLabel("WindowSettingsSelcetionLabel", "Select control set");
    const float h = TextHeight(selectionLabel);
    // Caption rows are 1.25 text heights tall and may stretch to the full width; the three caption
    // labels share these sizes.
    const vector2 labelMin(0.0f, 1.25f * h);
    const vector2 labelMax(1.0f, 1.25f * h);
    selectionLabel->SetMinSize(labelMin);
    selectionLabel->SetMaxSize(labelMax);
    this->Place(selectionLabel, {{F::Left, nullptr}, {F::Top, nullptr}, {F::Right, nullptr}});

    nGuiTextView* view = nGuiNewWidget<nGuiTextView>("nguitextview", "WindowSettingsSelectionTextView");
    view->SetSelectionEnabled(true);
    view->SetDefaultBrush("list_background");
    view->SetHighlightBrush("list_selection");
    view->SetMaxSize(vector2(1.0f, 0.1f));
    this->Place(view, {{F::Top, selectionLabel}, {F::Left, nullptr}, {F::Right, nullptr}});

    nGuiTextLabel* fileLabel = NewLabel("FileLabel", "Specify file for save/load");
    fileLabel->SetMinSize(labelMin);
    fileLabel->SetMaxSize(labelMax);
    this->Place(fileLabel, {{F::Left, nullptr}, {F::Top, view}, {F::Right, nullptr}});

    nGuiTextButton* browse = NewTextButton("BrowseButton", "...");
    browse->SetMinSize(vector2(0.03f, btn.y));
    browse->SetMaxSize(vector2(0.03f, btn.y));
    this->Place(browse, {{F::Right, nullptr}, {F::Top, fileLabel}});

    nGuiTextEntry* entry = NewTextEntry("FilenameEntry");
    entry->SetText("");
    entry->SetFileNameMode(true);
    entry->SetInitialCursorPos(nGuiTextEntry::CursorPos::Right);
    entry->SetMinSize(vector2(0.3f, btn.y));
    entry->SetMaxSize(vector2(1.0f, btn.y));
    // The entry's right edge is tied to the browse button, so the entry fills the row left of the
    // fixed 0.03-wide button.
    this->Place(entry, {{F::Top, fileLabel}, {F::Left, nullptr}, {F::Right, browse}});
    // SelectedSet matches the chosen line by its text, not by its index, so the order of these
    // lines does not matter.
    view->BeginAppend();
    view->AppendLine(displaySet.name);
    view->AppendLine(sceneSet.name);
    view->UpdateSlider();

    nGuiTextButton* load = NewTextButton("LoadButton", "Load");
    this->Place(load, {{F::Left, nullptr}, {F::Top, entry}});
    nGuiTextButton* save = NewTextButton("SaveButton", "Save as");
    this->Place(save, {{F::Right, nullptr}, {F::Top, entry}});

    nGuiTextLabel* defaultLabel = NewLabel("DefaultLabel", "Manage default settings");
    defaultLabel->SetMinSize(labelMin);
    defaultLabel->SetMaxSize(labelMax);
    this->Place(defaultLabel, {{F::Left, nullptr}, {F::Top, save}, {F::Right, nullptr}});
    nGuiTextButton* reset = NewTextButton("ResetButton", "Reset");
    this->Place(reset, {{F::Top, defaultLabel}, {F::Left, nullptr}, {F::Bottom, nullptr}});
    nGuiTextButton* setDefault = NewTextButton("SetDefaultButton", "Set default");
    this->Place(setDefault, {{F::Top, defaultLabel}, {F::Right, nullptr}});

    // measured on one line of text: an empty text has no height, and the
    // line must hold the messages to come
    nGuiTextLabel* info = NewLabel("InfoLabel", "X");
    const float infoHeight = TextHeight(info);
    info->SetText("");
    info->SetMinSize(vector2(0.0f, 1.25f * infoHeight));
    info->SetMaxSize(vector2(1.0f, 2.0f * infoHeight));
    this->Place(info, {{F::Left, nullptr}, {F::Right, nullptr}, {F::Bottom, nullptr}});
    this->EndContent();

    // OnEvent compares event sources against these references, and OnHide releases them; the other
    // methods test isvalid first, so they do nothing to the widgets while the window is hidden.
    this->refSelectionLabel = selectionLabel;
    this->refSelectionView = view;
    this->refFileLabel = fileLabel;
    this->refBrowseButton = browse;
    this->refFilenameEntry = entry;
    this->refLoadButton = load;
    this->refSaveButton = save;
    this->refDefaultLabel = defaultLabel;
    this->refResetButton = reset;
    this->refSetDefaultButton = setDefault;
    this->refInfoLabel = info;

    // A missing folder only shows a message here; browse, save and load each check it again before
    // they use it.
    if (!this->EnsureSettingsDirectory())
    {
        this->ShowMessage(noDirectory, true);
    }
    // The height is eleven button rows plus the list, each row with its gap. Example: with btn.y =
    // 0.03 and a list minimum of 0.05, the height is 11 × 0.035 + 0.055 = 0.44, in a 0.38-wide
    // rectangle at the origin.
    const float height = 11.0f * (btn.y + gap) + (view->GetMinSize().y + gap);
    this->SetRect(rectangle(0.0f, 0.0f, 0.38f, height));
}

void nGuiSettingsManagementWindow::OnHide()
{
    const char* why = "the window's widgets die with its content";
    // All eleven references taken in OnShow are released here, one for one, before the base class
    // hides the window.
    ReleaseChild(this->refSelectionLabel, why);
    ReleaseChild(this->refSelectionView, why);
    ReleaseChild(this->refFileLabel, why);
    ReleaseChild(this->refBrowseButton, why);
    ReleaseChild(this->refFilenameEntry, why);
    ReleaseChild(this->refLoadButton, why);
    ReleaseChild(this->refSaveButton, why);
    ReleaseChild(this->refDefaultLabel, why);
    ReleaseChild(this->refResetButton, why);
    ReleaseChild(this->refSetDefaultButton, why);
    ReleaseChild(this->refInfoLabel, why);
    nGuiClientWindow::OnHide();
}

// A null name clears the entry. Before OnShow or after OnHide there is no entry, and the call does
// nothing.
void nGuiSettingsManagementWindow::SetFilename(const char* name)
{
    if (this->refFilenameEntry.isvalid())
    {
        this->refFilenameEntry->SetText(name ? name : "");
    }
}

void nGuiSettingsManagementWindow::ShowMessage(const char* text, bool isError)
{
    // The flag is stored even when no label exists to show the text.
    this->messageIsError = isError;
    if (this->refInfoLabel.isvalid())
    {
        this->refInfoLabel->SetText(text);
        this->refInfoLabel->SetColor(isError ? red : black);
    }
}

const char* nGuiSettingsManagementWindow::GetMessage() const
{
    return this->refInfoLabel.isvalid() ? this->refInfoLabel->GetText() : "";
}

//------------------------------------------------------------------------------
//  Buttons
//------------------------------------------------------------------------------

void nGuiSettingsManagementWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Only button releases are handled, and only while the entry exists, that is, between OnShow
    // and OnHide. Every event still goes on to the base class at the end.
    if (from && (nGuiEvent::ButtonUp == event.GetType()) && this->refFilenameEntry.isvalid())
    {
        if (from == this->refResetButton.get_unsafe())
        {
            this->ReadDefaultSettings();
        }
        else if (from == this->refBrowseButton.get_unsafe())
        {
            this->BrowseSettingsFile();
        }
        else if ((from == this->refLoadButton.get_unsafe()) || (from == this->refSaveButton.get_unsafe()))
        {
            const nString name(this->refFilenameEntry->GetText());
            // An empty name is only a hint, so it is shown in black, not as an error.
            if (name.IsEmpty())
            {
                this->ShowMessage("Please specify a filename", false);
            }
            else if (from == this->refLoadButton.get_unsafe())
            {
                this->LoadSettingsFile(name);
            }
            else
            {
                this->SaveSettingsFile(name);
            }
        }
        else if (from == this->refSetDefaultButton.get_unsafe())
        {
            this->WriteDefaultSettings();
        }
    }
    nGuiClientWindow::OnEvent(event);
}

// Returns null when the list is gone, when nothing is selected (a negative index), or when the
// line matches neither set's name.
const W::ControlSet* nGuiSettingsManagementWindow::SelectedSet() const
{
    const nGuiTextView* view = this->refSelectionView.get_unsafe();
    if (nullptr == view)
    {
        return nullptr;
    }
    const int i = view->GetSelectionIndex();
    if ((i < 0) || (i >= view->GetNumLines()))
    {
        return nullptr;
    }
    const char* line = view->GetLineAt(i);
    if (0 == strcmp(line, sceneSet.name))
    {
        return &sceneSet;
    }
    if (0 == strcmp(line, displaySet.name))
    {
        return &displaySet;
    }
    return nullptr;
}

//------------------------------------------------------------------------------
//  The controls of the other windows
//------------------------------------------------------------------------------

nGuiWidget* nGuiSettingsManagementWindow::Control(nGuiClientWindow* window, const Setting& setting)
{
    // Finds the control by its name in the window's form layout and checks its class. This makes
    // the casts in GetControl and SetControl valid. A missing control or one of the wrong class
    // gives null.
    nGuiFormLayout* layout = window->GetFormLayout();
    nRoot* obj = layout ? layout->Find(setting.control) : nullptr;
    const char* className = setting.isColor ? "nguicolorslidergroup" : "nguihorislidergroup";
    return (obj && obj->IsA(className)) ? static_cast<nGuiWidget*>(obj) : nullptr;
}

// Returns the first window of the set's class in which every control of the set resolves. Callers
// therefore pass Control results to GetControl and SetControl without null checks. If no window
// qualifies, the set's missingWindow message is shown and null returned.
nGuiClientWindow* nGuiSettingsManagementWindow::FindSetWindow(const ControlSet& set)
{
    nGuiServer* guiServer = nGuiServer::Instance();
    // a hidden or closing window of the class has no controls to offer
    for (nGuiWindow* w = guiServer->FindWindowByClass(set.windowClass, nullptr); w;
         w = guiServer->FindWindowByClass(set.windowClass, w))
    {
        nGuiClientWindow* window = static_cast<nGuiClientWindow*>(w);
        int found = 0;
        for (int i = 0; i < set.numSettings; i++)
        {
            found += Control(window, set.settings[i]) ? 1 : 0;
        }
        if (set.numSettings == found)
        {
            return window;
        }
    }
    this->ShowMessage(set.missingWindow, true);
    return nullptr;
}

// The control must be non-null and of the class Control checks for. A color fills four values and
// a slider fills only values[0].
void nGuiSettingsManagementWindow::GetControl(nGuiWidget* control, const Setting& setting, float* values)
{
    if (setting.isColor)
    {
        const vector4& c = static_cast<nGuiColorSliderGroup*>(control)->GetColor();
        values[0] = c.x;
        values[1] = c.y;
        values[2] = c.z;
        values[3] = c.w;
    }
    else
    {
        values[0] = static_cast<nGuiHoriSliderGroup*>(control)->GetValue();
    }
}

void nGuiSettingsManagementWindow::SetControl(nGuiWidget* control, const Setting& setting, const float* values)
{
    if (setting.isColor)
    {
        static_cast<nGuiColorSliderGroup*>(control)->SetColor(vector4(values[0], values[1], values[2], values[3]));
    }
    else
    {
        static_cast<nGuiHoriSliderGroup*>(control)->SetValue(values[0]);
    }
}

//------------------------------------------------------------------------------
//  Settings files
//------------------------------------------------------------------------------

bool nGuiSettingsManagementWindow::EnsureSettingsDirectory()
{
    nFileServer2* fileServer = nFileServer2::Instance();
    // MakePath runs only when the folder does not exist yet.
    return fileServer->DirectoryExists(settingsFolder) || fileServer->MakePath(settingsFolder);
}

void nGuiSettingsManagementWindow::BrowseSettingsFile()
{
    if (!this->EnsureSettingsDirectory())
    {
        this->ShowMessage(noDirectory, true);
        return;
    }
    nGuiWindow* window = nGuiServer::Instance()->NewWindow("nguisettingsfiledialog", true);
    n_assert2(window, "the settings file dialog class is registered");
    // The dialog is given this window, so that it can reach it later.
    static_cast<nGuiSettingsFileDialog*>(window)->SetSettingsWindow(this);
}

// Refuses names that contain '/', '\\' or ':' or that begin with "..", and shows why. Otherwise
// the normalized name is written back into the entry. Example: "day" shows "day.xml" and gives
// "user:options/day.xml". An empty result means the name was refused.
nString nGuiSettingsManagementWindow::TakeFileName(const nString& name)
{
    // the entry refuses separators when typed; a name set from outside
    // must not leave the folder either
    if (strpbrk(name.Get(), "/\\:") || (0 == strncmp(name.Get(), "..", 2)))
    {
        this->ShowMessage("The file name must not name a folder!", true);
        return nString();
    }
    const nString xmlName = XmlFileName(name);
    this->SetFilename(xmlName.Get());
    nString path(settingsFolder);
    path.Append(xmlName);
    return path;
}

void nGuiSettingsManagementWindow::WriteSet(nStream& stream, const ControlSet& set, nGuiClientWindow* window)
{
    // Writes one element named after the set, with one child per setting in table order. Each
    // child holds the AttrName attribute, for example <Fog_Color ColorSlider="..."/>.
    stream.BeginNode(set.element);
    for (int i = 0; i < set.numSettings; i++)
    {
        const Setting& setting = set.settings[i];
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The window came from FindSetWindow, so every control resolves.
        GetControl(Control(window, setting), setting, v);
        stream.BeginNode(setting.element);
        if (setting.isColor)
        {
            stream.SetVector4(AttrName(setting), vector4(v[0], v[1], v[2], v[3]));
        }
        else
        {
            stream.SetFloat(AttrName(setting), v[0]);
        }
        stream.EndNode();
    }
    stream.EndNode();
}

void nGuiSettingsManagementWindow::SaveSettingsFile(const nString& name)
{
    if (!this->EnsureSettingsDirectory())
    {
        this->ShowMessage(noDirectory, true);
        return;
    }
    // Both windows must be open, because a file always holds both sets whatever the selection is.
    // The scene window is looked up first, so if both are missing its message is the one shown.
    nGuiClientWindow* sceneWindow = this->FindSetWindow(sceneSet);
    if (nullptr == sceneWindow)
    {
        return;
    }
    nGuiClientWindow* displayWindow = this->FindSetWindow(displaySet);
    if (nullptr == displayWindow)
    {
        return;
    }
    const nString path = this->TakeFileName(name);
    if (path.IsEmpty())
    {
        return;
    }
    // the stream writes the whole file at its close, replacing the old one
    // only once the new one is complete
    nStream stream(path);
    stream.Open(nStream::Write);
    stream.BeginNode("Settings");
    this->WriteSet(stream, displaySet, displayWindow);
    this->WriteSet(stream, sceneSet, sceneWindow);
    stream.EndNode();
    if (!stream.Close())
    {
        this->ShowMessage("The file could not be opended. Check your permissions!", true);
        return;
    }
    nString note("All settings written to\n'");
    note.Append(path);
    note.Append("'");
    // The note shows the full path, folder included, that was written.
    this->ShowMessage(note.Get(), false);
}

bool nGuiSettingsManagementWindow::ReadSettingsFile(const nString& path, nString& text)
{
    // Loads the whole file into text. It fails when the file cannot be opened, when its size is
    // negative or over 1 << 20 = 1048576 bytes, or when fewer bytes are read. An empty file counts
    // as read with empty text. The file object is released on every path.
    nFile* file = nFileServer2::Instance()->NewFileObject();
    bool read = false;
    if (file->Open(path, "rb"))
    {
        const int size = file->GetSize();
        if ((size >= 0) && (size <= maxSettingsFileSize))
        {
            // size + 1 zeroed bytes, so buffer[0] exists even for an empty file.
            nArray<char> buffer(size + 1, 0, '\0');
            read = (size == ((size > 0) ? file->Read(&buffer[0], size) : 0));
            text.Set(&buffer[0], size);
        }
        file->Close();
    }
    file->Release();
    return read;
}

// Parses the text and moves to the root. Malformed means the text is not well-formed, and NoRoot
// means no /Settings element was found.
W::FileResult nGuiSettingsManagementWindow::OpenSettingsText(nStream& stream, const nString& text)
{
    if (!stream.OpenString(text))
    {
        return FileResult::Malformed;
    }
    return stream.SetToElement("/Settings") ? FileResult::Ok : FileResult::NoRoot;
}

// Matches each of the first numSettings children of the set's element against the table, by
// element name and first attribute name, in any order. It returns null when every setting was
// read, or else the message to show. Numbers that do not parse are logged and leave the slot
// unread.
const char* nGuiSettingsManagementWindow::ReadSetValues(nStream& stream, const ControlSet& set, SetValues& out)
{
    n_assert2(set.numSettings <= MaxSettings, "a set fits the values table");
    // All MaxSettings flags are cleared, not only the set's, so no flag is left over from an
    // earlier read.
    for (int i = 0; i < MaxSettings; i++)
    {
        out.read[i] = false;
    }
    out.numRead = 0;
    if (!stream.SetToElement(set.element))
    {
        return set.missingElement;
    }
    if (!stream.SetToFirstChild())
    {
        return set.noChildren;
    }
    // the set's controls must be the element's first children, in any order
    for (int pass = 0; pass < set.numSettings; pass++)
    {
        const nString elementName = stream.GetCurrentNodeName();
        const nArray<nString> attrs = stream.GetAttrs();
        for (int i = 0; i < set.numSettings; i++)
        {
            const Setting& setting = set.settings[i];
            if ((elementName != setting.element) || attrs.Empty() || (attrs[0] != AttrName(setting)))
            {
                continue;
            }
            const nString text = stream.GetString(attrs[0]);
            if (!ParseNumbers(text.Get(), out.values[i], NumFloats(setting)))
            {
                n_log_print("nGuiSettingsManagementWindow: <%s %s=\"%s\"> is not %d numbers\n", setting.element,
                            attrs[0].Get(), text.Get(), NumFloats(setting));
                break;
            }
            if (!out.read[i])
            {
                // a repeated element sets its control again but counts once
                out.read[i] = true;
                out.numRead++;
            }
            break;
        }
        // The stream moves on only while settings are still missing, so a set that is complete
        // before its last pass stops reading early.
        if ((out.numRead < set.numSettings) && !stream.SetToNextChild())
        {
            return set.tooFewChildren;
        }
    }
    return (out.numRead == set.numSettings) ? nullptr : notAllRead;
}

bool nGuiSettingsManagementWindow::ReadSet(nStream& stream, const ControlSet& set)
{
    // The window is looked up first, so a missing window shows its message before any element is
    // read.
    nGuiClientWindow* window = this->FindSetWindow(set);
    if (nullptr == window)
    {
        return false;
    }
    SetValues values;
    const char* error = ReadSetValues(stream, set, values);
    // what was read stays set, whatever failed after it
    for (int i = 0; i < set.numSettings; i++)
    {
        if (values.read[i])
        {
            SetControl(Control(window, set.settings[i]), set.settings[i], values.values[i]);
        }
    }
    if (error)
    {
        this->ShowMessage(error, true);
        return false;
    }
    return true;
}

void nGuiSettingsManagementWindow::LoadSettingsFile(const nString& name)
{
    if (!this->EnsureSettingsDirectory())
    {
        this->ShowMessage(noDirectory, true);
        return;
    }
    // a typed name cannot hold the extension's point: it gets the
    // extension saving gives
    const nString path = this->TakeFileName(name);
    if (path.IsEmpty())
    {
        return;
    }
    if (!nFileServer2::Instance()->FileExists(path))
    {
        this->ShowMessage("The specified file does not exists!", true);
        return;
    }
    nString text;
    nStream stream(path);
    // A file that cannot be read and text that cannot be parsed both lead to the same Malformed
    // message.
    const FileResult opened = ReadSettingsFile(path, text) ? OpenSettingsText(stream, text) : FileResult::Malformed;
    if (FileResult::Malformed == opened)
    {
        this->ShowMessage("The xml file could not be opened, or is not well-formed!", true);
    }
    else if (FileResult::NoRoot == opened)
    {
        this->ShowMessage("The xml file doesn't contain the root element <Settings>!", true);
    }
    else if (const ControlSet* set = this->SelectedSet())
    {
        if (this->ReadSet(stream, *set))
        {
            this->ShowMessage("All settings successfully read!", false);
        }
    }
    else
    {
        this->ShowMessage(noSetSelected, false);
    }
    // The stream is closed here whatever the outcome, but only if it was opened.
    if (stream.IsOpen())
    {
        stream.Close();
    }
}

//------------------------------------------------------------------------------
//  Preferences
//------------------------------------------------------------------------------

void nGuiSettingsManagementWindow::WriteSetDefaults(nPrefServer* prefServer, const ControlSet& set)
{
    nGuiClientWindow* window = this->FindSetWindow(set);
    if (nullptr == window)
    {
        return;
    }
    // For the display set, this update runs before the controls are read, so the stored values are
    // those after it.
    if (set.isDisplay)
    {
        static_cast<nGuiAdjustDisplayWindow*>(window)->UpdateSlidersFromVariables();
    }
    bool written = true;
    for (int i = 0; i < set.numSettings; i++)
    {
        const Setting& setting = set.settings[i];
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetControl(Control(window, setting), setting, v);
        const nString key = PrefKey(set, setting);
        if (setting.isColor)
        {
            // The &= keeps going after a failed write, so the other values are still stored and
            // the message reports the failure once.
            written &= prefServer->WriteVector4(key, vector4(v[0], v[1], v[2], v[3]));
        }
        else
        {
            written &= prefServer->WriteFloat(key, v[0]);
        }
    }
    if (written)
    {
        this->ShowMessage("Successfully written to registry!", false);
    }
    else
    {
        this->ShowMessage("Not all values could be written to the registry!", true);
    }
}

// Sets each control whose key exists and whose stored text parses. Missing keys and bad texts are
// skipped, and any skip gives the error message at the end.
void nGuiSettingsManagementWindow::ReadSetDefaults(nPrefServer* prefServer, const ControlSet& set)
{
    n_assert2(prefServer, "the preferences to read from");
    nGuiClientWindow* window = this->FindSetWindow(set);
    if (nullptr == window)
    {
        return;
    }
    int numRead = 0;
    for (int i = 0; i < set.numSettings; i++)
    {
        const Setting& setting = set.settings[i];
        const nString key = PrefKey(set, setting);
        if (!prefServer->KeyExists(key))
        {
            continue;
        }
        // The stored text is parsed like a file attribute: comma-separated numbers, four for a
        // color.
        const nString text = prefServer->ReadString(key);
        float v[4];
        if (!ParseNumbers(text.Get(), v, NumFloats(setting)))
        {
            // the store can be edited outside the program
            n_log_print("nGuiSettingsManagementWindow: the preference '%s' is not %d numbers: '%s'\n", key.Get(),
                        NumFloats(setting), text.Get());
            continue;
        }
        SetControl(Control(window, setting), setting, v);
        numRead++;
    }
    // This runs for the display set even when only some values were read, so the window takes
    // whatever the sliders now show.
    if (set.isDisplay)
    {
        static_cast<nGuiAdjustDisplayWindow*>(window)->UpdateVariablesFromSliders();
    }
    if (set.numSettings != numRead)
    {
        this->ShowMessage("The number of read values differs the number of values in dialog!\nMaybe no default "
                          "settings were never saved!",
                          true);
        return;
    }
    this->ShowMessage("Registry successfully read!", false);
}

// Opens the preference server only when it is not open yet, runs the work on the selected set, and
// closes the server only if it was opened here. A missing server or a failed open shows openError,
// and the work does not run.
void nGuiSettingsManagementWindow::WithPreferences(const char* openError,
                                                   void (nGuiSettingsManagementWindow::*work)(nPrefServer*,
                                                                                              const ControlSet&))
{
    nPrefServer* prefServer = nPrefServer::InstanceOrNull();
    const bool openedHere = prefServer && !prefServer->IsOpen();
    if (!prefServer || (openedHere && !prefServer->Open()))
    {
        this->ShowMessage(openError, true);
        return;
    }
    if (const ControlSet* set = this->SelectedSet())
    {
        (this->*work)(prefServer, *set);
    }
    else
    {
        this->ShowMessage(noSetSelected, false);
    }
    // a server the game holds open stays open
    if (openedHere)
    {
        prefServer->Close();
    }
}

// Run by the "Set default" button: stores the selected set's current values as preferences.
void nGuiSettingsManagementWindow::WriteDefaultSettings()
{
    this->WithPreferences("Registry could not be opened!", &nGuiSettingsManagementWindow::WriteSetDefaults);
}

// Run by the Reset button: applies the stored preference values to the selected set's controls.
void nGuiSettingsManagementWindow::ReadDefaultSettings()
{
    this->WithPreferences("Registry could not be opened!\nAborting!", &nGuiSettingsManagementWindow::ReadSetDefaults);
}
