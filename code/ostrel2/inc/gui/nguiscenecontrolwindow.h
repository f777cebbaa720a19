#ifndef N_GUISCENECONTROLWINDOW_H
#define N_GUISCENECONTROLWINDOW_H
//------------------------------------------------------------------------------
//  nGuiSceneControlWindow: "Scene Control", the direction and colours of
//  the preview scene's standard light: the transform node
//  "/usr/scene/default/stdlight" and its light node "l".
//
//  Every show reads the light into the sliders; a slider's change goes to
//  the nodes. Without the nodes (or with nodes of other classes) the
//  window keeps its own colours and angles and changes nothing.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"

class nAbstractShaderNode;
class nGuiColorSliderGroup;
class nGuiHoriSliderGroup;
class nTransformNode;

class nGuiSceneControlWindow : public nGuiClientWindow
{
public:
    nGuiSceneControlWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the groups, null while hidden
    nGuiHoriSliderGroup* GetLightHori() const { return this->refLightHori.get_unsafe(); }
    nGuiHoriSliderGroup* GetLightVert() const { return this->refLightVert.get_unsafe(); }
    nGuiColorSliderGroup* GetDiffuse() const { return this->refDiffuse.get_unsafe(); }
    nGuiColorSliderGroup* GetSpecular() const { return this->refSpecular.get_unsafe(); }
    nGuiColorSliderGroup* GetAmbient() const { return this->refAmbient.get_unsafe(); }
    const vector4& GetDiffuseColor() const { return this->diffuse; }
    const vector4& GetSpecularColor() const { return this->specular; }
    const vector4& GetAmbientColor() const { return this->ambient; }
    /// radians
    const vector3& GetLightAngles() const { return this->lightAngles; }

protected:
    ~nGuiSceneControlWindow() override;

    /// the nodes when they exist and are of the expected classes, else null
    nTransformNode* LightTransform();
    nAbstractShaderNode* Light();
    bool GroupsExist() const;
    nGuiHoriSliderGroup* NewAngleGroup(const char* name, const char* text, float minValue, float maxValue,
                                       float knobSize, float degrees);
    nGuiColorSliderGroup* NewColorGroup(const char* name, const vector4& color);

    nRef<nGuiHoriSliderGroup> refLightHori;
    nRef<nGuiHoriSliderGroup> refLightVert;
    nRef<nGuiColorSliderGroup> refDiffuse;
    nRef<nGuiColorSliderGroup> refSpecular;
    nRef<nGuiColorSliderGroup> refAmbient;
    nAutoRef<nRoot> refLightTransform;
    nAutoRef<nRoot> refLight;
    vector4 diffuse;
    vector4 specular;
    vector4 ambient;
    vector3 lightAngles;
};

#endif
