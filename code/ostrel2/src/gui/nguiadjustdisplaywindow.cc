//------------------------------------------------------------------------------
//  nGuiAdjustDisplayWindow
//------------------------------------------------------------------------------
#include "gui/nguiadjustdisplaywindow.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "variable/nvariableserver.h"

#include <cstring>

// Its superclass is "nguiclientwindow", so OnShow, OnHide and OnEvent below hand on to
// nGuiClientWindow.
N_IMPLEMENT_CLASS(nGuiAdjustDisplayWindow, "nguiclientwindow")

namespace
{
// Vertical space between stacked groups; it is also counted once per row in the window height set
// at the end of OnShow.
const float gap = 0.005f;

typedef nGuiAdjustDisplayWindow W;

/// a variable's name, whether it holds a vector4, and its value when missing
const struct
{
    const char* name;
    bool isVector;
    // Used at construction, and again whenever the variable is missing or has an unexpected type;
    // a float variable uses only x. Row i is read as variables[i], so the rows must follow the
    // order of W::Variable.
    vector4 defaultValue;
} variables[W::NumVariables] = {
    {"Saturation", false, vector4(1.0f, 0.0f, 0.0f, 0.0f)},
    {"Balance", true, vector4(1.0f, 1.0f, 1.0f, 1.0f)},
    {"HdrBloomScale", false, vector4(1.0f, 0.0f, 0.0f, 0.0f)},
    {"HdrBrightPassThreshold", false, vector4(1.0f, 0.0f, 0.0f, 0.0f)},
    {"HdrBrightPassOffset", false, vector4(1.0f, 0.0f, 0.0f, 0.0f)},
    {"FogDistances", true, vector4(0.0f, 0.0f, 0.0f, 0.0f)},
    {"FogColor", true, vector4(0.0f, 0.0f, 0.0f, 0.0f)},
    {"CameraFocus", true, vector4(0.0f, 0.0f, 0.0f, 0.0f)},
    {"NoiseIntensity", false, vector4(0.0f, 0.0f, 0.0f, 0.0f)},
    {"NoiseScale", false, vector4(100.0f, 0.0f, 0.0f, 0.0f)},
    {"NoiseFrequency", false, vector4(100.0f, 0.0f, 0.0f, 0.0f)},
};

/// whole: the group holds the variable (a float or a colour); else the
/// group holds one component of a vector4
enum Component
{
    // For a colour group the whole vector4 is used; for a slider, Whole reads and writes x.
    Whole = -1,
    X = 0,
    Y = 1,
};

/// the groups in layout order; a colour group has no range and uses
/// maxValue as its largest intensity
const struct
{
    bool isColor;
    const char* name;
    const char* text;
    const char* rightText;
    float minValue;
    float maxValue;
    float knobSize;
    float increment;
    // Index into values and variables; two groups may share one variable, as Fog Near and Fog Far
    // both use FogDistances.
    W::Variable variable;
    // X or Y selects which component of the shared vector4 this slider edits.
    Component component;
} groups[W::NumGroups] = {
    {false, "Saturate", "Saturate", "%.2f", 0.0f, 5.0f, 0.5f, 0.01f, W::Saturation, Whole},
    {true, "Balance", "Balance", "", 0.0f, 5.0f, 0.0f, 0.0f, W::Balance, Whole},
    {false, "HdrBloomIntensity", "HDR Intensity", "%.1f", 0.0f, 10.0f, 1.0f, 0.1f, W::HdrBloomScale, Whole},
    {false, "HdrBrightPassThresholdSlider", "HDR Threshold", "%.1f", 0.0f, 5.0f, 1.0f, 0.1f,
     W::HdrBrightPassThreshold, Whole},
    {false, "HdrBrightPassOffsetSlider", "HDR Offset", "%.1f", 0.0f, 5.0f, 1.0f, 0.1f, W::HdrBrightPassOffset,
     Whole},
    {true, "FogColor", "Fog Color", "", 0.0f, 1.0f, 0.0f, 0.0f, W::FogColor, Whole},
    {false, "FogNearSlider", "Fog Near", "%.1f", 0.1f, 10000.0f, 100.0f, 0.1f, W::FogDistances, X},
    {false, "FogFarSlider", "Fog Far", "%.1f", 0.1f, 10000.0f, 100.0f, 0.1f, W::FogDistances, Y},
    {false, "FocusDistSlider", "Focus Dist", "%.2f", 0.0f, 100.0f, 10.0f, 0.01f, W::CameraFocus, X},
    {false, "FocusLengthSlider", "Focus Length", "%.2f", 0.01f, 1000.0f, 100.0f, 1.0f, W::CameraFocus, Y},
    {false, "NoiseIntensitySlider", "Noise Intensity", "%.2f", 0.0f, 1.0f, 0.1f, 0.01f, W::NoiseIntensity, Whole},
    {false, "NoiseScaleSlider", "Noise Scale", "%.2f", 1.0f, 100.0f, 10.0f, 0.01f, W::NoiseScale, Whole},
    {false, "NoiseFreqSlider", "Noise Freq", "%.2f", 0.0f, 100.0f, 10.0f, 0.01f, W::NoiseFrequency, Whole},
};

float& ComponentOf(vector4& v, Component c)
{
    // Anything other than X gives y, Whole included, so callers test for Whole before calling
    // this.
    return (X == c) ? v.x : v.y;
}
}

