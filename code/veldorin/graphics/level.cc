//------------------------------------------------------------------------------
//  graphics/level.cc
//------------------------------------------------------------------------------
#include "graphics/level.h"
#include "gfx2/ngfxserver2.h"
#include "graphics/server.h"
#include "scene/nsceneserver.h"

VL_IMPLEMENT_FACTORY(Graphics::Level, Foundation::RefCounted)

namespace Graphics
{
Level::Level()
{
    // The default camera is made here so that SetRootCell can attach it as soon as a root cell
    // exists.
    this->defaultCamera = CameraEntity::Create();
    this->profFindVisibleLights.Initialize("profVeldoGfxFindVisibleLights");
    this->profFindLitObjects.Initialize("profVeldoGfxFindLitObjects");
    this->profFindVisibleObjects.Initialize("profVeldoGfxFindVisibleObjects");
    this->profCameraRenderBefore.Initialize("profVeldoGfxCameraRenderBefore");
    this->profCameraRender.Initialize("profVeldoGfxCameraRender");
    this->profClearLinks.Initialize("profVeldoGfxClearLinks");
}

Level::~Level()
{
    // Detaching the root first deactivates the current camera and tells the old tree it has left
    // the level, before the camera pointers are dropped.
    this->SetRootCell(0);
    this->curCamera = 0;
    this->defaultCamera = 0;
}

// Setting a root always resets the camera to the default one, even if another camera was set
// before.
void Level::SetRootCell(Cell* cell)
{
    if (this->rootCell.isvalid())
    {
        // The camera is removed while the old root is still set, because SetCamera takes it out of
        // its cell in the old tree.
        this->SetCamera(0);
        this->rootCell->OnRemoveFromLevel();
    }
    this->rootCell = cell;
    if (cell)
    {
        // The tree must know its level before SetCamera runs, because AttachEntity asserts on
        // rootCell.
        cell->OnAttachToLevel(this);
        this->SetCamera(this->defaultCamera);
    }
}

// The old camera leaves its cell and is deactivated before the new one is activated and inserted
// into the tree.
void Level::SetCamera(CameraEntity* camera)
{
    if (this->curCamera.isvalid())
    {
        Cell* cell = this->curCamera->GetCell();
        if (cell)
        {
            cell->RemoveEntity(this->curCamera);
        }
        this->curCamera->OnDeactivate();
        this->curCamera = 0;
    }
    this->curCamera = camera;
    if (camera)
    {
        this->AttachEntity(camera);
    }
}

void Level::AttachEntity(Entity* entity)
{
    n_assert(this->rootCell != 0);
    const Server* server = Server::Instance();
    // The distance and size limits are looked up per entity class and set before activation, so
    // they are in place before the root cell places and links the entity.
    entity->SetMaxVisibleDistance(server->GetMaxVisibleDistance(entity->GetRtti()));
    entity->SetMinVisibleSize(server->GetMinVisibleSize(entity->GetRtti()));
    entity->OnActivate();
    this->rootCell->InsertEntity(entity);
}

void Level::RemoveEntity(Entity* entity)
{
    // the cell's pool may hold the last reference
    Ptr<Entity> keep(entity);
    Cell* cell = entity->GetCell();
    if (cell)
    {
        cell->RemoveEntity(entity);
    }
    entity->OnDeactivate();
}

bool Level::BeginRender()
{
    n_assert(this->rootCell != 0);
    n_assert(this->curCamera != 0);
    CameraEntity* camera = this->curCamera;

    this->profClearLinks.Start();
    // Clearing last frame's camera and light links first means every link found below belongs to
    // this frame.
    this->rootCell->ClearLinks(Entity::CameraLink);
    this->rootCell->ClearLinks(Entity::LightLink);
    this->profClearLinks.Stop();

    nCamera2& projection = camera->GetCamera();
    // The projection is brought up to date before the camera is used to find what it sees.
    if (projection.IsProjDirty())
    {
        projection.UpdateProjection();
    }

    this->profFindVisibleLights.Start();
    this->rootCell->UpdateLinks(camera, Entity::Light, Entity::CameraLink);
    this->profFindVisibleLights.Stop();

    this->profFindLitObjects.Start();
    // At this point the camera's links hold only lights, because shapes are linked afterwards.
    // With two visible lights, shapes are linked to each light in two passes.
    for (int i = 0; i < camera->GetNumLinks(Entity::CameraLink); i++)
    {
        Entity* lightEntity = camera->GetLinkAt(Entity::CameraLink, i);
        n_assert(lightEntity->GetType() == Entity::Light);
        this->rootCell->UpdateLinks(lightEntity, Entity::Shape, Entity::LightLink);
    }
    this->profFindLitObjects.Stop();

    this->profFindVisibleObjects.Start();
    // Shapes are linked to the camera last, so their render boxes already include the shadows of
    // the lights linked above.
    this->rootCell->UpdateLinks(camera, Entity::Shape, Entity::CameraLink);
    this->profFindVisibleObjects.Stop();

    // Returns the scene server's answer; false means no frame is drawn.
    return nSceneServer::Instance()->BeginScene(camera->GetTransform());
}

void Level::Render()
{
    CameraEntity* camera = this->curCamera;
    this->profCameraRenderBefore.Start();
    // OnRenderBefore runs before Render makes the linked entities attach their render contexts;
    // EndScene then closes the scene before RenderScene draws it.
    camera->OnRenderBefore();
    this->profCameraRenderBefore.Stop();
    this->profCameraRender.Start();
    camera->Render();
    this->profCameraRender.Stop();
    nSceneServer* sceneServer = nSceneServer::Instance();
    sceneServer->EndScene();
    sceneServer->RenderScene();
}

void Level::RenderDebug()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->BeginShapes();
    // The cells draw their debug shapes between BeginShapes and EndShapes.
    this->rootCell->RenderDebug();
    gfx->EndShapes();
}

// Nothing needs doing here: the links stay until the next BeginRender clears them.
void Level::EndRender()
{
}
}
