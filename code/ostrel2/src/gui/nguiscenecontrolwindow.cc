//------------------------------------------------------------------------------
//  nGuiSceneControlWindow
//------------------------------------------------------------------------------
#include "gui/nguiscenecontrolwindow.h"
#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguinewwidget.h"
#include "mathlib/nmath.h"
#include "scene/nabstractshadernode.h"
#include "scene/ntransformnode.h"

N_IMPLEMENT_CLASS(nGuiSceneControlWindow, "nguiclientwindow")

namespace
{
// Spacing passed to AttachBelow between each slider group and the one above it.
const float gap = 0.005f;

/// the colour of a light parameter, when the light holds one
void ReadColor(const nAbstractShaderNode* light, nShaderState::Param param, vector4& color)
{
    // Only Float4 arguments are read; otherwise the colour keeps its earlier value, white from the
    // constructor.
    if (light->HasParam(param) && (nShaderState::Float4 == light->GetShaderArg(param).GetType()))
    {
        color = light->GetShaderArg(param).GetVector4();
    }
}
}

// The references name fixed node paths and are resolved on use. The colours start white so the
// sliders have a value even when the light holds none.
nGuiSceneControlWindow::nGuiSceneControlWindow() :
    refLightTransform("/usr/scene/default/stdlight"),
    refLight("/usr/scene/default/stdlight/l"),
    diffuse(1.0f, 1.0f, 1.0f, 1.0f),
    specular(1.0f, 1.0f, 1.0f, 1.0f),
    ambient(1.0f, 1.0f, 1.0f, 1.0f),
    lightAngles(0.0f, 0.0f, 0.0f)
{
}

nGuiSceneControlWindow::~nGuiSceneControlWindow()
{
}

nTransformNode* nGuiSceneControlWindow::LightTransform()
{
    nRoot* obj = this->refLightTransform.isvalid();
    // Returns null when the node is missing or has the wrong class, and every caller skips its
    // work in that case.
    return (obj && obj->IsA("ntransformnode")) ? static_cast<nTransformNode*>(obj) : nullptr;
}

nAbstractShaderNode* nGuiSceneControlWindow::Light()
{
    nRoot* obj = this->refLight.isvalid();
    return (obj && obj->IsA("nabstractshadernode")) ? static_cast<nAbstractShaderNode*>(obj) : nullptr;
}

