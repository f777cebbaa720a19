//------------------------------------------------------------------------------
//  nGuiSkyEditor
//------------------------------------------------------------------------------
#include "gui/nguiskyeditor.h"
#include "file/nfileserver2.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextlabel.h"
#include "mathlib/nmath.h"
#include "scene/nabstractshadernode.h"
#include "scene/nskynode.h"

#include <cmath>
#include <cstring>

// Edits the sky node found below /usr/scene: on show it builds a form of base controls (refresh
// and save buttons, start time, time factor, element, state and state time sliders, and a label)
// and, from the groupControls table, one stack of controls per element type. Picking an element or
// a state with the sliders chooses the shader node whose parameters the current group's controls
// load and write back. Event handlers only set indices and request flags; OnFrame then applies the
// selection, reloads a group, refreshes, follows the sky time and saves, in that order. Hiding the
// form releases every control and clears the selection.
N_IMPLEMENT_CLASS(nGuiSkyEditor, "nguiformlayout")

namespace
{
typedef nGuiSkyEditor E;

const char* const sceneRoot = "/usr/scene";
// Spacing between attached widgets, in the layout's units.
const float gap = 0.005f;
const float sliderLeftWidth = 0.3f;
const float sliderRightWidth = 0.15f;
/// a vector this short has no direction
const float minDirectionLength = 1e-7f;

// Indexed by BaseControl, so the order must match that enum: the two buttons and the five sliders
// are reached as RefreshButton + i and StartTimeSlider + i, which needs them to be consecutive.
const char* const baseNames[E::NumBaseControls] = {
    "refreshButton",    "saveButton",     "SkyStartTimeSlider", "SkyTimeFactorSlider",
    "SkyElementSlider", "SkyStateSlider", "SkyStateTimeSlider", "nSkyElementLabel",
};

/// what a control shows of its parameter, how it loads and writes it
enum class Kind
{
    /// the float; loaded with an empty range when missing
    Float,
    /// CloudMod x, loaded as a float
    CloudAdd,
    /// CloudMod y
    CloudMul,
    /// the w of (1, 1, 1, w)
    W,
    /// the direction of Move x, y in degrees; written to both halves
    MoveDirection,
    /// the length of Move x, y
    MapSpeed,
    /// the length of Move z, w; written in the direction of x, y
    StrucSpeed,
    /// four floats
    Color,
};

/// a control of an element group: its look when made, its parameter and
/// how it reads and writes it
struct GroupControl
{
    // One of Sky, Sun, Light or Cloud, compared with the element type the sky node reports.
    int group;
    // The widget's name, also what GetControl looks up.
    const char* name;
    const char* leftText;
    /// a slider's minimum, maximum, value, knob and increment; a colour's
    /// largest intensity and colour
    float made[5];
    // The shader parameter this control reads from and writes to the edited node.
    nShaderState::Param param;
    // Selects the branch in LoadGroup and ApplyGroup; every kind but Float and Color shares a
    // four-float parameter with other controls.
    Kind kind;
    /// the range when loaded (a colour's largest intensity in the second),
    /// and the knob of a component's or Move's slider
    float loaded[3];
};

// The four group numbers double as indices of the per-group layout chain in CreateGroupControls
// and as the Sky to Cloud loop in OnEvent, so they must stay 0 to 3 in a row.
const int Sky = 0;
const int Sun = 1;
const int Light = 2;
const int Cloud = 3;

using P = nShaderState::Param;
using K = Kind;

// The table index is the refGroup index, and within a group the table order is the top-to-bottom
// order. Worked case: CloudAddSlider is made with range -3 to 3, value 0, knob 0.5 and increment
// 0.001; when loaded its range is -3 to 3 with knob (3 + 3) * 0.1 = 0.6. A colour row such as
// CloudColSlider is made with largest intensity 2 and colour (1, 1, 1, 1).
const GroupControl groupControls[E::NumGroupControls] = {
    // cloud
    {Cloud, "CloudAddSlider", "Cloud Add", {-3, 3, 0, 0.5f, 0.001f}, P::CloudMod, K::CloudAdd, {-3, 3, 0}},
    {Cloud, "CloudMulSlider", "Cloud Mul", {0, 10, 1, 0.5f, 0.001f}, P::CloudMod, K::CloudMul, {0, 10, 1}},
    {Cloud, "CloudColSlider", "Cloud Col", {2, 1, 1, 1, 1}, P::MatDiffuse, K::Color, {0, 2, 0}},
    {Cloud, "CloudGlowSlider", "Cloud Glow", {0, 3, 0.5f, 0.5f, 0.001f}, P::Glow, K::Float, {0, 3, 0}},
    {Cloud, "CloudRangeSlider", "Cloud Range", {0, 10, 1, 0.5f, 0.001f}, P::SunRange, K::Float, {0, 10, 0}},
    {Cloud, "CloudDensSlider", "Cloud Dens", {0, 1, 0, 0.5f, 0.001f}, P::Density, K::Float, {0, 1, 0}},
    {Cloud, "CloudMapResSlider", "Cloud MapRes", {0, 5, 1, 0.5f, 0.001f}, P::Map0uvRes, K::Float, {0, 5, 0}},
    {Cloud, "CloudStrucResSlider", "Cloud StrucRes", {0, 5, 1, 0.5f, 0.001f}, P::Map1uvRes, K::Float, {0, 5, 0}},
    {Cloud, "CloudMapDirSlider", "Cloud Dir", {0, 360, 0, 10, 0.1f}, P::Move, K::MoveDirection, {0, 360, 36}},
    {Cloud, "CloudMapSpeedSlider", "Cloud MapSpeed", {0.000001f, 10, 1, 1, 0.01f}, P::Move, K::MapSpeed, {0, 10, 1}},
    {Cloud,
     "CloudStrucSpeedSlider",
     "Cloud StrucSpeed",
     {0.000001f, 10, 1, 1, 0.01f},
     P::Move,
     K::StrucSpeed,
     {0, 10, 1}},
    {Cloud, "CloudWeightSlider", "Cloud Bumpweight", {0, 1, 0.7f, 0.1f, 0.01f}, P::Weight, K::Float, {0, 1, 0}},
    // sky
    {Sky, "SkyTopColSlider", "Sky TopCol", {1, 0.3f, 0.3f, 1, 1}, P::TopColor, K::Color, {0, 1, 0}},
    {Sky, "SkyBotColSlider", "Sky BotCol", {1, 0.6f, 0.6f, 1, 1}, P::BottomColor, K::Color, {0, 1, 0}},
    {Sky, "SkyBottomSlider", "Sky Bottom", {-1, 1, 0, 0.4f, 0.01f}, P::SkyBottom, K::Float, {-2, 1, 0}},
    {Sky, "SkyBrightSlider", "Sky Brightness", {0, 1, 1, 0.2f, 0.01f}, P::Brightness, K::W, {0, 1, 0.1f}},
    {Sky, "SkySatSlider", "Sky Saturation", {0, 1, 1, 0.2f, 0.01f}, P::Saturation, K::W, {0, 1, 0.1f}},
    {Sky, "SkySunColSlider", "Sky SunCol", {1, 1, 1, 1, 1}, P::SunColor, K::Color, {0, 1, 0}},
    {Sky, "SkySunRangeSlider", "Sky Sunrange", {0, 2, 1, 0.4f, 0.01f}, P::SunRange, K::Float, {0, 2, 0}},
    {Sky, "SkySunIntensSlider", "Sky Sunintensity", {0, 2, 1, 0.4f, 0.01f}, P::Intensity0, K::Float, {0, 2, 0}},
    {Sky, "SkySunFlatSlider", "Sky Sunflatness", {0, 5, 0, 0.4f, 0.01f}, P::SunFlat, K::Float, {0, 8, 0}},
    // sun
    {Sun, "SunColSlider", "Sun Color", {10, 1, 1, 1, 1}, P::MatDiffuse, K::Color, {0, 10, 0}},
    {Sun, "SunScaleSlider", "Sun Scale", {0, 5, 0, 0.05f, 0.01f}, P::ScaleVector, K::W, {0, 5, 0.5f}},
    // the sun's light
    {Light, "SunlightDiffColSlider", "Sunlight Diffuse", {3, 1, 1, 1, 1}, P::LightDiffuse, K::Color, {0, 10, 0}},
    {Light, "SunlightDiff1ColSlider", "Sunlight Diffuse1", {3, 1, 1, 1, 1}, P::LightDiffuse1, K::Color, {0, 10, 0}},
    {Light, "SunlightAmbiColSlider", "Sunlight Ambient", {3, 1, 1, 1, 1}, P::LightAmbient, K::Color, {0, 10, 0}},
    {Light, "SunlightSpecColSlider", "Sunlight Specular", {3, 1, 1, 1, 1}, P::LightSpecular, K::Color, {0, 10, 0}},
};

// the parameters as the controls read them: a parameter of another type
// counts as missing, and the write gives it the control's type

bool FloatArg(const nAbstractShaderNode* node, P param, float& v)
{
    // Both presence and type are checked; on false, v is left as the caller set it.
    if (node->HasParam(param) && (nShaderState::Float == node->GetShaderArg(param).GetType()))
    {
        v = node->GetShaderArg(param).GetFloat();
        return true;
    }
    return false;
}

bool Float4Arg(const nAbstractShaderNode* node, P param, vector4& v)
{
    if (node->HasParam(param) && (nShaderState::Float4 == node->GetShaderArg(param).GetType()))
    {
        v = node->GetShaderArg(param).GetVector4();
        return true;
    }
    return false;
}

// Only the Float kind reads a single float; every other kind, colours included, counts as present
// only as a Float4.
bool HasArg(const nAbstractShaderNode* node, const GroupControl& c)
{
    float f;
    vector4 v;
    return (Kind::Float == c.kind) ? FloatArg(node, c.param, f) : Float4Arg(node, c.param, v);
}

/// scaled to length 1, unless it is too short to have a direction
void Normalize(float& x, float& y)
{
    // E.g. (3, 4) has length 5 and becomes (0.6, 0.8); (0, 0) stays as it is.
    const float len = sqrtf(x * x + y * y);
    if (len > minDirectionLength)
    {
        x /= len;
        y /= len;
    }
}

/// the counter-clockwise angle in degrees from the positive y axis, 0 to 360
float DirectionAngle(float x, float y)
{
    // A zero vector has no direction and reads as 0 degrees.
    if (sqrtf(x * x + y * y) <= minDirectionLength)
    {
        return 0.0f;
    }
    // atan2 of (-x, y) measures from +y: (0, 1) gives 0, (-1, 0) gives 90 and (1, 0) gives -90,
    // which becomes 270. ApplyGroup turns an angle a back into (-sin a, cos a), so the two
    // round-trip.
    float a = n_rad2deg(atan2f(-x, y));
    if (a < 0.0f)
    {
        a += 360.0f;
    }
    return a;
}

// Unlike the table's made order, the knob comes before the value here; the value is set after the
// range it must fit.
void SetRange(nGuiHoriSliderGroup* slider, float minValue, float maxValue, float knobSize, float value)
{
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetKnobSize(knobSize);
    slider->SetValue(value);
}

/// a slider group of the working object with the editor's widths
nGuiHoriSliderGroup* NewSlider(const char* name, const char* leftText, const char* rightText, bool floatValues)
{
    // Callers push the editor as working object first, so the slider is made as the editor's
    // child.
    nGuiHoriSliderGroup* slider = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", name);
    slider->SetLeftText(leftText);
    slider->SetRightText(rightText);
    slider->SetFloatValues(floatValues);
    slider->SetLeftWidth(sliderLeftWidth);
    slider->SetRightWidth(sliderRightWidth);
    return slider;
}
}

