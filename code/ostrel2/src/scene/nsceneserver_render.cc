//------------------------------------------------------------------------------
//  nSceneServer: walking a render path section. Passes are shadow passes,
//  the occlusion pass or ordinary passes whose phases draw the buckets of
//  their sequences without lights, with fixed-function lights, or once per
//  light.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "renderpath/nrppass.h"
#include "renderpath/nrpphase.h"
#include "renderpath/nrpsection.h"
#include "renderpath/nrpsequence.h"
#include "resource/nresourceserver.h"
#include "scene/nabstractcameranode.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"

// Walks the passes of the section in order. A pass that has a shadow technique other than
// NoShadows first computes the shadow lights and then draws the shadows. The occlusion flag is
// checked only after that, so a pass that has both runs only its shadow work. Every other pass
// runs its phases by light mode. A GUI pass is skipped while the GUI is disabled.
void nSceneServer::RenderSection(nRpSection& section)
{
    const int numPasses = section.Begin();
    for (int p = 0; p < numPasses; p++)
    {
        nRpPass& pass = section.GetPass(p);
        if (pass.GetDrawGui() && !this->guiEnabled)
        {
            continue;
        }
        if (nRpPass::NoShadows != pass.GetShadowTechnique())
        {
            this->profRenderShadow.Start();
            this->ComputeShadowLights();
            this->RenderShadow(pass);
            this->profRenderShadow.Stop();
        }
        else if (pass.GetOcclusionQuery())
        {
            this->RunOcclusionPass();
        }
        else
        {
            const int numPhases = pass.Begin();
            for (int ph = 0; ph < numPhases; ph++)
            {
                // Resetting this for each phase makes ApplyFFPLights set the global fixed-function
                // lights again in the next FFP phase. The switch has no default, so a phase with
                // any other light mode draws nothing.
                this->ffpLightsSet = false;
                nRpPhase& phase = pass.GetPhase(ph);
                switch (phase.GetLightMode())
                {
                case nRpPhase::Off:
                    this->RenderPhaseLightModeOff(phase);
                    break;
                case nRpPhase::FFP:
                    this->RenderPhaseLightModeFFP(phase);
                    break;
                case nRpPhase::Shader:
                    this->RenderPhaseLightModeShader(phase);
                    break;
                }
            }
            pass.End();
        }
    }
    section.End();
}

// Draws the buckets of every sequence of the phase with no light. DrawShape clears ffpLightsSet
// for each shape drawn this way.
void nSceneServer::RenderPhaseLightModeOff(nRpPhase& phase)
{
    nGfxServer2::Instance()->SetLightMode(nGfxServer2::Off);
    const int numSequences = phase.Begin();
    this->RenderBuckets(phase, numSequences, nullptr);
    phase.End();
}

// Draws every sequence once. The fixed-function lights are chosen per shape inside DrawShape
// through ApplyFFPLights.
void nSceneServer::RenderPhaseLightModeFFP(nRpPhase& phase)
{
    nGfxServer2::Instance()->SetLightMode(nGfxServer2::FFP);
    const int numSequences = phase.Begin();
    this->RenderBuckets(phase, numSequences, nullptr);
    phase.End();
}

// Runs the whole phase once per entry of lightArray, so a shape lit by three lights is drawn three
// times. Lights that the occlusion pass marked Occluded are skipped entirely. The lights are
// cleared before each light is applied, so only one light is active per run.
void nSceneServer::RenderPhaseLightModeShader(nRpPhase& phase)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetLightMode(nGfxServer2::Shader);
    this->ffpLightsSet = false;
    for (int i = 0; i < this->lightArray.Size(); i++)
    {
        const LightInfo& lightInfo = this->lightArray[i];
        gfx->ClearLights();
        Group& lightGroup = this->groupArray[lightInfo.groupIndex];
        n_assert(lightGroup.sceneNode->HasLight());
        if (lightGroup.renderContext->GetFlag(nRenderContext::Occluded))
        {
            continue;
        }
        lightGroup.sceneNode->ApplyLight(this, lightGroup.renderContext, lightGroup.modelTransform,
                                         lightInfo.shadowLightMask);
        // phase.Begin and phase.End bracket each light's run, so the phase state is set up again
        // for every light.
        const int numSequences = phase.Begin();
        // Limits drawing to the light's screen area.
        gfx->SetScissorRect(lightInfo.scissorRect);
        if (this->clipPlaneFencing)
        {
            this->ApplyClipPlanes(lightInfo);
        }
        this->RenderBuckets(phase, numSequences, &lightInfo);
        phase.End();
    }
    // Scissors and clip planes are reset only after the last light, and only when fencing is on.
    if (this->clipPlaneFencing)
    {
        this->ResetLightScissorsAndClipPlanes();
    }
}

