//------------------------------------------------------------------------------
//  nSceneServer: per-light work between splitting and the render path
//  walk: screen rectangles and clip planes that fence each light's
//  geometry, the light link test, the lights that cast stencil shadows and
//  their channels, and the one reflecting surface of the frame whose camera
//  nodes render before the main view.
//
//  Spot lights are fenced like point lights (a sphere of the light's box),
//  the closest shape the data can give them.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "mathlib/line.h"
#include "mathlib/sphere.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "util/npriorityarray.h"

#include <cfloat>
#include <cmath>

namespace
{
/// distance of a point from a segment
float SegmentDistance(const vector3& start, const vector3& end, const vector3& p)
{
    const line3 line = line3::FromPoints(start, end);
    const float t = line.ClosestParam(p);
    // The clamp keeps the answer on the segment. Past either end, the nearest point is that
    // endpoint.
    if (t < 0.0f)
    {
        return vector3::Distance(p, start);
    }
    if (t > 1.0f)
    {
        return vector3::Distance(p, end);
    }
    return line.Distance(p);
}
}

// Point and spot lights become a sphere at the group's position, with a radius of half the width
// of the local box along x. That sphere's screen rectangle is taken from the current view and
// projection. Directional lights get the whole screen, from 0,0 to 1,1.
void nSceneServer::ComputeLightScissors(LightInfo& lightInfo)
{
    const Group& group = this->groupArray[lightInfo.groupIndex];
    nSceneNode* lightNode = group.sceneNode;
    n_assert(lightNode);
    n_assert(lightNode->IsA(this->lightNodeClass));
    switch (static_cast<nLightNode*>(lightNode)->GetType())
    {
    case nLight::Point:
    case nLight::Spot:
    {
        nGfxServer2* gfx = nGfxServer2::Instance();
        const sphere s(group.modelTransform.Translation(), lightNode->GetLocalBox().Size().x * 0.5f);
        lightInfo.scissorRect = s.ScreenRect(gfx->GetTransform(nGfxServer2::View),
                                             gfx->GetTransform(nGfxServer2::Projection),
                                             gfx->GetCamera().GetNearPlane());
        break;
    }
    case nLight::Directional:
        lightInfo.scissorRect = rectangle(0.0f, 0.0f, 1.0f, 1.0f);
        break;
    default:
        n_fatal_error("nSceneServer::ComputeLightScissors(): unsupported light type!");
    }
}

// With fencing off, numClipPlanes stays at the 0 set by SplitNodes, so ApplyClipPlanes sets none.
void nSceneServer::ComputeLightClipPlanes(LightInfo& lightInfo)
{
    if (!this->clipPlaneFencing)
    {
        return;
    }
    const Group& group = this->groupArray[lightInfo.groupIndex];
    nSceneNode* lightNode = group.sceneNode;
    n_assert(0 != lightNode && lightNode->IsA(this->lightNodeClass));
    lightInfo.numClipPlanes = 0;
    switch (static_cast<nLightNode*>(lightNode)->GetType())
    {
    case nLight::Point:
    case nLight::Spot:
    {
        // the inward faces of the light's box, into clip space: planes go
        // through the transpose of the inverse
        matrix44 m = group.modelTransform * nGfxServer2::Instance()->GetTransform(nGfxServer2::ViewProjection);
        m.Invert();
        m.Transpose();
        const bbox3& box = lightNode->GetLocalBox();
        const vector4 planes[MaxLightClipPlanes] = {
            vector4(-1.0f, 0.0f, 0.0f, box.maxCorner.x), vector4(1.0f, 0.0f, 0.0f, -box.minCorner.x),
            vector4(0.0f, -1.0f, 0.0f, box.maxCorner.y), vector4(0.0f, 1.0f, 0.0f, -box.minCorner.y),
            vector4(0.0f, 0.0f, -1.0f, box.maxCorner.z), vector4(0.0f, 0.0f, 1.0f, -box.minCorner.z),
        };
        for (int i = 0; i < MaxLightClipPlanes; i++)
        {
            lightInfo.clipPlanes[lightInfo.numClipPlanes++] = m.TransformVector4(planes[i]);
        }
        break;
    }
    // Directional lights have no box to fence and get zero planes.
    case nLight::Directional:
        break;
    default:
        n_fatal_error("nSceneServer::ComputeLightClipPlanes(): unsupported light type!");
    }
}

// The planes are copied into the member array because the graphics server takes an nArray. A count
// of 0 clears any planes set before.
void nSceneServer::ApplyClipPlanes(const LightInfo& lightInfo)
{
    this->clipPlaneScratch.Clear();
    for (int i = 0; i < lightInfo.numClipPlanes; i++)
    {
        this->clipPlaneScratch.Append(lightInfo.clipPlanes[i]);
    }
    nGfxServer2::Instance()->SetClipPlanes(this->clipPlaneScratch);
}

// Linear search of the shape context's links for the light's context. A context with no links is
// lit by nothing.
bool nSceneServer::IsShapeLitByLight(const Group& shapeGroup, const Group& lightGroup) const
{
    n_assert(shapeGroup.renderContext);
    n_assert(lightGroup.renderContext);
    const nRenderContext* shapeContext = shapeGroup.renderContext;
    for (int i = 0; i < shapeContext->GetNumLinks(); i++)
    {
        if (shapeContext->GetLinkAt(i) == lightGroup.renderContext)
        {
            return true;
        }
    }
    return false;
}