// An index of -1 means nothing selected and a ready flag of true means nothing pending; the path
// keeps the scene root until a sky node is found.
nGuiSkyEditor::nGuiSkyEditor() :
    skyNodePath(sceneRoot),
    prevElementIndex(-1),
    elementIndex(-1),
    stateIndex(-1),
    elementReady(true),
    stateReady(true),
    selectionChanged(false),
    refreshRequested(false),
    saveRequested(false),
    reloadGroup(false),
    followSkyTime(true),
    currentGroup(NoGroup)
{
    // The sky node is searched once, at construction; an editor made before the scene has a sky
    // keeps showing the message label.
    nRoot* root = nKernelServer::Instance()->Lookup(sceneRoot);
    nSkyNode* sky = root ? this->FindSkyNode(root) : nullptr;
    if (sky)
    {
        this->refSkyNode = sky;
        this->skyNodePath = sky->GetFullName();
    }
    else if (root)
    {
        n_log_print("nGuiSkyEditor: no sky node below '%s', nothing to edit\n", sceneRoot);
    }
    else
    {
        n_log_print("nGuiSkyEditor: no '%s', nothing to edit\n", sceneRoot);
    }
}

nGuiSkyEditor::~nGuiSkyEditor()
{
}

const char* nGuiSkyEditor::SaveFile()
{
    // A fixed file under the proj: assign; SaveSky creates its folder when needed.
    return "proj:export/gfxlib/examples/SkySave.o2";
}

