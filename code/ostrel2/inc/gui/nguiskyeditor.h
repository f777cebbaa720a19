#ifndef N_GUISKYEDITOR_H
#define N_GUISKYEDITOR_H
//------------------------------------------------------------------------------
//  nGuiSkyEditor: a form of sliders that edits a running sky: the last sky
//  node found depth first below "/usr/scene" when the editor is made.
//
//  The base controls set the sky's time and time factor and select an
//  element (slider value 0: none, n: element n - 1) and one of its states
//  (0: the element itself); the state time slider moves the selected
//  state through the sky day. The selected element's or state's shader
//  parameters show in one group of controls per element type (sky, sun,
//  light, cloud; stars and generic elements have none); a control the
//  user moves writes its parameter. A selection takes effect in the next
//  frame. "Refresh" reads the group again; "Save" saves the object that
//  holds the sky node to "proj:export/gfxlib/examples/SkySave.o2".
//
//  Without "/usr/scene" or a sky node below it the editor only shows why.
//  Its controls exist while it is shown; it hears their events as a GUI
//  event listener.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nAbstractShaderNode;
class nGuiHoriSliderGroup;
class nGuiTextButton;
class nGuiTextLabel;
class nSkyNode;

class nGuiSkyEditor : public nGuiFormLayout
{
public:
    /// the base controls
    enum BaseControl
    {
        RefreshButton = 0,
        SaveButton,
        StartTimeSlider,
        TimeFactorSlider,
        ElementSlider,
        StateSlider,
        StateTimeSlider,
        ElementLabel,
        NumBaseControls,
    };
    enum
    {
        /// the element groups' controls together
        NumGroupControls = 27,
        /// no group shown
        NoGroup = 7,
    };

    nGuiSkyEditor();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the edited sky node, null when there is none (or it died)
    nSkyNode* GetSkyNode() const;
    const nString& GetSkyNodePath() const { return this->skyNodePath; }
    /// the node whose parameters the group shows, or null
    nAbstractShaderNode* GetEditedNode() const { return this->refEditedNode.get_unsafe(); }
    int GetElementIndex() const { return this->elementIndex; }
    int GetStateIndex() const { return this->stateIndex; }
    /// the element type whose group shows, NoGroup for none
    int GetCurrentGroup() const { return this->currentGroup; }
    /// a control by its object name while shown, else null
    nGuiWidget* GetControl(const char* name) const;

    /// where Save writes
    static const char* SaveFile();

protected:
    ~nGuiSkyEditor() override;

    /// the last sky node below the node, depth first
    nSkyNode* FindSkyNode(nRoot* node);
    void CreateControls();
    void CreateGroupControls();
    void ReleaseControls();
    /// the group of an element type from the edited node, shown
    void LoadGroup(int type);
    void HideGroup(int type);
    /// writes the control that raised the event into the edited node
    void ApplyGroup(int type, const nGuiEvent& event);
    /// a group's controls all exist
    bool GroupExists(int type) const;
    /// the base controls' handling of an event
    void HandleBaseEvent(const nGuiEvent& event);
    /// the selection made since the last frame takes effect
    void ApplySelection();
    /// the state slider and the state time slider for no state
    void ResetStateSliders(bool stateRange);
    void SaveSky();
    /// a base control of the kind
    nGuiHoriSliderGroup* Slider(BaseControl c) const;
    /// range, knob and value set, then shown anew so they take effect
    static void Reshow(nGuiWidget* widget);
    /// every base control exists
    bool BaseExists() const;
    /// the element index lies within the sky's elements
    bool ElementSelected(nSkyNode* sky) const;

    nRef<nSkyNode> refSkyNode;
    nString skyNodePath;
    nRef<nAbstractShaderNode> refEditedNode;
    int prevElementIndex;
    int elementIndex;
    int stateIndex;
    bool elementReady;
    bool stateReady;
    bool selectionChanged;
    bool refreshRequested;
    bool saveRequested;
    /// a control wrote a parameter the node lacked: its group loads again
    bool reloadGroup;
    bool followSkyTime;
    int currentGroup;
    nRef<nGuiWidget> refBase[NumBaseControls];
    nRef<nGuiWidget> refGroup[NumGroupControls];
    /// says why the editor is inert
    nRef<nGuiTextLabel> refMessage;
};

#endif
