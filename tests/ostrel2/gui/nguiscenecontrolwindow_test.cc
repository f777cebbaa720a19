//------------------------------------------------------------------------------
//  Scene control: the standard light's angles and colours into the sliders
//  and back into the nodes, and a scene without the light.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguicolorslidergroup.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiscenecontrolwindow.h"
#include "gui/nguislider2.h"
#include "mathlib/nmath.h"
#include "scene/nlightnode.h"
#include "scene/ntransformnode.h"

// The fixture builds the standard light the window edits: a transform node at
// /usr/scene/default/stdlight with a light node "l" below it.
class GuiSceneControlWindowTest : public GuiToolWindowTest
{
protected:
    void MakeLight()
    {
        this->transform = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/scene/default/stdlight"));
        // Euler x is 30 degrees and y is 60 degrees, in radians. The window shows y on the
        // horizontal slider (60) and x on the vertical one (30).
        this->transform->SetEuler(vector3(n_deg2rad(30.0f), n_deg2rad(60.0f), 0.0f));
        this->light = static_cast<nLightNode*>(this->ks->New("nlightnode", "/usr/scene/default/stdlight/l"));
        // Diffuse and ambient are set, but specular is not, so its group keeps white.
        this->light->SetVector(nShaderState::LightDiffuse, vector4(0.5f, 0.25f, 0.0f, 1.0f));
        this->light->SetVector(nShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.1f, 1.0f));
    }
    void Move(nGuiHoriSliderGroup* group, float value)
    {
        // SetValue must accept the value. The frame that follows lets the window write it into the
        // scene.
        ASSERT_TRUE(group->SetValue(value));
        this->Frame(this->t += 0.1);
    }

    nTransformNode* transform = nullptr;
    nLightNode* light = nullptr;
};

TEST_F(GuiSceneControlWindowTest, TheLightIntoTheSlidersAndBack)
{
    this->MakeLight();
    nGuiSceneControlWindow* w = this->Open<nGuiSceneControlWindow>("nguiscenecontrolwindow");
    EXPECT_STREQ("Scene Control", w->GetTitle());
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 0.4f, 0.3f), w->GetRect()));
    // The children are listed in layout order.
    EXPECT_EQ("LightHori LightVert Diffuse Specular Ambient", Children(w));
    nGuiHoriSliderGroup* hori = w->GetLightHori();
    nGuiHoriSliderGroup* vert = w->GetLightVert();
    EXPECT_STREQ("Light Hori", hori->GetLeftText());
    EXPECT_STREQ("%d", hori->GetRightText());
    EXPECT_EQ(360.0f, hori->GetMaxValue());
    EXPECT_EQ(36.0f, hori->GetKnobSize());
    EXPECT_EQ(0.15f, hori->GetRightWidth());
    EXPECT_EQ(-90.0f, vert->GetMinValue());
    EXPECT_EQ(20.0f, vert->GetKnobSize());
    EXPECT_NEAR(60.0f, hori->GetValue(), 1e-4f);
    EXPECT_NEAR(30.0f, vert->GetValue(), 1e-4f);
    EXPECT_STREQ("Diffuse", w->GetDiffuse()->GetLabelText());
    EXPECT_EQ(10.0f, w->GetDiffuse()->GetMaxIntensity());
    EXPECT_TRUE(w->GetDiffuse()->GetColor().IsEqual(vector4(0.5f, 0.25f, 0.0f, 1.0f), 0.0f));
    EXPECT_TRUE(w->GetSpecular()->GetColor().IsEqual(vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f)) << "not set: kept";
    EXPECT_TRUE(w->GetAmbient()->GetColor().IsEqual(vector4(0.1f, 0.1f, 0.1f, 1.0f), 0.0f));
    // The vertical group starts 0.005 below the bottom of the horizontal one.
    EXPECT_NEAR(w->GetLightHori()->GetRect().v1.y + 0.005f, w->GetLightVert()->GetRect().v0.y, 1e-6f);
    this->Frame(this->t += 0.1);

    // The vertical angle goes into euler x and the horizontal one into euler y. Euler z stays 0.
    this->Move(vert, 45.0f);
    this->Move(hori, 90.0f);
    const vector3 e = this->transform->GetEuler();
    EXPECT_NEAR(n_deg2rad(45.0f), e.x, 1e-5f);
    EXPECT_NEAR(n_deg2rad(90.0f), e.y, 1e-5f);
    EXPECT_EQ(0.0f, e.z);

    // a colour's intensity slider sets the light's parameter
    w->GetSpecular()->GetSlider()->SetPosition(0.5f);
    // Slider position 0.5 scales the white specular to 0.5 0.5 0.5, with alpha left at 1. The
    // light node and the window's stored colour both hold that value.
    this->Frame(this->t += 0.1);
    EXPECT_TRUE(this->light->GetShaderArg(nShaderState::LightSpecular)
                    .GetVector4()
                    .IsEqual(vector4(0.5f, 0.5f, 0.5f, 1.0f), 1e-6f));
    EXPECT_TRUE(w->GetSpecularColor().IsEqual(vector4(0.5f, 0.5f, 0.5f, 1.0f), 1e-6f));
}

TEST_F(GuiSceneControlWindowTest, WithoutTheLightNothingInTheSceneChanges)
{
    // a plain object where the light node should be is no light
    this->ks->New("nroot", "/usr/scene/default/stdlight/l");
    // With no light node at the path, the sliders start at 0 and the colours at white.
    nGuiSceneControlWindow* w = this->Open<nGuiSceneControlWindow>("nguiscenecontrolwindow");
    EXPECT_EQ(0.0f, w->GetLightHori()->GetValue());
    EXPECT_EQ(0.0f, w->GetLightVert()->GetValue());
    EXPECT_TRUE(w->GetDiffuse()->GetColor().IsEqual(vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f));
    this->Frame(this->t += 0.1);
    this->Move(w->GetLightVert(), 45.0f);
    // Moving the vertical slider leaves the window's stored angle at 0.
    EXPECT_EQ(0.0f, w->GetLightAngles().x) << "kept without the transform";
    w->GetDiffuse()->GetSlider()->SetPosition(0.5f);
    this->Frame(this->t += 0.1);
    // A colour change is still stored in the window even though no light node receives it.
    EXPECT_TRUE(w->GetDiffuseColor().IsEqual(vector4(0.5f, 0.5f, 0.5f, 1.0f), 1e-6f)) << "stored all the same";

    // the nodes are looked for again when they appear
    this->ks->Lookup("/usr/scene/default/stdlight")->Release();
    // The old subtree is released and a real light is built at the same path. The next slider move
    // reaches the new transform.
    this->MakeLight();
    this->Move(w->GetLightVert(), 20.0f);
    EXPECT_NEAR(n_deg2rad(20.0f), this->transform->GetEuler().x, 1e-5f);
}