nSkyNode* nGuiSkyEditor::FindSkyNode(nRoot* node)
{
    nSkyNode* found = nullptr;
    // Depth first over the children; the last match in child order wins, and a child that is
    // itself a sky node is not searched below.
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
    {
        if (child->IsA("nskynode"))
        {
            found = static_cast<nSkyNode*>(child);
        }
        else if (nSkyNode* below = this->FindSkyNode(child))
        {
            found = below;
        }
    }
    return found;
}

nSkyNode* nGuiSkyEditor::GetSkyNode() const
{
    return this->refSkyNode.get_unsafe();
}

nGuiHoriSliderGroup* nGuiSkyEditor::Slider(BaseControl c) const
{
    // Only meant for the five slider entries of refBase; the other entries hold a button or a
    // label.
    return static_cast<nGuiHoriSliderGroup*>(this->refBase[c].get_unsafe());
}

nGuiWidget* nGuiSkyEditor::GetControl(const char* name) const
{
    // Base names are searched before group names; an unknown name gives null.
    for (int i = 0; i < NumBaseControls; i++)
    {
        if (0 == strcmp(baseNames[i], name))
        {
            return this->refBase[i].get_unsafe();
        }
    }
    for (int i = 0; i < NumGroupControls; i++)
    {
        if (0 == strcmp(groupControls[i].name, name))
        {
            return this->refGroup[i].get_unsafe();
        }
    }
    return nullptr;
}

bool nGuiSkyEditor::BaseExists() const
{
    // True only when all base controls exist, which is the case between CreateControls and
    // ReleaseControls.
    for (const nRef<nGuiWidget>& ref : this->refBase)
    {
        if (!ref.isvalid())
        {
            return false;
        }
    }
    return true;
}

bool nGuiSkyEditor::ElementSelected(nSkyNode* sky) const
{
    // A null sky or an index of -1 means no element.
    return sky && (this->elementIndex >= 0) && (this->elementIndex < sky->GetNumElements());
}

