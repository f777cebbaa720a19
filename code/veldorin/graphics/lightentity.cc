//------------------------------------------------------------------------------
//  graphics/lightentity.cc
//------------------------------------------------------------------------------
#include "graphics/lightentity.h"
#include "foundation/server.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "mathlib/sphere.h"
#include "scene/nlightnode.h"

VL_IMPLEMENT_FACTORY(Graphics::LightEntity, Graphics::Entity)

namespace Graphics
{
// The counter rises on every activation and is never reset, so each node path is used only once
// per run.
int LightEntity::lightCounter = 0;

LightEntity::LightEntity()
{
}

// A base destructor would call only the base OnDeactivate, so an active light must deactivate here
// for its node to be released.
LightEntity::~LightEntity()
{
    // the base destructor would not reach this class's deactivation
    if (this->active)
    {
        this->OnDeactivate();
    }
}

Entity::Type LightEntity::GetType() const
{
    return Light;
}

void LightEntity::OnActivate()
{
    n_assert(!this->active);
    n_assert(!this->resource.IsLoaded());
    n_assert(!this->refLightNode.isvalid());

    // The first activation builds "lights/light0" and moves the counter to 1.
    nString path("lights/light");
    path.AppendInt(lightCounter++);
    nKernelServer* ks = nKernelServer::Instance();
    // New() creates the node relative to the current directory, so the graphics resource root is
    // pushed around the call.
    ks->PushCwd(Foundation::Server::Instance()->GetGfxResourceRoot());
    this->refLightNode = static_cast<nLightNode*>(ks->New("nlightnode", path.Get()));
    ks->PopCwd();

    // The resource is still unloaded here, so UpdateLightNode only sets up the node and leaves the
    // box and cell alone.
    this->UpdateLightNode();
    // The CastShadows flag on the render context mirrors the light description.
    if (this->light.GetCastShadows())
    {
        this->renderContext.SetFlag(nRenderContext::CastShadows);
    }
    else
    {
        this->renderContext.ClearFlag(nRenderContext::CastShadows);
    }
    // the resource finds the node just made and shares it
    this->resource.SetName(path);
    Entity::OnActivate();
}

void LightEntity::OnDeactivate()
{
    n_assert(this->refLightNode.isvalid());
    // The base unloads the resource while the node is still valid; only then is the node reference
    // dropped and released.
    Entity::OnDeactivate();
    nLightNode* node = this->refLightNode.get();
    this->refLightNode.invalidate();
    node->Release();
}

// Needs a valid node, so the light must be active. A point light with range 5 gets a local box
// sized by 5 on each axis and a LightRange of 5; a directional light uses 100000.
void LightEntity::UpdateLightNode()
{
    nLightNode* node = this->refLightNode.get();
    node->SetType(this->light.GetType());
    node->SetCastShadows(this->light.GetCastShadows());
    node->SetVector(nShaderState::LightDiffuse, this->light.GetDiffuse());
    node->SetVector(nShaderState::LightSpecular, this->light.GetSpecular());
    node->SetVector(nShaderState::LightAmbient, this->light.GetAmbient());
    const float range = (nLight::Directional == this->light.GetType()) ? 100000.0f : this->light.GetRange();
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(range, range, range)));
    node->SetFloat(nShaderState::LightRange, range);
    if (this->resource.IsLoaded())
    {
        // a new range moves the entity's box (and maybe its cell) as well
        this->localBox = node->GetLocalBox();
        this->globalBoxDirty = true;
        this->UpdateCell();
    }
}

void LightEntity::SetTransform(const matrix44& m)
{
    // The light description is updated first, so it already holds the new transform when the base
    // class moves the entity and lets it change cells.
    this->light.SetTransform(m);
    Entity::SetTransform(m);
}

// The test uses the light's own range. For a light at the origin with range 10, a box from (1,1,1)
// to (2,2,2) is Inside, and a box crossing the sphere's surface is Clipped.
Entity::ClipStatus LightEntity::GetBoxClipStatus(const bbox3& box)
{
    switch (this->light.GetType())
    {
    case nLight::Directional:
        return Inside;
    case nLight::Point:
    case nLight::Spot:
    {
        // a spot light reaches no further than a point light of its range
        const sphere reach(this->transform.Translation(), this->light.GetRange());
        if (reach.BoundsContainBox(box))
        {
            return Inside;
        }
        return reach.IntersectsBox(box) ? Clipped : Outside;
    }
    default:
        // Any light type other than directional, point or spot is a fatal error.
        n_fatal_error("LightEntity::GetBoxClipStatus() Invalid light type!");
    }
}

void LightEntity::RenderDebug()
{
    // A directional light draws nothing, because it reaches every box.
    if (nLight::Directional == this->light.GetType())
    {
        return;
    }
    // the engine's sphere shape has radius 1: scaled by the range it shows
    // the reach GetBoxClipStatus() tests against
    const float range = this->light.GetRange();
    matrix44 m;
    m.Scale(vector3(range, range, range));
    m.SetTranslation(this->transform.Translation());
    nGfxServer2::Instance()->DrawShape(nGfxServer2::Sphere, m, this->light.GetDiffuse());
}
}