// Draws, for each sequence, the shapes in the bucket of that sequence's shader. The bucket holds
// indices into groupArray. Each shader pass draws every shape that is not occluded. When a light
// is given and light links are obeyed, shapes that are not linked to that light are skipped. A
// null light means the Off or FFP mode.
void nSceneServer::RenderBuckets(nRpPhase& phase, int numSequences, const LightInfo* light)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const Group* lightGroup = light ? &this->groupArray[light->groupIndex] : nullptr;
    for (int s = 0; s < numSequences; s++)
    {
        nRpSequence& sequence = phase.GetSequence(s);
        const int bucketIndex = sequence.GetShaderBucketIndex();
        n_assert(bucketIndex >= 0);
        n_assert2((bucketIndex >= 0) && (bucketIndex < NUMBUCKETS),
                  "sequences draw one of the first 64 shaders of the render path");
        const nArray<ushort>& bucket = this->shapeBucket[bucketIndex];
        // an empty bucket costs nothing, not even its effect parameters
        if (bucket.Empty())
        {
            continue;
        }
        const int numShaderPasses = sequence.Begin();
        for (int pass = 0; pass < numShaderPasses; pass++)
        {
            sequence.BeginPass(pass);
            // Reset for every shader pass, so the first shape of each pass always applies its
            // shader and geometry.
            nSceneNode* previousNode = nullptr;
            for (int i = 0; i < bucket.Size(); i++)
            {
                Group& shapeGroup = this->groupArray[bucket[i]];
                n_assert(shapeGroup.renderContext->GetFlag(nRenderContext::ShapeVisible));
                if (shapeGroup.renderContext->GetFlag(nRenderContext::Occluded))
                {
                    continue;
                }
                if (lightGroup && this->obeyLightLinks && !this->IsShapeLitByLight(shapeGroup, *lightGroup))
                {
                    continue;
                }
                nSceneNode* node = shapeGroup.sceneNode;
                // shared state once per run of instances of one node
                if (node != previousNode)
                {
                    node->ApplyShader(this);
                    node->ApplyGeometry(this);
                    Count(this->numInstanceGroups, this->watchNumInstanceGroups);
                    previousNode = node;
                }
                // Set for every shape, because instances of one node differ only in their
                // transform and render context.
                gfx->SetTransform(nGfxServer2::Model, shapeGroup.modelTransform);
                if (sequence.GetShaderUpdatesEnabled())
                {
                    node->RenderShader(this, shapeGroup.renderContext);
                }
                this->DrawShape(shapeGroup, sequence, phase.GetLightMode(), light);
            }
            sequence.EndPass();
        }
        sequence.End();
    }
}

// Does the per-shape light work for the phase's light mode, then draws the geometry set by
// ApplyGeometry. In Off mode it clears ffpLightsSet. In FFP mode it sets the fixed-function
// lights.
void nSceneServer::DrawShape(Group& shapeGroup, nRpSequence& sequence, int lightMode, const LightInfo* light)
{
    switch (lightMode)
    {
    case nRpPhase::Off:
        this->ffpLightsSet = false;
        break;
    case nRpPhase::FFP:
        this->ApplyFFPLights(shapeGroup);
        break;
    case nRpPhase::Shader:
    {
        n_assert2(light, "a per-light pass draws with its light");
        Group& lightGroup = this->groupArray[light->groupIndex];
        lightGroup.sceneNode->RenderLight(this, lightGroup.renderContext, lightGroup.modelTransform);
        // the first light of a shape replaces, later ones add
        nShader2* shader = nGfxServer2::Instance()->GetShader();
        if (shader)
        {
            // renderCount is raised on every shader-mode draw. For a shape lit by three lights,
            // the first draw uses the sequence's first-light alpha setting and the second and
            // third draws blend onto it.
            const bool blend = (shapeGroup.renderCount > 0) ? true : sequence.GetFirstLightAlpha();
            shader->SetBool(nShaderState::AlphaBlendEnable, blend);
        }
        shapeGroup.renderCount++;
        break;
    }
    }
    shapeGroup.sceneNode->RenderGeometry(this, shapeGroup.renderContext);
    Count(this->numInstances, this->watchNumInstances);
}