void nGuiSkyEditor::Reshow(nGuiWidget* widget)
{
    // Hiding first makes Show run again on a widget that is already shown, so it shows its new
    // values.
    if (widget->IsShown())
    {
        widget->Hide();
    }
    widget->Show();
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiSkyEditor::OnShow()
{
    // The base class runs first, then this editor's controls are made or the message shown.
    nGuiWidget::OnShow();
    nKernelServer* ks = nKernelServer::Instance();
    if (this->GetSkyNode())
    {
        this->CreateControls();
    }
    else
    {
        // an editor with nothing to edit says so
        ks->PushCwd(this);
        nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", "MessageLabel");
        label->SetText("No sky node below /usr/scene");
        label->SetFont("GuiSmall");
        label->SetColor(vector4(1.0f, 1.0f, 0.0f, 1.0f));
        this->AttachForm(label, Top, gap);
        this->AttachForm(label, Left, gap);
        this->AttachForm(label, Right, gap);
        label->SetMaxSize(vector2(1.0f, label->GetTextExtent().y));
        label->Show();
        this->refMessage = label;
        ks->PopCwd();
    }
    this->UpdateLayout(this->rect);
    // Events reach OnEvent only while the editor is registered, that is between OnShow and OnHide.
    nGuiServer::Instance()->RegisterEventListener(this);
}

void nGuiSkyEditor::OnHide()
{
    // Unregistered before the controls go, so no event arrives for a released control.
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ReleaseControls();
    nGuiWidget::OnHide();
}

void nGuiSkyEditor::CreateControls()
{
    nSkyNode* sky = this->GetSkyNode();
    nGuiServer* guiServer = nGuiServer::Instance();
    // Both buttons take the size of the button_n brush on screen.
    const vector2 buttonSize = guiServer->ComputeScreenSpaceBrushSize("button_n");
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this);

    nGuiTextButton* buttons[2];
    const char* texts[2] = {"Refresh", "Save"};
    for (int i = 0; i < 2; i++)
    {
        nGuiTextButton* btn = nGuiNewWidget<nGuiTextButton>("nguitextbutton", baseNames[RefreshButton + i]);
        btn->SetText(texts[i]);
        btn->SetFont("GuiSmall");
        btn->SetAlignment(nGuiTextLabel::Center);
        btn->SetDefaultBrush("button_n");
        btn->SetPressedBrush("button_p");
        btn->SetHighlightBrush("button_h");
        btn->SetColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        btn->SetMinSize(buttonSize);
        btn->SetMaxSize(buttonSize);
        buttons[i] = btn;
    }
    // Refresh sits at the top right, and Save is attached to its left.
    this->AttachForm(buttons[0], Top, 0.015f);
    this->AttachForm(buttons[0], Right, gap);
    buttons[0]->Show();
    this->AttachWidget(buttons[1], Right, buttons[0], gap);
    this->AttachForm(buttons[1], Top, 0.015f);
    buttons[1]->Show();

    const float period = sky->GetTimePeriode();
    nGuiHoriSliderGroup* sliders[5] = {
        NewSlider(baseNames[StartTimeSlider], "Skytime start", "%f", true),
        NewSlider(baseNames[TimeFactorSlider], "Skytime Factor", "%f", true),
        NewSlider(baseNames[ElementSlider], "Sky Element", "%d", false),
        NewSlider(baseNames[StateSlider], "Sky States", "%d", false),
        NewSlider(baseNames[StateTimeSlider], "StateTime", "%f", true),
    };
    // The start time slider spans one period with a knob of a tenth, e.g. a period of 100 gives
    // knob 10, and starts at the current sky time.
    SetRange(sliders[0], 0.0f, period, period * 0.1f, sky->GetSkyTime());
    SetRange(sliders[1], -1000.0f, 1000.0f, 100.0f, sky->GetTimeFactor());
    // Element slider value v selects index floor(v - 1): 0 means no element and N means the last
    // of N elements.
    SetRange(sliders[2], 0.0f, float(sky->GetNumElements()), 1.0f, 0.0f);
    // State and state time sliders start with an empty range; ApplySelection gives them one once
    // an element or state is picked.
    SetRange(sliders[3], 0.0f, 0.0f, 1.0f, 0.0f);
    SetRange(sliders[4], 0.0f, 0.0f, 1.0f, 1.0f);
    nGuiWidget* above = buttons[1];
    for (int i = 0; i < 5; i++)
    {
        // All base sliders step by 1, so the element and state sliders move from index to index.
        sliders[i]->SetIncrement(1.0f);
        this->AttachWidget(sliders[i], Top, above, (0 == i) ? 0.015f : gap);
        this->AttachForm(sliders[i], Left, gap);
        this->AttachForm(sliders[i], Right, gap);
        sliders[i]->Show();
        above = sliders[i];
    }

    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", baseNames[ElementLabel]);
    label->SetText("Element");
    label->SetFont("GuiSmall");
    label->SetAlignment(nGuiTextLabel::Right);
    label->SetColor(vector4(1.0f, 1.0f, 0.0f, 1.0f));
    const float h = label->GetTextExtent().y;
    label->SetMinSize(vector2(0.0f, h));
    label->SetMaxSize(vector2(1.0f, h));
    this->AttachWidget(label, Top, above, gap);
    this->AttachForm(label, Left, gap);
    // The label's right edge is held at 45 percent of the form's width.
    this->AttachPos(label, Right, 0.45f);
    label->Show();

    this->refBase[RefreshButton] = buttons[0];
    this->refBase[SaveButton] = buttons[1];
    for (int i = 0; i < 5; i++)
    {
        this->refBase[StartTimeSlider + i] = sliders[i];
    }
    this->refBase[ElementLabel] = label;
    // Must follow the refBase assignments, since CreateGroupControls chains its first controls
    // below refBase[ElementLabel], and come before PopCwd so they are made in the editor too.
    this->CreateGroupControls();
    ks->PopCwd();
}

