//------------------------------------------------------------------------------
//  Properties::PostEffectProperty: its settings reach the render variables
//  every rendered frame.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/propertyattributes.h"
#include "properties/posteffectproperty.h"
#include "variable/nvariableserver.h"

namespace
{
/// the global render variable of that name as a vector (x only for floats)
vector4 Variable(const char* name, bool isFloat)
{
    // The variable is looked up by name on each call, so the handle reflects whatever the server
    // holds now.
    nVariableServer* vars = nVariableServer::Instance();
    const nVariable::Handle h = vars->GetVariableHandle(name);
    // A float goes into x with zeros elsewhere, so float and vector variables can share one
    // vector4 comparison.
    return isFloat ? vector4(vars->GetFloatVariable(h), 0, 0, 0) : vars->GetVectorVariable(h);
}
}

TEST_F(PropertyTest, PostEffectDefaultsReachTheRenderVariablesEveryFrame)
{
    Ptr<Game::Entity> entity = this->MakeEntity({"PostEffectProperty"});
    auto* prop = Find<Properties::PostEffectProperty>(entity);
    EXPECT_STREQ("Game::Property", prop->GetRtti()->GetParent()->GetName().Get());
    // The property takes part only in the live pool.
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    this->entityManager->AttachEntity(entity);
    // set elsewhere before the frame: overruled
    nVariableServer::Instance()->SetFloatVariable("Saturation", 0.0f);
    this->FrameAt(0.1);

    struct Case
    {
        const char* variable;
        bool isFloat;
        vector4 expected;
    } cases[] = {
        {"Saturation", true, vector4(1.0f, 0, 0, 0)},
        {"Luminance", false, vector4(0.299f, 0.587f, 0.114f, 0.0f)},
        {"Balance", false, vector4(1.3f, 1.092f, 0.923f, 0.0f)},
        {"HdrBrightPassThreshold", true, vector4(0.2f, 0, 0, 0)},
        {"HdrBrightPassOffset", true, vector4(2.2f, 0, 0, 0)},
        {"HdrBloomScale", true, vector4(0.3f, 0, 0, 0)},
        {"FogColor", false, vector4(0.065f, 0.104f, 0.12f, 1.0f)},
        {"FogDistances", false, vector4(0.0f, 200.0f, 0.0f, 0.0f)},
        {"CameraFocus", false, vector4(0.0f, 180.0f, 0.0f, 0.0f)},
        {"NoiseIntensity", true, vector4(0.02f, 0, 0, 0)},
        {"NoiseScale", true, vector4(11.86f, 0, 0, 0)},
        {"NoiseFrequency", true, vector4(20.22f, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // The comparison is exact: each expected value is the default with which the property sets
        // its variable.
        EXPECT_EQ(c.expected, Variable(c.variable, c.isFloat)) << c.variable;
    }

    // a changed attribute is seen in the next frame
    entity->SetFloat(Attr::FogFarDist, 80.0f);
    // FogFarDist becomes FogDistances.y and FocusDist becomes CameraFocus.x. The other components
    // keep their defaults: 0 for the fog start and 180 for the focus.
    entity->SetFloat(Attr::FocusDist, 12.0f);
    this->FrameAt(0.2);
    EXPECT_EQ(vector4(0, 80, 0, 0), Variable("FogDistances", false));
    EXPECT_EQ(vector4(12, 180, 0, 0), Variable("CameraFocus", false));
}