// Sets the fixed-function lights for one shape. With light links, it clears the lights and applies
// the shape's first MaxFFPLights linked lights, in link order, for every shape. Without links, it
// applies the first MaxFFPLights entries of lightArray only once, until ffpLightsSet is cleared.
// The zero vector is passed as the shadow mask, so no shadow channel is selected.
void nSceneServer::ApplyFFPLights(Group& shapeGroup)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const vector4 noShadow(0.0f, 0.0f, 0.0f, 0.0f);
    if (this->obeyLightLinks)
    {
        gfx->ClearLights();
        nRenderContext* shapeContext = shapeGroup.renderContext;
        // Links beyond MaxFFPLights are ignored.
        const int numLights = n_min(int(MaxFFPLights), shapeContext->GetNumLinks());
        for (int i = 0; i < numLights; i++)
        {
            nRenderContext* lightRenderContext = shapeContext->GetLinkAt(i);
            Group& lightGroup = this->groupArray[lightRenderContext->GetSceneGroupIndex()];
            // A linked render context has to be the one stored in its own scene group.
            n_assert(lightRenderContext == lightGroup.renderContext);
            n_assert(lightGroup.sceneNode->HasLight());
            lightGroup.sceneNode->RenderLight(this, lightRenderContext, lightGroup.modelTransform);
            lightGroup.sceneNode->ApplyLight(this, lightRenderContext, lightGroup.modelTransform, noShadow);
        }
    }
    else if (!this->ffpLightsSet)
    {
        // once per phase for every shape
        gfx->ClearLights();
        const int numLights = n_min(int(MaxFFPLights), this->lightArray.Size());
        for (int i = 0; i < numLights; i++)
        {
            Group& lightGroup = this->groupArray[this->lightArray[i].groupIndex];
            lightGroup.sceneNode->RenderLight(this, lightGroup.renderContext, lightGroup.modelTransform);
            lightGroup.sceneNode->ApplyLight(this, lightGroup.renderContext, lightGroup.modelTransform, noShadow);
        }
        this->ffpLightsSet = true;
    }
}