nGuiAdjustDisplayWindow::nGuiAdjustDisplayWindow()
{
    for (int i = 0; i < NumVariables; i++)
    {
        // Every handle stays invalid until OnShow looks it up by name.
        this->handles[i] = nVariable::InvalidHandle;
        this->values[i] = variables[i].defaultValue;
    }
}

nGuiAdjustDisplayWindow::~nGuiAdjustDisplayWindow()
{
}

const char* nGuiAdjustDisplayWindow::VariableName(Variable v)
{
    n_assert2((v >= 0) && (v < NumVariables), "one of the window's variables");
    return variables[v].name;
}

int nGuiAdjustDisplayWindow::GroupIndex(const char* name)
{
    for (int i = 0; i < NumGroups; i++)
    {
        // Linear search; the first group whose name matches wins.
        if (0 == strcmp(groups[i].name, name))
        {
            return i;
        }
    }
    // No group has that name.
    return -1;
}

nGuiHoriSliderGroup* nGuiAdjustDisplayWindow::GetHoriGroup(const char* name) const
{
    const int i = GroupIndex(name);
    // A known name of the wrong kind also gives nullptr, e.g. GetHoriGroup("Balance") because
    // Balance is a colour group.
    return ((i >= 0) && !groups[i].isColor) ? static_cast<nGuiHoriSliderGroup*>(this->refGroups[i].get_unsafe())
                                            : nullptr;
}

nGuiColorSliderGroup* nGuiAdjustDisplayWindow::GetColorGroup(const char* name) const
{
    const int i = GroupIndex(name);
    return ((i >= 0) && groups[i].isColor) ? static_cast<nGuiColorSliderGroup*>(this->refGroups[i].get_unsafe())
                                           : nullptr;
}

