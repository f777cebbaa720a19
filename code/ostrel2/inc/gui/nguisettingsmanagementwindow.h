#ifndef N_GUISETTINGSMANAGEMENTWINDOW_H
#define N_GUISETTINGSMANAGEMENTWINDOW_H
//------------------------------------------------------------------------------
//  nGuiSettingsManagementWindow: "Settings Management", the store of two
//  control sets: the thirteen controls of the display adjustment window
//  ("Display Adjustment") and the five of the scene control window
//  ("Scene Control").
//
//  It keeps no values of its own: it reads the controls of the open
//  windows and writes into them. For the set selected in its list it
//  writes the controls to the preferences ("Set default") or reads them
//  back ("Reset"), and loads them from a settings file of "user:options/";
//  "Save as" writes both sets to such a file. Settings files are XML:
//
//    <Settings>
//      <Display_Adjustments> <Saturate Slider="1.000000"/> ... </...>
//      <Scene_Control> <Ambient_Color ColorSlider="r,g,b,a"/> ... </...>
//    </Settings>
//
//  A file name always ends in ".xml": a name with another extension loses
//  it, one without gets it. Every result shows in the window's info line,
//  errors in red. A file or preference value that is not what it should
//  be is reported; what was read before it stays set.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nGuiTextButton;
class nGuiTextEntry;
class nGuiTextLabel;
class nGuiTextView;
class nPrefServer;
class nStream;

class nGuiSettingsManagementWindow : public nGuiClientWindow
{
public:
    /// one control of a set: its element in the settings file, whether it
    /// is a colour, and the control's object name in its window
    struct Setting
    {
        const char* element;
        bool isColor;
        const char* control;
    };
    /// a control set and where its values live
    struct ControlSet
    {
        // the set's errors of a settings file
        /// it lacks the set's element
        const char* missingElement;
        /// the set's element has no children
        const char* noChildren;
        /// the set's element has fewer children than the set has controls
        const char* tooFewChildren;

        /// the line of the window's list
        const char* name;
        const char* windowClass;
        /// the error when no such window is open
        const char* missingWindow;
        /// the set's element under "Settings"
        const char* element;
        /// the preference keys are "<prefix>.<element>.<attribute>"
        const char* keyPrefix;
        const Setting* settings;
        int numSettings;
        /// the display window: its controls follow its render variables
        bool isDisplay;
    };

    enum
    {
        /// the larger set's size
        MaxSettings = 13,
    };
    /// what a read found, per setting of the set (a colour in all four, a
    /// value in the first)
    struct SetValues
    {
        float values[MaxSettings][4];
        bool read[MaxSettings];
        int numRead;
    };
    enum class FileResult
    {
        Ok,
        /// no XML document
        Malformed,
        /// no "Settings" root element
        NoRoot,
    };

    nGuiSettingsManagementWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the name entry shows the name (the settings file dialog's Ok)
    void SetFilename(const char* name);
    /// the info line shows the text, red for an error, else black
    void ShowMessage(const char* text, bool isError);
    /// the info line's text, empty while hidden
    const char* GetMessage() const;
    bool IsMessageError() const { return this->messageIsError; }

    /// the sets; a display and a scene set
    static const ControlSet& DisplaySet();
    static const ControlSet& SceneSet();
    /// the preference key of a setting
    static nString PrefKey(const ControlSet& set, const Setting& setting);
    /// the attribute of a setting: "ColorSlider" or "Slider"
    static const char* AttrName(const Setting& setting);
    /// the name a settings file gets: an extension other than "xml" is
    /// cut off, ".xml" is appended when missing
    static nString XmlFileName(const nString& name);
    /// the text as a settings document, the stream at "Settings"
    static FileResult OpenSettingsText(nStream& stream, const nString& text);
    /// the set's values from the stream at "Settings": its element's first
    /// children in any order, each setting once; null, or the error
    static const char* ReadSetValues(nStream& stream, const ControlSet& set, SetValues& out);
    /// exactly count comma-separated numbers (C notation, blanks allowed
    /// around them); false otherwise
    static bool ParseNumbers(const char* text, float* values, int count);

    // the window's operations, as its buttons run them
    bool EnsureSettingsDirectory();
    void BrowseSettingsFile();
    void SaveSettingsFile(const nString& name);
    void LoadSettingsFile(const nString& name);
    void WriteDefaultSettings();
    void ReadDefaultSettings();

protected:
    ~nGuiSettingsManagementWindow() override;

    /// the set selected in the list, or null
    const ControlSet* SelectedSet() const;
    /// the first open window of the set's class with all the set's
    /// controls, else null and the set's error
    nGuiClientWindow* FindSetWindow(const ControlSet& set);
    /// a control of the set in the window
    static nGuiWidget* Control(nGuiClientWindow* window, const Setting& setting);
    /// the control's value as one or four floats
    static void GetControl(nGuiWidget* control, const Setting& setting, float* values);
    static void SetControl(nGuiWidget* control, const Setting& setting, const float* values);
    /// the set's element and its values
    void WriteSet(nStream& stream, const ControlSet& set, nGuiClientWindow* window);
    /// the set's values from the stream at "Settings" into the set's
    /// window; false with the error shown
    bool ReadSet(nStream& stream, const ControlSet& set);
    /// the set's values from the preferences into its window's controls;
    /// the result shown
    void ReadSetDefaults(nPrefServer* prefServer, const ControlSet& set);
    /// the set's controls into the preferences; the result shown
    void WriteSetDefaults(nPrefServer* prefServer, const ControlSet& set);
    /// the work on the preferences for the selected set: the server opened
    /// for it when closed, and closed again afterwards
    void WithPreferences(const char* openError,
                         void (nGuiSettingsManagementWindow::*work)(nPrefServer*, const ControlSet&));
    /// the entry's name as a settings file name, shown in the entry, and
    /// its path in the settings folder; empty, with the error shown, for a
    /// name that leaves the folder
    nString TakeFileName(const nString& name);
    /// the whole file, at most a settings file's size; false when it can't
    /// be read
    static bool ReadSettingsFile(const nString& path, nString& text);

    nRef<nGuiTextLabel> refSelectionLabel;
    nRef<nGuiTextView> refSelectionView;
    nRef<nGuiTextLabel> refFileLabel;
    nRef<nGuiTextButton> refBrowseButton;
    nRef<nGuiTextEntry> refFilenameEntry;
    nRef<nGuiTextButton> refLoadButton;
    nRef<nGuiTextButton> refSaveButton;
    nRef<nGuiTextLabel> refDefaultLabel;
    nRef<nGuiTextButton> refResetButton;
    nRef<nGuiTextButton> refSetDefaultButton;
    nRef<nGuiTextLabel> refInfoLabel;
    bool messageIsError;
};

#endif
