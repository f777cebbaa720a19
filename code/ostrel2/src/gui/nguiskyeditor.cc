//------------------------------------------------------------------------------
//  nGuiSkyEditor
//------------------------------------------------------------------------------
#include "gui/nguiskyeditor.h"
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

N_IMPLEMENT_CLASS(nGuiSkyEditor, "nguiformlayout")

namespace
{
typedef nGuiSkyEditor E;

const char* const sceneRoot = "/usr/scene";
const float gap = 0.005f;
const float sliderLeftWidth = 0.3f;
const float sliderRightWidth = 0.15f;
/// a vector this short has no direction
const float minDirectionLength = 1e-7f;

const char* const baseNames[E::NumBaseControls] = {
    "refreshButton", "saveButton",     "SkyStartTimeSlider", "SkyTimeFactorSlider",
    "SkyElementSlider", "SkyStateSlider", "SkyStateTimeSlider", "nSkyElementLabel",
};

/// how a control reads its parameter when its group loads
enum class Load
{
    /// the float, or one component of four: an empty range without it
    Float,
    /// one component of four, at minimum 0 and a knob of its own
    Component,
    /// the direction of Move x, y in degrees
    MoveDirection,
    /// the length of Move x, y
    MapSpeed,
    /// the length of Move z, w
    StrucSpeed,
    Color,
};

/// how a moved control writes its parameter
enum class Write
{
    Float,
    /// CloudMod x
    CloudAdd,
    /// CloudMod y
    CloudMul,
    /// (1, 1, 1, value)
    W,
    MoveDirection,
    MapSpeed,
    StrucSpeed,
    Color,
};

/// a control of an element group: its look when made, its parameter and
/// how it reads and writes it
struct GroupControl
{
    int group;
    const char* name;
    const char* leftText;
    /// null: "%f"
    const char* rightText;
    bool isColor;
    // as made: a slider's minimum, maximum, value, knob and increment, or
    // a colour's largest intensity (minValue) and colour
    float minValue, maxValue, value, knobSize, increment;
    float r, g, b, a;
    nShaderState::Param param;
    Load load;
    /// 0 the float, 1 to 4 x to w
    int component;
    // as loaded: the range (a colour's largest intensity in loadMax) and
    // the knob of Component and Move controls
    float loadMin, loadMax, loadKnob;
    Write write;
};

const int Sky = 0;
const int Sun = 1;
const int Light = 2;
const int Cloud = 3;

using P = nShaderState::Param;

const GroupControl groupControls[E::NumGroupControls] = {
    // cloud
    {Cloud, "CloudAddSlider", "Cloud Add", nullptr, false, -3, 3, 0, 0.5f, 0.001f, 0, 0, 0, 0, P::CloudMod, Load::Float,
     1, -3, 3, 0, Write::CloudAdd},
    {Cloud, "CloudMulSlider", "Cloud Mul", nullptr, false, 0, 10, 1, 0.5f, 0.001f, 0, 0, 0, 0, P::CloudMod,
     Load::Component, 2, 0, 10, 1, Write::CloudMul},
    {Cloud, "CloudColSlider", "Cloud Col", nullptr, true, 2, 0, 0, 0, 0, 1, 1, 1, 1, P::MatDiffuse, Load::Color, 0, 0, 2,
     0, Write::Color},
    {Cloud, "CloudGlowSlider", "Cloud Glow", nullptr, false, 0, 3, 0.5f, 0.5f, 0.001f, 0, 0, 0, 0, P::Glow, Load::Float,
     0, 0, 3, 0, Write::Float},
    {Cloud, "CloudRangeSlider", "Cloud Range", nullptr, false, 0, 10, 1, 0.5f, 0.001f, 0, 0, 0, 0, P::SunRange,
     Load::Float, 0, 0, 10, 0, Write::Float},
    {Cloud, "CloudDensSlider", "Cloud Dens", nullptr, false, 0, 1, 0, 0.5f, 0.001f, 0, 0, 0, 0, P::Density, Load::Float,
     0, 0, 1, 0, Write::Float},
    {Cloud, "CloudMapResSlider", "Cloud MapRes", nullptr, false, 0, 5, 1, 0.5f, 0.001f, 0, 0, 0, 0, P::Map0uvRes,
     Load::Float, 0, 0, 5, 0, Write::Float},
    {Cloud, "CloudStrucResSlider", "Cloud StrucRes", nullptr, false, 0, 5, 1, 0.5f, 0.001f, 0, 0, 0, 0, P::Map1uvRes,
     Load::Float, 0, 0, 5, 0, Write::Float},
    // the degree sign is the one byte of the GUI's fonts' code page
    {Cloud, "CloudMapDirSlider", "Cloud Dir", "%f\xB0", false, 0, 360, 0, 10, 0.1f, 0, 0, 0, 0, P::Move,
     Load::MoveDirection, 0, 0, 360, 36, Write::MoveDirection},
    {Cloud, "CloudMapSpeedSlider", "Cloud MapSpeed", nullptr, false, 0.000001f, 10, 1, 1, 0.01f, 0, 0, 0, 0, P::Move,
     Load::MapSpeed, 0, 0, 10, 1, Write::MapSpeed},
    {Cloud, "CloudStrucSpeedSlider", "Cloud StrucSpeed", nullptr, false, 0.000001f, 10, 1, 1, 0.01f, 0, 0, 0, 0,
     P::Move, Load::StrucSpeed, 0, 0, 10, 1, Write::StrucSpeed},
    {Cloud, "CloudWeightSlider", "Cloud Bumpweight", nullptr, false, 0, 1, 0.7f, 0.1f, 0.01f, 0, 0, 0, 0, P::Weight,
     Load::Float, 0, 0, 1, 0, Write::Float},
    // sky
    {Sky, "SkyTopColSlider", "Sky TopCol", nullptr, true, 1, 0, 0, 0, 0, 0.3f, 0.3f, 1, 1, P::TopColor, Load::Color, 0,
     0, 1, 0, Write::Color},
    {Sky, "SkyBotColSlider", "Sky BotCol", nullptr, true, 1, 0, 0, 0, 0, 0.6f, 0.6f, 1, 1, P::BottomColor, Load::Color,
     0, 0, 1, 0, Write::Color},
    {Sky, "SkyBottomSlider", "Sky Bottom", nullptr, false, -1, 1, 0, 0.4f, 0.01f, 0, 0, 0, 0, P::SkyBottom,
     Load::Float, 0, -2, 1, 0, Write::Float},
    {Sky, "SkyBrightSlider", "Sky Brightness", nullptr, false, 0, 1, 1, 0.2f, 0.01f, 0, 0, 0, 0, P::Brightness,
     Load::Component, 4, 0, 1, 0.1f, Write::W},
    {Sky, "SkySatSlider", "Sky Saturation", nullptr, false, 0, 1, 1, 0.2f, 0.01f, 0, 0, 0, 0, P::Saturation,
     Load::Component, 4, 0, 1, 0.1f, Write::W},
    {Sky, "SkySunColSlider", "Sky SunCol", nullptr, true, 1, 0, 0, 0, 0, 1, 1, 1, 1, P::SunColor, Load::Color, 0, 0, 1,
     0, Write::Color},
    {Sky, "SkySunRangeSlider", "Sky Sunrange", nullptr, false, 0, 2, 1, 0.4f, 0.01f, 0, 0, 0, 0, P::SunRange,
     Load::Float, 0, 0, 2, 0, Write::Float},
    {Sky, "SkySunIntensSlider", "Sky Sunintensity", nullptr, false, 0, 2, 1, 0.4f, 0.01f, 0, 0, 0, 0, P::Intensity0,
     Load::Float, 0, 0, 2, 0, Write::Float},
    {Sky, "SkySunFlatSlider", "Sky Sunflatness", nullptr, false, 0, 5, 0, 0.4f, 0.01f, 0, 0, 0, 0, P::SunFlat,
     Load::Float, 0, 0, 8, 0, Write::Float},
    // sun
    {Sun, "SunColSlider", "Sun Color", nullptr, true, 10, 0, 0, 0, 0, 1, 1, 1, 1, P::MatDiffuse, Load::Color, 0, 0, 10,
     0, Write::Color},
    {Sun, "SunScaleSlider", "Sun Scale", nullptr, false, 0, 5, 0, 0.05f, 0.01f, 0, 0, 0, 0, P::ScaleVector,
     Load::Component, 4, 0, 5, 0.5f, Write::W},
    // the sun's light
    {Light, "SunlightDiffColSlider", "Sunlight Diffuse", nullptr, true, 3, 0, 0, 0, 0, 1, 1, 1, 1, P::LightDiffuse,
     Load::Color, 0, 0, 10, 0, Write::Color},
    {Light, "SunlightDiff1ColSlider", "Sunlight Diffuse1", nullptr, true, 3, 0, 0, 0, 0, 1, 1, 1, 1, P::LightDiffuse1,
     Load::Color, 0, 0, 10, 0, Write::Color},
    {Light, "SunlightAmbiColSlider", "Sunlight Ambient", nullptr, true, 3, 0, 0, 0, 0, 1, 1, 1, 1, P::LightAmbient,
     Load::Color, 0, 0, 10, 0, Write::Color},
    {Light, "SunlightSpecColSlider", "Sunlight Specular", nullptr, true, 3, 0, 0, 0, 0, 1, 1, 1, 1, P::LightSpecular,
     Load::Color, 0, 0, 10, 0, Write::Color},
};

// the parameters as the controls read them: a parameter of another type
// counts as missing, and the write gives it the control's type

bool FloatArg(const nAbstractShaderNode* node, P param, float& v)
{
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

bool HasArg(const nAbstractShaderNode* node, const GroupControl& c)
{
    float f;
    vector4 v;
    return (Load::Float == c.load) && (0 == c.component) ? FloatArg(node, c.param, f) : Float4Arg(node, c.param, v);
}

float Component(const vector4& v, int component)
{
    const float xyzw[4] = {v.x, v.y, v.z, v.w};
    return xyzw[component - 1];
}

/// scaled to length 1, unless it is too short to have a direction
void Normalize(float& x, float& y)
{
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
    if (sqrtf(x * x + y * y) <= minDirectionLength)
    {
        return 0.0f;
    }
    float a = n_rad2deg(atan2f(-x, y));
    if (a < 0.0f)
    {
        a += 360.0f;
    }
    return a;
}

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
    nGuiHoriSliderGroup* slider = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", name);
    slider->SetLeftText(leftText);
    slider->SetRightText(rightText);
    slider->SetFloatValues(floatValues);
    slider->SetLeftWidth(sliderLeftWidth);
    slider->SetRightWidth(sliderRightWidth);
    return slider;
}
}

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
    nRoot* root = nKernelServer::Instance()->Lookup(sceneRoot);
    nSkyNode* sky = root ? this->FindSkyNode(root) : nullptr;
    if (sky)
    {
        this->refSkyNode = sky;
        this->skyNodePath = sky->GetFullName();
    }
    else
    {
        n_log_print("nGuiSkyEditor: no sky node below '%s', nothing to edit\n", sceneRoot);
    }
}