// Only undoes what fencing set: a full-screen scissor and an empty plane list.
void nSceneServer::ResetLightScissorsAndClipPlanes()
{
    if (this->clipPlaneFencing)
    {
        nGfxServer2* gfx = nGfxServer2::Instance();
        gfx->SetScissorRect(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        this->clipPlaneScratch.Clear();
        gfx->SetClipPlanes(this->clipPlaneScratch);
    }
}

void nSceneServer::ComputeShadowLights()
{
    // every shadow pass of the frame chooses the same lights again instead
    // of adding them twice
    this->shadowLightArray.Clear();
    for (int i = 0; i < this->lightArray.Size(); i++)
    {
        this->lightArray[i].shadowLightMask = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // The eye position is the translation of the inverse view, the same position SortNodes uses.
    const vector3 eye = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView).Translation();
    nPriorityArray<int, MaxShadowLights> chosen;
    for (int i = 0; i < this->lightArray.Size(); i++)
    {
        const Group& group = this->groupArray[this->lightArray[i].groupIndex];
        const nRenderContext* renderContext = group.renderContext;
        nLightNode* lightNode = static_cast<nLightNode*>(group.sceneNode);
        if (!renderContext->GetFlag(nRenderContext::CastShadows) ||
            renderContext->GetFlag(nRenderContext::Occluded) || !lightNode->GetCastShadows())
        {
            continue;
        }
        float priority = 0.0f;
        switch (lightNode->GetType())
        {
        case nLight::Point:
        {
            // Point lights score minus their distance divided by their range. For example, 10
            // units away with range 20 gives -0.5, and 30 away gives -1.5, so nearer and
            // wider-reaching lights score closer to zero.
            const float distSquared = n_max(0.0f, (group.modelTransform.Translation() - eye).LenSquared());
            const float range = lightNode->HasParam(nShaderState::LightRange)
                                    ? lightNode->GetShaderArg(nShaderState::LightRange).GetFloat()
                                    : lightNode->GetLight().GetRange();
            // a light without range reaches nothing
            priority = (range > 0.0f) ? -std::sqrt(distSquared) / range : -FLT_MAX;
            break;
        }
        case nLight::Directional:
            // Directional lights score 100000, above any point light, whose score is at most 0.
            // Other light types score 0.
            priority = 100000.0f;
            break;
        default:
            priority = 0.0f;
            break;
        }
        chosen.Add(i, priority);
    }

    for (int s = 0; s < chosen.Size(); s++)
    {
        LightInfo& lightInfo = this->lightArray[chosen.GetElement(s)];
        const float intensity = this->groupArray[lightInfo.groupIndex].renderContext->GetShadowIntensity();
        vector4 mask(0.0f, 0.0f, 0.0f, 0.0f);
        // The light's slot picks the channel that holds its shadow intensity: slot 0 is x, 1 is y,
        // 2 is z, and any later slot is w.
        switch (s)
        {
        case 0:
            mask.x = intensity;
            break;
        case 1:
            mask.y = intensity;
            break;
        case 2:
            mask.z = intensity;
            break;
        default:
            mask.w = intensity;
            break;
        }
        lightInfo.shadowLightMask = mask;
        this->shadowLightArray.Append(lightInfo);
    }
}

// True only when the children include both a reflection camera and a clipping camera and no other
// child comes first. The search stops as soon as both have been seen. A node with no children
// gives false.
bool nSceneServer::HasReflectionCameras(nSceneNode* sceneNode) const
{
    bool reflection = false;
    bool refraction = false;
    for (nRoot* child = sceneNode->GetHead(); child; child = child->GetSucc())
    {
        if (child->IsA(this->reqReflectClass))
        {
            reflection = true;
        }
        else if (child->IsA(this->reqRefractClass))
        {
            refraction = true;
        }
        else
        {
            return false;
        }
        if (reflection && refraction)
        {
            break;
        }
    }
    return reflection && refraction;
}

// The group's box is moved to world space, and the distance is measured from the viewer position
// to the nearest of the four edges of its lowest face.
float nSceneServer::ComputeReflectionDistance(const Group& group) const
{
    bbox3 box = group.sceneNode->GetLocalBox();
    box.Transform(group.modelTransform);
    const vector3& lo = box.minCorner;
    const vector3& hi = box.maxCorner;
    // the four edges of the bottom face
    const vector3 corners[4] = {
        vector3(lo.x, lo.y, lo.z),
        vector3(hi.x, lo.y, lo.z),
        vector3(hi.x, lo.y, hi.z),
        vector3(lo.x, lo.y, hi.z),
    };
    float distance = FLT_MAX;
    for (int i = 0; i < 4; i++)
    {
        distance = n_min(distance, SegmentDistance(corners[i], corners[(i + 1) % 4], this->sortViewerPos));
    }
    return distance;
}

// The first candidate of the frame always wins, and so does the current winner's own context,
// which updates its distance. Any other context wins only when strictly closer: 3 beats 5, but a
// tie keeps the earlier choice.
bool nSceneServer::ChooseCameraRenderContext(const Group& group)
{
    const float distance = this->ComputeReflectionDistance(group);
    if ((nullptr == this->cameraRenderContext) || (group.renderContext == this->cameraRenderContext))
    {
        this->cameraRenderContext = group.renderContext;
        this->cameraDistance = distance;
        return true;
    }
    if (distance < this->cameraDistance)
    {
        this->cameraRenderContext = group.renderContext;
        this->cameraDistance = distance;
        return true;
    }
    return false;
}