void nGuiSkyEditor::CreateGroupControls()
{
    nGuiWidget* label = this->refBase[ElementLabel].get();
    // One chain per group, each starting at the element label.
    nGuiWidget* above[4] = {label, label, label, label};
    for (int i = 0; i < NumGroupControls; i++)
    {
        const GroupControl& c = groupControls[i];
        nGuiWidget* widget = nullptr;
        if (Kind::Color == c.kind)
        {
            nGuiColorSliderGroup* color = nGuiNewWidget<nGuiColorSliderGroup>("nguicolorslidergroup", c.name);
            color->SetLabelText(c.leftText);
            color->SetLeftWidth(sliderLeftWidth);
            // For a colour, made[0] is the largest intensity and made[1] to made[4] the colour.
            color->SetMaxIntensity(c.made[0]);
            color->SetColor(vector4(c.made[1], c.made[2], c.made[3], c.made[4]));
            widget = color;
        }
        else
        {
            // the direction shows in degrees: the sign is the one byte of
            // the GUI fonts' code page
            const char* rightText = (Kind::MoveDirection == c.kind) ? "%f\xB0" : "%f";
            nGuiHoriSliderGroup* slider = NewSlider(c.name, c.leftText, rightText, true);
            // The table's made order is minimum, maximum, value, knob, so made[3] and made[2] swap
            // places for SetRange.
            SetRange(slider, c.made[0], c.made[1], c.made[3], c.made[2]);
            slider->SetIncrement(c.made[4]);
            widget = slider;
        }
        // each group hangs below the label; the groups lie on each other
        const float top = (above[c.group] == label) ? 0.01f : gap;
        this->AttachWidget(widget, Top, above[c.group], top);
        this->AttachForm(widget, Left, gap);
        this->AttachForm(widget, Right, gap);
        above[c.group] = widget;
        // made shown: its children come with the first load of its group
        widget->Hide();
        this->refGroup[i] = widget;
    }
}

void nGuiSkyEditor::ReleaseControls()
{
    // Attachments are cleared before the widgets go, so the layout refers to none of them.
    this->ClearAttachments();
    for (nRef<nGuiWidget>& ref : this->refBase)
    {
        ReleaseChild(ref);
    }
    for (nRef<nGuiWidget>& ref : this->refGroup)
    {
        ReleaseChild(ref);
    }
    ReleaseChild(this->refMessage);
    // the next show starts without a selection
    this->refEditedNode.invalidate();
    this->prevElementIndex = -1;
    this->elementIndex = -1;
    this->stateIndex = -1;
    this->elementReady = true;
    this->stateReady = true;
    this->selectionChanged = false;
    // A pending group reload and the current group are dropped with the controls they concerned.
    this->reloadGroup = false;
    this->currentGroup = NoGroup;
}

//------------------------------------------------------------------------------
//  The element groups
//------------------------------------------------------------------------------

bool nGuiSkyEditor::GroupExists(int type) const
{
    for (int i = 0; i < NumGroupControls; i++)
    {
        // A type no table row has, such as NoGroup, counts as existing, and the loops over its
        // controls then do nothing.
        if ((groupControls[i].group == type) && !this->refGroup[i].isvalid())
        {
            return false;
        }
    }
    return true;
}

void nGuiSkyEditor::HideGroup(int type)
{
    // With no edited node, nothing is hidden.
    if (!this->refEditedNode.isvalid())
    {
        return;
    }
    for (int i = 0; i < NumGroupControls; i++)
    {
        nGuiWidget* widget = this->refGroup[i].get_unsafe();
        if ((groupControls[i].group == type) && widget && widget->IsShown())
        {
            widget->Hide();
        }
    }
}