nGuiSkyEditor::~nGuiSkyEditor()
{
}

const char* nGuiSkyEditor::SaveFile()
{
    return "proj:export/gfxlib/examples/SkySave.o2";
}

nSkyNode* nGuiSkyEditor::FindSkyNode(nRoot* node)
{
    nSkyNode* found = nullptr;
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
    return static_cast<nGuiHoriSliderGroup*>(this->refBase[c].get_unsafe());
}

nGuiWidget* nGuiSkyEditor::GetControl(const char* name) const
{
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
    return sky && (this->elementIndex >= 0) && (this->elementIndex < sky->GetNumElements());
}

void nGuiSkyEditor::Reshow(nGuiWidget* widget)
{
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
    nGuiServer::Instance()->RegisterEventListener(this);
}

void nGuiSkyEditor::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    this->ReleaseControls();
    nGuiWidget::OnHide();
}

void nGuiSkyEditor::CreateControls()
{
    nSkyNode* sky = this->GetSkyNode();
    nGuiServer* guiServer = nGuiServer::Instance();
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
    SetRange(sliders[0], 0.0f, period, period * 0.1f, sky->GetSkyTime());
    SetRange(sliders[1], -1000.0f, 1000.0f, 100.0f, sky->GetTimeFactor());
    SetRange(sliders[2], 0.0f, float(sky->GetNumElements()), 1.0f, 0.0f);
    SetRange(sliders[3], 0.0f, 0.0f, 1.0f, 0.0f);
    SetRange(sliders[4], 0.0f, 0.0f, 1.0f, 1.0f);
    nGuiWidget* above = buttons[1];
    for (int i = 0; i < 5; i++)
    {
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
    this->AttachPos(label, Right, 0.45f);
    label->Show();

    this->refBase[RefreshButton] = buttons[0];
    this->refBase[SaveButton] = buttons[1];
    for (int i = 0; i < 5; i++)
    {
        this->refBase[StartTimeSlider + i] = sliders[i];
    }
    this->refBase[ElementLabel] = label;
    this->CreateGroupControls();
    ks->PopCwd();
}

void nGuiSkyEditor::CreateGroupControls()
{
    nGuiWidget* label = this->refBase[ElementLabel].get();
    nGuiWidget* above[4] = {label, label, label, label};
    for (int i = 0; i < NumGroupControls; i++)
    {
        const GroupControl& c = groupControls[i];
        nGuiWidget* widget = nullptr;
        if (c.isColor)
        {
            nGuiColorSliderGroup* color = nGuiNewWidget<nGuiColorSliderGroup>("nguicolorslidergroup", c.name);
            color->SetLabelText(c.leftText);
            color->SetLeftWidth(sliderLeftWidth);
            color->SetMaxIntensity(c.minValue);
            color->SetColor(vector4(c.r, c.g, c.b, c.a));
            widget = color;
        }
        else
        {
            nGuiHoriSliderGroup* slider = NewSlider(c.name, c.leftText, c.rightText ? c.rightText : "%f", true);
            SetRange(slider, c.minValue, c.maxValue, c.knobSize, c.value);
            slider->SetIncrement(c.increment);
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
        if ((groupControls[i].group == type) && !this->refGroup[i].isvalid())
        {
            return false;
        }
    }
    return true;
}

void nGuiSkyEditor::HideGroup(int type)
{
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
        if (Load::Color == c.load)
        {
            nGuiColorSliderGroup* color = static_cast<nGuiColorSliderGroup*>(widget);
            color->SetMaxIntensity(c.loadMax);
            color->SetColor(Float4Arg(node, c.param, v) ? v : vector4(1.0f, 1.0f, 1.0f, 0.0f));
        }
        else
        {
            nGuiHoriSliderGroup* slider = static_cast<nGuiHoriSliderGroup*>(widget);
            float f = 0.0f;
            if (!HasArg(node, c))
            {
                SetRange(slider, 0.0f, 0.0f, 1.0f, 0.0f);
            }
            else if (Load::Float == c.load)
            {
                float value = 0.0f;
                if ((0 == c.component) && FloatArg(node, c.param, f))
                {
                    value = f;
                }
                else if (Float4Arg(node, c.param, v))
                {
                    value = Component(v, c.component);
                }
                SetRange(slider, c.loadMin, c.loadMax, (fabsf(c.loadMin) + c.loadMax) * 0.1f, value);
            }
            else
            {
                Float4Arg(node, c.param, v);
                float value = 0.0f;
                switch (c.load)
                {
                case Load::Component:
                    value = Component(v, c.component);
                    break;
                case Load::MoveDirection:
                    value = DirectionAngle(v.x, v.y);
                    break;
                case Load::MapSpeed:
                    value = sqrtf(v.x * v.x + v.y * v.y);
                    break;
                default:
                    value = sqrtf(v.z * v.z + v.w * v.w);
                    break;
                }
                SetRange(slider, 0.0f, c.loadMax, c.loadKnob, value);
            }
        }
        Reshow(widget);
    }
}

void nGuiSkyEditor::ApplyGroup(int type, const nGuiEvent& event)
{
    nAbstractShaderNode* node = this->refEditedNode.get_unsafe();
    if (!this->elementReady || (this->currentGroup != type) || !this->GetSkyNode() || !node ||
        !this->GroupExists(type))
    {
        return;
    }
    const vector2& mouse = nGuiServer::Instance()->GetMousePos();
    for (int i = 0; i < NumGroupControls; i++)
    {
        const GroupControl& c = groupControls[i];
        nGuiWidget* widget = this->refGroup[i].get();
        if ((c.group != type) || (event.GetWidget() != widget) || !widget->Inside(mouse))
        {
            continue;
        }
        const bool hadArg = HasArg(node, c);
        if (Write::Color == c.write)
        {
            node->SetVector(c.param, static_cast<nGuiColorSliderGroup*>(widget)->GetColor());
        }
        else
        {
            const float value = static_cast<nGuiHoriSliderGroup*>(widget)->GetValue();
            vector4 v(0.0f, 0.0f, 0.0f, 0.0f);
            Float4Arg(node, c.param, v);
            const float a = n_deg2rad(value);
            float dx = -sinf(a);
            float dy = cosf(a);
            float nx = v.x;
            float ny = v.y;
            Normalize(nx, ny);
            switch (c.write)
            {
            case Write::Float:
                node->SetFloat(c.param, value);
                break;
            case Write::CloudAdd:
                node->SetVector(c.param, hadArg ? vector4(value, v.y, v.z, v.w) : vector4(value, 1.0f, 0.0f, 0.0f));
                break;
            case Write::CloudMul:
                node->SetVector(c.param, hadArg ? vector4(v.x, value, v.z, v.w) : vector4(0.0f, value, 0.0f, 0.0f));
                break;
            case Write::W:
                node->SetVector(c.param, vector4(1.0f, 1.0f, 1.0f, value));
                break;
            case Write::MoveDirection:
                if (hadArg)
                {
                    const float mapLen = sqrtf(v.x * v.x + v.y * v.y);
                    const float strucLen = sqrtf(v.z * v.z + v.w * v.w);
                    node->SetVector(c.param, vector4(dx * mapLen, dy * mapLen, dx * strucLen, dy * strucLen));
                }
                else
                {
                    dx *= 0.1f;
                    dy *= 0.1f;
                    node->SetVector(c.param, vector4(dx, dy, dx, dy));
                }
                break;
            case Write::MapSpeed:
                node->SetVector(c.param, hadArg ? vector4(nx * value, ny * value, v.z, v.w)
                                                : vector4(0.0f, value, 0.0f, 0.1f));
                break;
            default:
                node->SetVector(c.param, hadArg ? vector4(v.x, v.y, nx * value, ny * value)
                                                : vector4(0.0f, 0.1f, 0.0f, value));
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
            sky->SetStartTime(sky->GetStartTime() + (slider->GetValue() - sky->GetSkyTime()));
            this->followSkyTime = false;
        }
    }
    else if (from == this->refBase[TimeFactorSlider].get())
    {
        sky->SetTimeFactor(this->Slider(TimeFactorSlider)->GetValue());
    }
    else if (from == this->refBase[ElementSlider].get())
    {
        const int i = int(floorf(this->Slider(ElementSlider)->GetValue() - 1.0f));
        if (i != this->elementIndex)
        {
            this->prevElementIndex = this->elementIndex;
            this->elementIndex = i;
            this->stateIndex = -1;
            this->elementReady = false;
            this->selectionChanged = true;
        }
    }
    else if (from == this->refBase[StateSlider].get())
    {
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
            const int k =
                sky->SetStateTime(this->elementIndex, this->stateIndex, this->Slider(StateTimeSlider)->GetValue());
            this->stateIndex = k;
            this->Slider(StateSlider)->SetValue(float(k + 1));
        }
    }
}

void nGuiSkyEditor::OnEvent(const nGuiEvent& event)
{
    this->HandleBaseEvent(event);
    if (nGuiEvent::SliderChanged == event.GetType())
    {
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
        states->SetMaxValue(element ? float(sky->GetNumStates(this->elementIndex)) : 0.0f);
        states->SetValue(0.0f);
        Reshow(states);
    }
    nGuiHoriSliderGroup* stateTime = this->Slider(StateTimeSlider);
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
        if ((this->prevElementIndex >= 0) && (this->prevElementIndex < sky->GetNumElements()))
        {
            this->HideGroup(sky->GetElementType(this->prevElementIndex));
        }
        this->currentGroup = NoGroup;
        if (element)
        {
            this->refEditedNode = sky->GetElement(this->elementIndex);
            this->LoadGroup(type);
            this->currentGroup = type;
            label->SetText(this->refEditedNode.isvalid() ? this->refEditedNode->GetName() : "");
        }
        else
        {
            this->refEditedNode.invalidate();
            label->SetText("nSkyNode");
        }
        this->ResetStateSliders(true);
        this->elementReady = true;
    }
    if (!this->stateReady)
    {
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
    this->UpdateLayout(this->rect);
}

void nGuiSkyEditor::SaveSky()
{
    const char* path = this->skyNodePath.Get();
    const char* cut = nullptr;
    for (const char* p = path; *p; p++)
    {
        if (('/' == *p) || ('\\' == *p) || (':' == *p))
        {
            cut = p;
        }
    }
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
            if (this->ElementSelected(sky))
            {
                this->LoadGroup(sky->GetElementType(this->elementIndex));
                Reshow(this->Slider(StateTimeSlider));
            }
            this->refreshRequested = false;
        }
        if (this->followSkyTime)
        {
            this->Slider(StartTimeSlider)->SetValue(sky->GetSkyTime());
        }
        else
        {
            // the user's value stands for one frame, then the sky time leads
            this->followSkyTime = true;
        }
        if (this->saveRequested)
        {
            this->SaveSky();
            this->saveRequested = false;
        }
    }
    nGuiFormLayout::OnFrame();
}