// Draws the shadow volumes of the shadow lights. With MultiLight, up to MaxShadowLights lights are
// drawn into render target 0 named by the pass. After each light, a full-screen quad writes that
// light's shadows into the channel picked by its shadowLightMask. Any other technique draws only
// the first shadow light into the current target.
void nSceneServer::RenderShadow(nRpPass& pass)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    nShadowServer2* shadowServer = nShadowServer2::Instance();
    const bool multiLight = (nRpPass::MultiLight == pass.GetShadowTechnique());
    const int lightLimit = multiLight ? int(MaxShadowLights) : 1;

    if (multiLight)
    {
        nTexture2* renderTarget = static_cast<nTexture2*>(
            nResourceServer::Instance()->FindResource(pass.GetRenderTargetName(0), nResource::Texture));
        n_assert(renderTarget);
        gfx->SetRenderTarget(0, renderTarget);
    }
    gfx->SetLightMode(nGfxServer2::Off);
    gfx->SetHint(nGfxServer2::MvpOnly);
    // The shadow projection is pushed before BeginScene and popped after it, even when BeginScene
    // fails, so the projection stack stays balanced.
    const matrix44 shadowProjection = gfx->GetTransform(nGfxServer2::Shadow);
    gfx->PushTransform(nGfxServer2::Projection, shadowProjection);

    if (gfx->BeginScene())
    {
        if (multiLight)
        {
            // Only the color buffer is cleared, so channels that no light writes stay zero.
            gfx->Clear(nGfxServer2::ColorBuffer, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
        }
        if (!this->shadowLightArray.Empty() && !this->shadowArray.Empty() && shadowServer->BeginScene())
        {
            // The limit is taken before the occlusion test. An occluded light still uses up one
            // slot, so in single-light mode an occluded first light means no shadows are drawn at
            // all.
            const int numLights = n_min(lightLimit, this->shadowLightArray.Size());
            for (int i = 0; i < numLights; i++)
            {
                const LightInfo& lightInfo = this->shadowLightArray[i];
                Group& lightGroup = this->groupArray[lightInfo.groupIndex];
                if (lightGroup.renderContext->GetFlag(nRenderContext::Occluded))
                {
                    continue;
                }
                nLightNode* lightNode = static_cast<nLightNode*>(lightGroup.sceneNode);
                n_assert(lightNode->GetCastShadows());
                // ApplyLight returns the light description that the shadow server needs for
                // BeginLight.
                const nLight& light = lightNode->ApplyLight(this, lightGroup.renderContext, lightGroup.modelTransform,
                                                            lightInfo.shadowLightMask);
                lightNode->RenderLight(this, lightGroup.renderContext, lightGroup.modelTransform);
                shadowServer->BeginLight(light);
                gfx->SetScissorRect(lightInfo.scissorRect);
                for (int s = 0; s < this->shadowArray.Size(); s++)
                {
                    Group& shapeGroup = this->groupArray[this->shadowArray[s]];
                    n_assert(shapeGroup.renderContext->GetFlag(nRenderContext::ShadowVisible));
                    if (shapeGroup.renderContext->GetFlag(nRenderContext::Occluded))
                    {
                        continue;
                    }
                    if (this->obeyLightLinks && !this->IsShapeLitByLight(shapeGroup, lightGroup))
                    {
                        continue;
                    }
                    shapeGroup.sceneNode->RenderShadow(this, shapeGroup.renderContext, shapeGroup.modelTransform);
                    Count(this->numInstances, this->watchNumInstances);
                }
                shadowServer->EndLight();

                // each light's shadows into its own channel of the target
                nShader2* shader = multiLight ? pass.GetShader() : nullptr;
                if (shader)
                {
                    shader->SetVector4(nShaderState::ShadowIndex, lightInfo.shadowLightMask);
                    gfx->SetShader(shader);
                    shader->Begin(true);
                    shader->BeginPass(0);
                    pass.DrawFullScreenQuad();
                    shader->EndPass();
                    shader->End();
                }
            }
            shadowServer->EndScene();
        }
        gfx->EndScene();
    }

    if (multiLight)
    {
        gfx->SetRenderTarget(0, nullptr);
    }
    gfx->PopTransform(nGfxServer2::Projection);
    gfx->ClearHint(nGfxServer2::MvpOnly);
}

// Renders the section named by each camera node, using that camera's own view and projection.
// Cameras whose section is not in the render path are skipped. The whole method does nothing while
// renderCameras is off.
void nSceneServer::RenderCameras()
{
    if (!this->renderCameras)
    {
        return;
    }
    this->profRenderCameras.Start();
    nGfxServer2* gfx = nGfxServer2::Instance();
    for (int i = 0; i < this->cameraArray.Size(); i++)
    {
        Group& group = this->groupArray[this->cameraArray[i]];
        nAbstractCameraNode* camera = CameraNode(group.sceneNode);
        const int sectionIndex = this->renderPath.FindSectionIndex(camera->GetRenderPathSection());
        if (-1 == sectionIndex)
        {
            continue;
        }
        // These are captured before the push, so RenderCamera sees the outer viewer's matrices,
        // not the camera's.
        const matrix44 view = gfx->GetTransform(nGfxServer2::View);
        const matrix44 projection = gfx->GetTransform(nGfxServer2::Projection);
        group.sceneNode->RenderCamera(group.modelTransform, view, projection);
        gfx->PushTransform(nGfxServer2::View, camera->GetViewMatrix());
        gfx->PushTransform(nGfxServer2::Projection, camera->GetProjectionMatrix());
        this->RenderSection(this->renderPath.GetSection(sectionIndex));
        // Popped in the reverse order of the pushes.
        gfx->PopTransform(nGfxServer2::Projection);
        gfx->PopTransform(nGfxServer2::View);
    }
    this->profRenderCameras.Stop();
}