void nGuiSkyEditor::LoadGroup(int type)
{
    const nAbstractShaderNode* node = this->refEditedNode.get_unsafe();
    if ((nullptr == node) || !this->GroupExists(type))
    {
        return;
    }
    for (int i = 0; i < NumGroupControls; i++)
    {
        const GroupControl& c = groupControls[i];
        if (c.group != type)
        {
            continue;
        }
        nGuiWidget* widget = this->refGroup[i].get();
        vector4 v(0.0f, 0.0f, 0.0f, 0.0f);
        float f = 0.0f;
        // A parameter that is missing or of the wrong type leaves hasArg false and the defaults of
        // 0.
        const bool hasArg = (Kind::Float == c.kind) ? FloatArg(node, c.param, f) : Float4Arg(node, c.param, v);
        if (Kind::Color == c.kind)
        {
            nGuiColorSliderGroup* color = static_cast<nGuiColorSliderGroup*>(widget);
            color->SetMaxIntensity(c.loaded[1]);
            // A missing colour shows as (1, 1, 1, 0).
            color->SetColor(hasArg ? v : vector4(1.0f, 1.0f, 1.0f, 0.0f));
        }
        else
        {
            nGuiHoriSliderGroup* slider = static_cast<nGuiHoriSliderGroup*>(widget);
            if (!hasArg)
            {
                // A missing parameter gets an empty range at 0, so the slider shows there is
                // nothing to edit until ApplyGroup writes one.
                SetRange(slider, 0.0f, 0.0f, 1.0f, 0.0f);
            }
            else if ((Kind::Float == c.kind) || (Kind::CloudAdd == c.kind))
            {
                const float value = (Kind::Float == c.kind) ? f : v.x;
                // The range is loaded[0] to loaded[1] with a knob of a tenth of its span, e.g.
                // SkyBottom's -2 to 1 gives (2 + 1) * 0.1 = 0.3.
                SetRange(slider, c.loaded[0], c.loaded[1], (fabsf(c.loaded[0]) + c.loaded[1]) * 0.1f, value);
            }
            else
            {
                float value = 0.0f;
                switch (c.kind)
                {
                case Kind::CloudMul:
                    value = v.y;
                    break;
                case Kind::W:
                    value = v.w;
                    break;
                case Kind::MoveDirection:
                    value = DirectionAngle(v.x, v.y);
                    break;
                case Kind::MapSpeed:
                    // E.g. Move (0.3, 0.4, 0, 0) shows a map speed of 0.5.
                    value = sqrtf(v.x * v.x + v.y * v.y);
                    break;
                default:
                    // The remaining kind is StrucSpeed, the length of z and w.
                    value = sqrtf(v.z * v.z + v.w * v.w);
                    break;
                }
                // These ranges start at 0 with loaded[2] as knob, e.g. 0 to 360 with knob 36 for
                // the direction.
                SetRange(slider, 0.0f, c.loaded[1], c.loaded[2], value);
            }
        }
        // Every control of the group is shown by this, though CreateGroupControls left them
        // hidden.
        Reshow(widget);
    }
}

void nGuiSkyEditor::ApplyGroup(int type, const nGuiEvent& event)
{
    nAbstractShaderNode* node = this->refEditedNode.get_unsafe();
    // Nothing is written while an element change waits for ApplySelection, or for a group other
    // than the one on show.
    if (!this->elementReady || (this->currentGroup != type) || !this->GetSkyNode() || !node || !this->GroupExists(type))
    {
        return;
    }
    const vector2& mouse = nGuiServer::Instance()->GetMousePos();
    for (int i = 0; i < NumGroupControls; i++)
    {
        const GroupControl& c = groupControls[i];
        nGuiWidget* widget = this->refGroup[i].get();
        // Only the control that posted the event and lies under the mouse writes, so a value set
        // by LoadGroup while the mouse is elsewhere is not written back.
        if ((c.group != type) || (event.GetWidget() != widget) || !widget->Inside(mouse))
        {
            continue;
        }
        // Taken before the write, as it decides both the defaults below and whether the group is
        // reloaded.
        const bool hadArg = HasArg(node, c);
        if (Kind::Color == c.kind)
        {
            node->SetVector(c.param, static_cast<nGuiColorSliderGroup*>(widget)->GetColor());
        }
        else
        {
            const float value = static_cast<nGuiHoriSliderGroup*>(widget)->GetValue();
            vector4 v(0.0f, 0.0f, 0.0f, 0.0f);
            // A missing four-float parameter leaves v at zero.
            Float4Arg(node, c.param, v);
            const float a = n_deg2rad(value);
            float dx = -sinf(a);
            float dy = cosf(a);
            float nx = v.x;
            float ny = v.y;
            Normalize(nx, ny);
            switch (c.kind)
            {
            case Kind::Float:
                node->SetFloat(c.param, value);
                break;
            case Kind::CloudAdd:
                // Only x changes; a missing CloudMod becomes (value, 1, 0, 0), with the y the
                // CloudMul slider starts at.
                node->SetVector(c.param, hadArg ? vector4(value, v.y, v.z, v.w) : vector4(value, 1.0f, 0.0f, 0.0f));
                break;
            case Kind::CloudMul:
                node->SetVector(c.param, hadArg ? vector4(v.x, value, v.z, v.w) : vector4(0.0f, value, 0.0f, 0.0f));
                break;
            case Kind::W:
                // x, y and z are always written as 1, whatever they held.
                node->SetVector(c.param, vector4(1.0f, 1.0f, 1.0f, value));
                break;
            case Kind::MoveDirection:
                if (hadArg)
                {
                    const float mapLen = sqrtf(v.x * v.x + v.y * v.y);
                    const float strucLen = sqrtf(v.z * v.z + v.w * v.w);
                    // Both halves are turned to the new direction, keeping their lengths: Move (0,
                    // 2, 0, 1) at 90 degrees gives (-2, 0, -1, 0).
                    node->SetVector(c.param, vector4(dx * mapLen, dy * mapLen, dx * strucLen, dy * strucLen));
                }
                else
                {
                    // A missing Move gets length 0.1 in both halves, e.g. 0 degrees gives (0, 0.1,
                    // 0, 0.1).
                    dx *= 0.1f;
                    dy *= 0.1f;
                    node->SetVector(c.param, vector4(dx, dy, dx, dy));
                }
                break;
            case Kind::MapSpeed:
                node->SetVector(c.param,
                                hadArg ? vector4(nx * value, ny * value, v.z, v.w) : vector4(0.0f, value, 0.0f, 0.1f));
                break;
            default:
                node->SetVector(c.param,
                                hadArg ? vector4(v.x, v.y, nx * value, ny * value) : vector4(0.0f, 0.1f, 0.0f, value));
                break;
            }
        }
        if (!hadArg)
        {
            // the new parameter gives the group's ranges their values; in
            // the next frame, as the control that posted is still at work
            this->reloadGroup = true;
        }
    }
}

