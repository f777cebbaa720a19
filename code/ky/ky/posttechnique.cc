//------------------------------------------------------------------------------
//  ky/posttechnique.cc
//------------------------------------------------------------------------------
#include "ky/posttechnique.h"

#include "gfx2/nshader2.h"
#include "renderpath/nrenderpath2.h"
#include "renderpath/nrppass.h"
#include "renderpath/nrpsection.h"
#include "scene/nsceneserver.h"
#include "variable/nvariable.h"
#include "variable/nvariableserver.h"

namespace
{
/// the value of a float render variable, the fallback when it is not set
float FloatVariable(const char* name, float fallback)
{
    nVariableServer* vars = nVariableServer::Instance();
    // When the global context holds no variable of that name, or holds one that is not a float,
    // the fallback is returned instead.
    const nVariable* var = vars->GetGlobalVariableContext().GetVariable(vars->GetVariableHandle(name));
    return (var && nVariable::Float == var->GetType()) ? var->GetFloat() : fallback;
}
}

//------------------------------------------------------------------------------
const char* PostTechnique::For(float bloomScale, float brightPassThreshold, float noiseIntensity)
{
    // For example, For(0.5, 0.8, 0) blooms without grain and gives "tPostNoGrain", while For(0.5,
    // 1.0, 0.2) has no bloom and gives "tPostNoBloom".
    const bool bloom = (0.0f != bloomScale) && (brightPassThreshold < 1.0f);
    const bool grain = (0.0f != noiseIntensity);
    if (bloom)
    {
        return grain ? "tPost" : "tPostNoGrain";
    }
    // For(0, 1, 0) is the render path's default and gives "tPostPlain".
    return grain ? "tPostNoBloom" : "tPostPlain";
}

//------------------------------------------------------------------------------
void PostTechnique::Apply()
{
    // Apply runs every frame, so a scene without a post pass simply returns each time.
    nRpPass* pass = PostPass();
    if (!pass)
    {
        return;
    }
    // the render path's defaults: no bloom, a threshold of 1, no grain
    const char* technique = For(FloatVariable("HdrBloomScale", 0.0f), FloatVariable("HdrBrightPassThreshold", 1.0f),
                                FloatVariable("NoiseIntensity", 0.0f));
    // The technique is set only when it differs and the pass's shader has it, so a post effect
    // that lacks the reduced techniques keeps the one it was loaded with.
    if (pass->GetTechnique() != technique && pass->GetShader()->HasTechnique(technique))
    {
        pass->SetTechnique(technique);
    }
}

//------------------------------------------------------------------------------
nRpPass* PostTechnique::PostPass()
{
    nSceneServer* sceneServer = nSceneServer::Instance();
    // Until the scene server is open there is no render path to search.
    if (!sceneServer->IsOpen())
    {
        return nullptr;
    }
    nRenderPath2* renderPath = sceneServer->GetRenderPath();
    const int sectionIndex = renderPath->FindSectionIndex("default");
    // -1 means the render path has no section named "default".
    if (-1 == sectionIndex)
    {
        return nullptr;
    }
    nRpSection& section = renderPath->GetSection(sectionIndex);
    for (int i = 0; i < section.GetNumPasses(); i++)
    {
        nRpPass& pass = section.GetPass(i);
        // A pass named "post" that has no shader is skipped, because Apply asks the shader for its
        // techniques; the first matching pass wins.
        if (pass.GetName() == "post" && pass.GetShader())
        {
            return &pass;
        }
    }
    return nullptr;
}
