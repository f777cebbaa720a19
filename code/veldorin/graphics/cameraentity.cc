//------------------------------------------------------------------------------
//  graphics/cameraentity.cc
//------------------------------------------------------------------------------
#include "graphics/cameraentity.h"
#include "gfx2/ngfxserver2.h"

// Implements the camera entity. Setting the transform or the camera only marks the view and
// view-projection dirty, and GetView or GetViewProjection rebuild both on their next use. The
// view-projection feeds GetBoxClipStatus, which the cells call to link entities. At render time
// the camera installs itself on the gfx server and then walks its camera links.
VL_IMPLEMENT_FACTORY(Graphics::CameraEntity, Graphics::Entity)

namespace
{
// Maps the box library's result onto the entity's; any status other than inside or outside counts
// as clipped.
Graphics::Entity::ClipStatus FromBoxStatus(enum bbox3::ClipStatus status)
{
    switch (status)
    {
    case bbox3::Inside:
        return Graphics::Entity::Inside;
    case bbox3::Outside:
        return Graphics::Entity::Outside;
    default:
        return Graphics::Entity::Clipped;
    }
}
}

namespace Graphics
{
CameraEntity::CameraEntity() :
    // a camera nobody moved still sees through its projection
    viewProjDirty(true)
{
}

CameraEntity::~CameraEntity()
{
}

Entity::Type CameraEntity::GetType() const
{
    return Camera;
}

void CameraEntity::OnActivate()
{
    Entity::OnActivate();
    // The box is the view volume, and the global box is marked stale so it follows.
    this->localBox = this->camera.GetViewVolume();
    this->globalBoxDirty = true;
}

void CameraEntity::SetCamera(const nCamera2& c)
{
    this->viewProjDirty = true;
    this->camera = c;
    this->localBox = this->camera.GetViewVolume();
    this->globalBoxDirty = true;
    this->UpdateCell();
}

void CameraEntity::SetTransform(const matrix44& m)
{
    this->viewProjDirty = true;
    Entity::SetTransform(m);
}

void CameraEntity::UpdateViewProjection()
{
    // Called only while dirty; both getters check first, so the inversion runs once per change
    // however often they are asked.
    n_assert(this->viewProjDirty);
    // a singular transform keeps its copy as the view
    this->view = this->transform;
    this->view.InvertAffine();
    this->viewProjDirty = false;
    // The view is applied before the projection.
    this->viewProjection = this->view * this->camera.GetProjection();
}

const matrix44& CameraEntity::GetView()
{
    if (this->viewProjDirty)
    {
        this->UpdateViewProjection();
    }
    return this->view;
}

const matrix44& CameraEntity::GetViewProjection()
{
    if (this->viewProjDirty)
    {
        this->UpdateViewProjection();
    }
    return this->viewProjection;
}

Entity::ClipStatus CameraEntity::GetBoxClipStatus(const bbox3& box)
{
    return FromBoxStatus(box.ClipStatus(this->GetViewProjection()));
}

Entity::ClipStatus CameraEntity::GetViewFrustumClipStatus(const matrix44& transform, nCamera2& otherCamera)
{
    const nCamera2::ClipStatus status = otherCamera.GetClipStatus(transform, this->GetViewProjection());
    switch (status)
    {
    case nCamera2::Inside:
        return Inside;
    case nCamera2::Outside:
        return Outside;
    default:
        return Clipped;
    }
}

Entity* CameraEntity::LinkedEntity(int index) const
{
    Entity* link = this->linkArray[CameraLink][index];
    // A camera is never linked to itself, and an empty slot in its link list trips this assert.
    n_assert(link && (link != this));
    return link;
}

void CameraEntity::OnRenderBefore()
{
    // Installed before any linked entity's OnRenderBefore, so they all see this camera's settings.
    nGfxServer2::Instance()->SetCamera(this->camera);
    for (int i = 0; i < this->linkArray[CameraLink].Size(); i++)
    {
        this->LinkedEntity(i)->OnRenderBefore();
    }
}

void CameraEntity::OnRenderAfter()
{
    for (int i = 0; i < this->linkArray[CameraLink].Size(); i++)
    {
        this->LinkedEntity(i)->OnRenderAfter();
    }
}

void CameraEntity::Render()
{
    for (int i = 0; i < this->linkArray[CameraLink].Size(); i++)
    {
        Entity* link = this->linkArray[CameraLink][i];
        // Linking skips hidden entities, so each link is expected to be visible still; hiding one
        // between linking and rendering trips this assert.
        n_assert(link && (link != this) && (link->GetVisible()));
        link->Render();
    }
}
}