//------------------------------------------------------------------------------
//  Events
//------------------------------------------------------------------------------

void nGuiSkyEditor::HandleBaseEvent(const nGuiEvent& event)
{
    nSkyNode* sky = this->GetSkyNode();
    if (!sky || !this->BaseExists())
    {
        return;
    }
    const nGuiWidget* from = event.GetWidget();
    const nGuiEvent::Type type = event.GetType();
    // Button presses only raise flags; OnFrame does the work in the next frame.
    if (nGuiEvent::ButtonUp == type)
    {
        if (from == this->refBase[RefreshButton].get())
        {
            this->refreshRequested = true;
        }
        else if (from == this->refBase[SaveButton].get())
        {
            this->saveRequested = true;
        }
        return;
    }
    // only a move of a slider selects or sets anything; a slider that is
    // shown anew posts Show, which must not write its value back
    if (nGuiEvent::SliderChanged != type)
    {
        return;
    }
    if (from == this->refBase[StartTimeSlider].get())
    {
        nGuiHoriSliderGroup* slider = this->Slider(StartTimeSlider);
        if (slider->Inside(nGuiServer::Instance()->GetMousePos()))
        {
            // The start time shifts by the slider's distance from the current sky time: start 10,
            // sky time 25 and slider 40 give start 25.
            sky->SetStartTime(sky->GetStartTime() + (slider->GetValue() - sky->GetSkyTime()));
            // Keeps OnFrame from putting the sky time back on the slider in this frame.
            this->followSkyTime = false;
        }
    }
    else if (from == this->refBase[TimeFactorSlider].get())
    {
        sky->SetTimeFactor(this->Slider(TimeFactorSlider)->GetValue());
    }
    else if (from == this->refBase[ElementSlider].get())
    {
        // E.g. a value of 2.7 gives index floor(1.7) = 1, and 0 gives -1, no element.
        const int i = int(floorf(this->Slider(ElementSlider)->GetValue() - 1.0f));
        if (i != this->elementIndex)
        {
            // The old index is kept so ApplySelection can hide that element's group.
            this->prevElementIndex = this->elementIndex;
            this->elementIndex = i;
            this->stateIndex = -1;
            this->elementReady = false;
            this->selectionChanged = true;
        }
    }
    else if (from == this->refBase[StateSlider].get())
    {
        // The same mapping as for elements; -1 means the element itself rather than one of its
        // states.
        const int j = int(floorf(this->Slider(StateSlider)->GetValue() - 1.0f));
        if (j != this->stateIndex)
        {
            this->stateIndex = j;
            this->stateReady = false;
            this->selectionChanged = true;
        }
    }
    else if (from == this->refBase[StateTimeSlider].get())
    {
        if (this->ElementSelected(sky) && (this->stateIndex >= 0) &&
            (this->stateIndex < sky->GetNumStates(this->elementIndex)))
        {
            // The index SetStateTime returns becomes the selected state, and the state slider is
            // moved to k + 1 to match it.
            const int k =
                sky->SetStateTime(this->elementIndex, this->stateIndex, this->Slider(StateTimeSlider)->GetValue());
            this->stateIndex = k;
            this->Slider(StateSlider)->SetValue(float(k + 1));
        }
    }
}

void nGuiSkyEditor::OnEvent(const nGuiEvent& event)
{
    // Base controls are handled before the groups, and the form layout last.
    this->HandleBaseEvent(event);
    if (nGuiEvent::SliderChanged == event.GetType())
    {
        // Each group is offered the event; ApplyGroup ignores all but the current one.
        for (int type = Sky; type <= Cloud; type++)
        {
            this->ApplyGroup(type, event);
        }
    }
    nGuiFormLayout::OnEvent(event);
}

//------------------------------------------------------------------------------
//  Frame
//------------------------------------------------------------------------------

void nGuiSkyEditor::ResetStateSliders(bool stateRange)
{
    nSkyNode* sky = this->GetSkyNode();
    if (stateRange)
    {
        nGuiHoriSliderGroup* states = this->Slider(StateSlider);
        const bool element = this->ElementSelected(sky);
        // Without an element the state range is empty; with one it spans 0 to its number of
        // states, at 0 for none.
        states->SetMaxValue(element ? float(sky->GetNumStates(this->elementIndex)) : 0.0f);
        states->SetValue(0.0f);
        Reshow(states);
    }
    nGuiHoriSliderGroup* stateTime = this->Slider(StateTimeSlider);
    // The state time slider is emptied in every case, as no state is selected after this.
    stateTime->SetMaxValue(0.0f);
    stateTime->SetKnobSize(1.0f);
    stateTime->SetValue(0.0f);
    Reshow(stateTime);
}