bool nGuiSceneControlWindow::GroupsExist() const
{
    // OnEvent dereferences the group references only after this check, so events that arrive after
    // OnHide has released the groups do nothing.
    return this->refLightHori.isvalid() && this->refLightVert.isvalid() && this->refDiffuse.isvalid() &&
           this->refSpecular.isvalid() && this->refAmbient.isvalid();
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

nGuiHoriSliderGroup* nGuiSceneControlWindow::NewAngleGroup(const char* name, const char* text, float minValue,
                                                           float maxValue, float knobSize, float degrees)
{
    nGuiHoriSliderGroup* group = nGuiNewWidget<nGuiHoriSliderGroup>("nguihorislidergroup", name);
    group->SetLeftText(text);
    // The right-hand label prints the slider value in whole degrees with a step of 1.
    group->SetRightText("%d");
    group->SetMinValue(minValue);
    group->SetMaxValue(maxValue);
    group->SetValue(degrees);
    group->SetKnobSize(knobSize);
    group->SetIncrement(1.0f);
    group->SetLeftWidth(0.3f);
    group->SetRightWidth(0.15f);
    return group;
}

nGuiColorSliderGroup* nGuiSceneControlWindow::NewColorGroup(const char* name, const vector4& color)
{
    nGuiColorSliderGroup* group = nGuiNewWidget<nGuiColorSliderGroup>("nguicolorslidergroup", name);
    group->SetLabelText(name);
    group->SetLeftWidth(0.3f);
    // Each colour channel can be raised above 1, up to 10.
    group->SetMaxIntensity(10.0f);
    group->SetColor(color);
    return group;
}

void nGuiSceneControlWindow::OnShow()
{
    // The groups are built once while the frame exists; a second show would create duplicates.
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    // The light's current state is read before the sliders are built so that they open at the
    // light's values.
    if (const nAbstractShaderNode* light = this->Light())
    {
        ReadColor(light, nShaderState::LightDiffuse, this->diffuse);
        ReadColor(light, nShaderState::LightSpecular, this->specular);
        ReadColor(light, nShaderState::LightAmbient, this->ambient);
    }
    if (const nTransformNode* transform = this->LightTransform())
    {
        this->lightAngles = transform->GetEuler();
    }

    this->BeginContent();
    // The horizontal slider drives the Euler y angle over 0..360 and the vertical one drives x
    // over -90..90; the radians are shown as degrees, so y = pi/2 opens at 90.
    this->refLightHori = this->NewAngleGroup("LightHori", "Light Hori", 0.0f, 360.0f, 36.0f,
                                             n_rad2deg(this->lightAngles.y));
    this->refLightVert = this->NewAngleGroup("LightVert", "Light Vert", -90.0f, 90.0f, 20.0f,
                                             n_rad2deg(this->lightAngles.x));
    this->refDiffuse = this->NewColorGroup("Diffuse", this->diffuse);
    this->refSpecular = this->NewColorGroup("Specular", this->specular);
    this->refAmbient = this->NewColorGroup("Ambient", this->ambient);
    nGuiWidget* const groups[] = {this->refLightHori.get(), this->refLightVert.get(), this->refDiffuse.get(),
                                  this->refSpecular.get(), this->refAmbient.get()};
    // The first group is attached with no widget above it, and each later one sits below the group
    // before it.
    nGuiWidget* above = nullptr;
    for (nGuiWidget* group : groups)
    {
        this->AttachBelow(group, above, gap);
        group->Show();
        above = group;
    }
    this->EndContent();

    this->SetTitle("Scene Control");
    // The window covers 0.4 by 0.3 of the screen starting at its top-left corner.
    this->SetRect(rectangle(0.0f, 0.0f, 0.4f, 0.3f));
}

void nGuiSceneControlWindow::OnHide()
{
    // Only the references are dropped here; the groups themselves are children of the content that
    // the base OnHide removes.
    ReleaseChild(this->refLightHori, "the slider groups die with the window's content");
    ReleaseChild(this->refLightVert, "the slider groups die with the window's content");
    ReleaseChild(this->refDiffuse, "the slider groups die with the window's content");
    ReleaseChild(this->refSpecular, "the slider groups die with the window's content");
    ReleaseChild(this->refAmbient, "the slider groups die with the window's content");
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Changes
//------------------------------------------------------------------------------

void nGuiSceneControlWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    if (from && (nGuiEvent::SliderChanged == event.GetType()) && this->GroupsExist())
    {
        if ((from == this->refLightHori.get()) || (from == this->refLightVert.get()))
        {
            if (nTransformNode* transform = this->LightTransform())
            {
                // Rebuilt as (vertical, horizontal, 0) in radians, the inverse of OnShow:
                // horizontal 180 and vertical -45 give (-pi/4, pi, 0).
                this->lightAngles = vector3(n_deg2rad(this->refLightVert->GetValue()),
                                            n_deg2rad(this->refLightHori->GetValue()), 0.0f);
                transform->SetEuler(this->lightAngles);
            }
        }
        else
        {
            // Each colour group is paired with its stored colour and shader parameter, and only
            // the row whose group sent the event is written.
            const struct
            {
                nGuiColorSliderGroup* group;
                vector4* color;
                nShaderState::Param param;
            } colors[] = {
                {this->refDiffuse.get(), &this->diffuse, nShaderState::LightDiffuse},
                {this->refSpecular.get(), &this->specular, nShaderState::LightSpecular},
                {this->refAmbient.get(), &this->ambient, nShaderState::LightAmbient},
            };
            for (const auto& c : colors)
            {
                if (from == c.group)
                {
                    *c.color = c.group->GetColor();
                    if (nAbstractShaderNode* light = this->Light())
                    {
                        // The stored colour is updated even when no light node exists; the shader
                        // is changed only when one does.
                        light->SetVector(c.param, *c.color);
                    }
                }
            }
        }
    }
    // The base window handles every event, including those handled above.
    nGuiClientWindow::OnEvent(event);
}