bool nGuiAdjustDisplayWindow::GroupsExist() const
{
    // True only when every group reference is valid; false before OnShow has built them.
    for (const nRef<nGuiWidget>& ref : this->refGroups)
    {
        if (!ref.isvalid())
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiAdjustDisplayWindow::OnShow()
{
    // When FrameExists reports true, OnShow returns at once so the groups are not built a second
    // time.
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    nVariableServer* varServer = nVariableServer::Instance();
    for (int i = 0; i < NumVariables; i++)
    {
        // Handles are looked up by name on each show.
        this->handles[i] = varServer->GetVariableHandle(variables[i].name);
    }
    this->SetTitle("Display Adjustments");

    this->BeginContent();
    // Each group is attached below the previous one; the first is attached below nullptr.
    nGuiWidget* above = nullptr;
    for (int i = 0; i < NumGroups; i++)
    {
        const auto& g = groups[i];
        nGuiWidget* group = nullptr;
        if (g.isColor)
        {
            nGuiColorSliderGroup* color = nGuiNewWidget<nGuiColorSliderGroup>("nguicolorslidergroup", g.name);
            color->SetLabelText(g.text);
            // Colour groups use the same 0.3 left width as slider groups, so their labels line up.
            color->SetLeftWidth(0.3f);
            color->SetMaxIntensity(g.maxValue);
            group = color;
        }
        else
        {
            nGuiHoriSliderGroup* hori = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", g.name);
            hori->SetLeftText(g.text);
            hori->SetRightText(g.rightText);
            hori->SetMinValue(g.minValue);
            hori->SetMaxValue(g.maxValue);
            hori->SetKnobSize(g.knobSize);
            hori->SetIncrement(g.increment);
            hori->SetLeftWidth(0.3f);
            hori->SetRightWidth(0.1f);
            hori->SetFloatValues(true);
            group = hori;
        }
        this->AttachBelow(group, above, gap);
        group->Show();
        // Stored at the same index as its groups row; GetHoriGroup, GetColorGroup and both update
        // loops rely on that match.
        this->refGroups[i] = group;
        above = group;
    }
    this->EndContent();

    // Loads the current variable values into the new sliders before they are first drawn.
    this->UpdateSlidersFromVariables();
    const float s = this->refGroups[0]->GetMinSize().y;
    // The height is 15 rows of the first group's minimum height plus the gap, e.g. s = 0.03 gives
    // 15 × 0.035 = 0.525, at a width of 0.5.
    this->SetRect(rectangle(0.0f, 0.0f, 0.5f, 15.0f * (s + gap)));
}

void nGuiAdjustDisplayWindow::OnHide()
{
    for (nRef<nGuiWidget>& ref : this->refGroups)
    {
        // Releases each group before the base class tears down the content.
        ReleaseChild(ref, "the slider groups die with the window's content");
    }
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Variables
//------------------------------------------------------------------------------

void nGuiAdjustDisplayWindow::UpdateSlidersFromVariables()
{
    n_assert2(this->GroupsExist(), "the groups exist while the window is shown");
    const nVariableContext& context = nVariableServer::Instance()->GetGlobalVariableContext();
    for (int i = 0; i < NumVariables; i++)
    {
        const nVariable* var = context.GetVariable(this->handles[i]);
        // A variable that is not found counts as Void and falls through to the default.
        const nVariable::Type type = var ? var->GetType() : nVariable::Void;
        // Vector variables accept Vector4 or Float4, scalars only Float; any other type resets to
        // the default, e.g. FogColor stored as a Float becomes (0,0,0,0).
        if (variables[i].isVector && (nVariable::Vector4 == type))
        {
            this->values[i] = var->GetVector4();
        }
        else if (variables[i].isVector && (nVariable::Float4 == type))
        {
            const nFloat4& f = var->GetFloat4();
            this->values[i] = vector4(f.x, f.y, f.z, f.w);
        }
        else if (!variables[i].isVector && (nVariable::Float == type))
        {
            this->values[i] = vector4(var->GetFloat(), 0.0f, 0.0f, 0.0f);
        }
        else
        {
            this->values[i] = variables[i].defaultValue;
        }
    }
    for (int i = 0; i < NumGroups; i++)
    {
        const auto& g = groups[i];
        vector4& value = this->values[g.variable];
        if (g.isColor)
        {
            static_cast<nGuiColorSliderGroup*>(this->refGroups[i].get())->SetColor(value);
        }
        else
        {
            // A component group reads its part of the shared vector, e.g. FogFarSlider shows
            // FogDistances.y.
            const float v = (Whole == g.component) ? value.x : ComponentOf(value, g.component);
            static_cast<nGuiHoriSliderGroup*>(this->refGroups[i].get())->SetValue(v);
        }
    }
}

void nGuiAdjustDisplayWindow::UpdateVariablesFromSliders()
{
    n_assert2(this->GroupsExist(), "the groups exist while the window is shown");
    // Each variable is rebuilt from the groups alone. values is neither read nor updated here, so
    // components no group holds, such as z and w of FogDistances, come from vector4's default
    // construction.
    vector4 out[NumVariables];
    for (int i = 0; i < NumGroups; i++)
    {
        const auto& g = groups[i];
        if (g.isColor)
        {
            out[g.variable] = static_cast<nGuiColorSliderGroup*>(this->refGroups[i].get())->GetColor();
            continue;
        }
        const float v = static_cast<nGuiHoriSliderGroup*>(this->refGroups[i].get())->GetValue();
        if (Whole == g.component)
        {
            out[g.variable].x = v;
        }
        else
        {
            ComponentOf(out[g.variable], g.component) = v;
        }
    }
    nVariableServer* varServer = nVariableServer::Instance();
    // Every variable is written on each change, including the ones whose sliders did not move.
    for (int i = 0; i < NumVariables; i++)
    {
        // replaces a variable of another type instead of asserting on it
        if (variables[i].isVector)
        {
            // Vector variables are written as vector4, scalars as a float taken from x.
            varServer->SetGlobalVariable(nVariable(this->handles[i], out[i]));
        }
        else
        {
            varServer->SetGlobalVariable(nVariable(this->handles[i], out[i].x));
        }
    }
}

void nGuiAdjustDisplayWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Only a SliderChanged event from one of this window's own groups triggers the write-back;
    // GroupsExist guards against events that arrive when the groups are not built.
    if (from && (nGuiEvent::SliderChanged == event.GetType()) && this->GroupsExist())
    {
        for (const nRef<nGuiWidget>& ref : this->refGroups)
        {
            if (from == ref.get_unsafe())
            {
                // One match writes all variables, so the loop stops there.
                this->UpdateVariablesFromSliders();
                break;
            }
        }
    }
    // The base class receives every event, whether or not it was handled here.
    nGuiClientWindow::OnEvent(event);
}