void nGuiSkyEditor::ApplySelection()
{
    nSkyNode* sky = this->GetSkyNode();
    nGuiTextLabel* label = static_cast<nGuiTextLabel*>(this->refBase[ElementLabel].get());
    const bool element = this->ElementSelected(sky);
    const int type = element ? sky->GetElementType(this->elementIndex) : int(NoGroup);
    if (!this->elementReady)
    {
        // The previous index may be -1 or no longer in range, and then there is no group to hide.
        if ((this->prevElementIndex >= 0) && (this->prevElementIndex < sky->GetNumElements()))
        {
            this->HideGroup(sky->GetElementType(this->prevElementIndex));
        }
        this->currentGroup = NoGroup;
        if (element)
        {
            // An element change always edits the element itself, as stateIndex was reset to -1.
            this->refEditedNode = sky->GetElement(this->elementIndex);
            this->LoadGroup(type);
            this->currentGroup = type;
            label->SetText(this->refEditedNode.isvalid() ? this->refEditedNode->GetName() : "");
        }
        else
        {
            this->refEditedNode.invalidate();
            // With no element the label names the sky node itself.
            label->SetText("nSkyNode");
        }
        this->ResetStateSliders(true);
        this->elementReady = true;
    }
    if (!this->stateReady)
    {
        // This block only runs after a state slider move, as an element change leaves stateReady
        // alone.
        this->HideGroup(type);
        this->currentGroup = NoGroup;
        if (element && (this->stateIndex >= 0) && (this->stateIndex < sky->GetNumStates(this->elementIndex)))
        {
            this->refEditedNode = sky->GetState(this->elementIndex, this->stateIndex);
            this->LoadGroup(type);
            this->currentGroup = type;
            label->SetText(this->refEditedNode.isvalid() ? this->refEditedNode->GetName() : "");
            const float period = sky->GetTimePeriode();
            nGuiHoriSliderGroup* stateTime = this->Slider(StateTimeSlider);
            stateTime->SetMaxValue(period);
            // Like the start time slider, the state time spans one period with a knob of a tenth.
            stateTime->SetKnobSize(period * 0.1f);
            stateTime->SetValue(sky->GetStateTime(this->elementIndex, this->stateIndex));
            Reshow(stateTime);
        }
        else if (element)
        {
            this->refEditedNode = sky->GetElement(this->elementIndex);
            this->LoadGroup(type);
            this->currentGroup = type;
            label->SetText(this->refEditedNode.isvalid() ? this->refEditedNode->GetName() : "");
            this->ResetStateSliders(true);
        }
        this->stateReady = true;
    }
    this->selectionChanged = false;
    // Relaid so the group just shown takes its place.
    this->UpdateLayout(this->rect);
}

void nGuiSkyEditor::SaveSky()
{
    const char* path = this->skyNodePath.Get();
    const char* cut = nullptr;
    // The path is cut at its last '/', '\' or ':'.
    for (const char* p = path; *p; p++)
    {
        if (('/' == *p) || ('\\' == *p) || (':' == *p))
        {
            cut = p;
        }
    }
    // E.g. /usr/scene/sky gives /usr/scene; /sky, or a path with no separator, gives an empty
    // string, which becomes the root below.
    nString holderPath = cut ? this->skyNodePath.ExtractRange(0, int(cut - path)) : nString();
    if (holderPath.IsEmpty())
    {
        holderPath = "/";
    }
    nRoot* holder = nKernelServer::Instance()->Lookup(holderPath.Get());
    if (nullptr == holder)
    {
        n_log_print("nGuiSkyEditor: the object '%s' that held the sky is gone, nothing saved\n", holderPath.Get());
        return;
    }
    // a project without examples gets the folder
    nFileServer2::Instance()->MakePath(nString(SaveFile()).UpToLastSeparator());
    // The object holding the sky is saved, sky node included, over the fixed save file.
    if (!holder->SaveAs(SaveFile()))
    {
        n_log_print("nGuiSkyEditor: '%s' could not be saved to '%s'\n", holderPath.Get(), SaveFile());
    }
}

void nGuiSkyEditor::OnFrame()
{
    nSkyNode* sky = this->GetSkyNode();
    if (sky && this->BaseExists())
    {
        // The selection is applied before the pending reload, so a reload requested by ApplyGroup
        // acts on the group that is current afterwards.
        if (this->selectionChanged)
        {
            this->ApplySelection();
        }
        if (this->reloadGroup)
        {
            this->LoadGroup(this->currentGroup);
            this->reloadGroup = false;
        }
        if (this->refreshRequested)
        {
            // Refresh reads the edited node anew into the selected element's group; with no
            // element it only clears the request.
            if (this->ElementSelected(sky))
            {
                this->LoadGroup(sky->GetElementType(this->elementIndex));
                Reshow(this->Slider(StateTimeSlider));
            }
            this->refreshRequested = false;
        }
        if (this->followSkyTime)
        {
            // While followed, the start time slider tracks the running sky time every frame.
            this->Slider(StartTimeSlider)->SetValue(sky->GetSkyTime());
        }
        else
        {
            // the user's value stands for one frame, then the sky time leads
            this->followSkyTime = true;
        }
        // Saving comes last, after this frame's edits have been applied.
        if (this->saveRequested)
        {
            this->SaveSky();
            this->saveRequested = false;
        }
    }
    // The form layout's own frame runs every frame, with or without a sky.
    nGuiFormLayout::OnFrame();
}
