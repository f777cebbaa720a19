//------------------------------------------------------------------------------
//  graphics/server.cc
//------------------------------------------------------------------------------
#include "graphics/server.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "gfx2/ngfxserver2.h"
#include "misc/ncaptureserver.h"
#include "scene/nsceneserver.h"
#include "script/nscriptserver.h"
#include "video/nvideoserver.h"

// Open runs the startup script, applies the render path, feature set and display mode, opens the
// scene and video servers, reads the animation table and presents one black frame. Close runs the
// shutdown script, closes the table and both servers and drops the level. A frame goes Trigger,
// BeginRender, Render, RenderDebug, EndRender, each handing on to the current level, while cells
// add to the watched counters that BeginRender zeroes. Visibility tables map a class's Rtti to a
// value with per-query defaults, and picking links shapes to a temporary camera through the
// level's root cell.
VL_IMPLEMENT_FACTORY(Graphics::Server, Foundation::RefCounted)

namespace
{
// Open reads this table only when the file exists; otherwise it logs a warning and goes on.
const char* const AnimTableFile = "data:tables/anims.xml";

/// the counters' names, in the order of Server::Counter
const char* const CounterNames[] = {
    "veldoShapesVisible",      "veldoLightVisible",       "veldoShapesLit",
    "veldoCellsVisitedCamera", "veldoCellsVisitedLight",  "veldoCellsOutsideCamera",
    "veldoCellsOutsideLight",  "veldoCellsVisibleCamera", "veldoCellsVisibleLight",
};
}

namespace Graphics
{
VL_IMPLEMENT_SINGLETON(Graphics::Server)

Server::Server() :
    isOpen(false),
    frameCount(0),
    time(0.0),
    frameTime(0.0)
{
    N_SINGLETON_CONSTRUCT(Graphics::Server);
}

Server::~Server()
{
    // Close must have run: it clears isOpen and, through SetLevel(0), the level, which the two
    // asserts check.
    n_assert(!this->isOpen);
    n_assert(this->curLevel == 0);
    // The animation table lives across Close and Open, so it is released only here.
    this->animTable = 0;
    N_SINGLETON_DESTRUCT(Graphics::Server);
}

//------------------------------------------------------------------------------
//  Open and close
//------------------------------------------------------------------------------

bool Server::Open()
{
    n_assert(!this->isOpen);
    nFileServer2* fileServer = nFileServer2::Instance();
    n_assert(fileServer);
    Foundation::Server* foundation = Foundation::Server::Instance();
    n_assert(foundation);
    // Marked open before the startup script and the servers are set up.
    this->isOpen = true;
    // the application may make the server before the kernel exists
    static_assert(sizeof(CounterNames) / sizeof(CounterNames[0]) == NumCounters, "one name per counter");
    // Each watched variable gets its name in CounterNames order and the int type, which Add relies
    // on when it reads with GetI.
    for (int i = 0; i < NumCounters; i++)
    {
        this->counters[i].Initialize(CounterNames[i], nArg::Int);
    }

    nString result;
    // The script runs before the render path, feature set and display mode below are handed to the
    // engine.
    foundation->GetScriptServer()->Run("OnGraphicsStartup", result);

    nSceneServer* sceneServer = nSceneServer::Instance();
    nGfxServer2* gfx = nGfxServer2::Instance();
    // An empty render path or feature set leaves the engine's own choice.
    if (this->renderPath.IsValid())
    {
        sceneServer->SetRenderPathFilename(this->renderPath);
    }
    if (this->featureSet.IsValid())
    {
        gfx->SetFeatureSetOverride(nGfxServer2::StringToFeatureSet(this->featureSet.Get()));
    }
    gfx->SetDisplayMode(this->displayMode);
    // the entities fill the render contexts' light links
    sceneServer->SetObeyLightLinks(true);
    // Open never returns false: a scene server that fails to open ends in n_fatal_error.
    if (!sceneServer->Open())
    {
        n_fatal_error("Graphics::Server::Startup: Failed to open nSceneServer!");
    }
    nVideoServer::Instance()->Open();

    if (fileServer->FileExists(AnimTableFile))
    {
        // the table outlives Close and is the one instance: a reopened
        // server reads it again
        if (!this->animTable.isvalid())
        {
            this->animTable = AnimTable::Create();
        }
        this->animTable->SetFileName(AnimTableFile);
        this->animTable->Open();
    }
    else
    {
        n_log_print("Graphics::Server::Open(): Warning, data:tables/anims.xml doesn't exist!\n");
    }
    // The window shows a cleared frame before the first level frame is rendered.
    ShowEmptyFrame();
    return true;
}

void Server::ShowEmptyFrame()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    // Each end call runs only when its begin call succeeded, and a scene is presented only when it
    // began.
    if (gfx->BeginFrame())
    {
        if (gfx->BeginScene())
        {
            // All buffers are cleared to opaque black, depth 1 and stencil 0.
            gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
            gfx->EndScene();
            gfx->PresentScene();
        }
        gfx->EndFrame();
    }
}

void Server::Close()
{
    n_assert(this->isOpen);
    nString result;
    // The shutdown script runs while the scene and video servers are still open.
    Foundation::Server::Instance()->GetScriptServer()->Run("OnGraphicsShutdown", result);
    // The table may never have been created or opened when its file was missing.
    if (this->animTable.isvalid() && this->animTable->IsOpen())
    {
        this->animTable->Close();
    }
    nVideoServer::Instance()->Close();
    nSceneServer::Instance()->Close();
    // SetLevel asserts an open server, so the level is dropped before isOpen is cleared.
    this->SetLevel(0);
    this->isOpen = false;
}

void Server::SetLevel(Level* level)
{
    n_assert(this->isOpen);
    this->curLevel = level;
}

CameraEntity* Server::GetCamera() const
{
    return this->curLevel.isvalid() ? this->curLevel->GetCamera() : 0;
}

//------------------------------------------------------------------------------
//  The frame
//------------------------------------------------------------------------------

bool Server::Trigger()
{
    return nGfxServer2::Instance()->Trigger();
}

bool Server::BeginRender()
{
    n_assert(this->isOpen);
    // Only BeginRender checks for a level; Render, RenderDebug and EndRender use it unchecked.
    n_assert(this->curLevel != 0);
    // In dialog-box mode the frame is skipped before the counters are zeroed and the frame count
    // is raised.
    if (nGfxServer2::Instance()->InDialogBoxMode())
    {
        return false;
    }
    // Zeroing here makes each counter the total of one rendered frame.
    for (int i = 0; i < NumCounters; i++)
    {
        this->counters[i] = 0;
    }
    this->frameCount++;
    // A level that cannot begin still gets its EndRender, and the caller sees false.
    if (!this->curLevel->BeginRender())
    {
        this->curLevel->EndRender();
        return false;
    }
    return true;
}

void Server::Render()
{
    this->curLevel->Render();
}

void Server::RenderDebug()
{
    this->curLevel->RenderDebug();
}

void Server::EndRender()
{
    this->curLevel->EndRender();
    // The frame is captured before it is presented.
    nCaptureServer::Instance()->Trigger();
    nSceneServer::Instance()->PresentScene();
}

//------------------------------------------------------------------------------
//  Visibility tables and counters
//------------------------------------------------------------------------------

float Server::Lookup(const nArray<ClassValue>& table, const Foundation::Rtti* rtti, float defaultValue)
{
    // Linear search; the first entry for a class wins, so a later duplicate is never returned.
    for (int i = 0; i < table.Size(); i++)
    {
        if (table[i].rtti == rtti)
        {
            return table[i].value;
        }
    }
    return defaultValue;
}

float Server::GetMaxVisibleDistance(const Foundation::Rtti* rtti) const
{
    return Lookup(this->maxVisibleDistances, rtti, 10000.0f);
}

float Server::GetMinVisibleSize(const Foundation::Rtti* rtti) const
{
    return Lookup(this->minVisibleSizes, rtti, 0.0f);
}

void Server::Add(Counter counter, int n)
{
    nWatched& watched = this->counters[counter];
    // The watched variable is read as an int and set to the sum; for example 3 plus 2 leaves 5.
    watched = watched.GetI() + n;
}

void Server::AddNumVisibleEntities(int entityType, int linkType, int n)
{
    // Lights count as visible whatever the link; shapes count as lit through a light link and as
    // visible through any other link.
    if (Entity::Light == entityType)
    {
        this->Add(LightVisible, n);
    }
    else
    {
        this->Add((Entity::LightLink == linkType) ? ShapesLit : ShapesVisible, n);
    }
}

void Server::AddNumCellsVisited(int linkType, int n)
{
    // A light link counts for the light, any other link type for the camera.
    this->Add((Entity::LightLink == linkType) ? CellsVisitedLight : CellsVisitedCamera, n);
}

void Server::AddNumCellsOutside(int linkType, int n)
{
    this->Add((Entity::LightLink == linkType) ? CellsOutsideLight : CellsOutsideCamera, n);
}

void Server::AddNumCellsVisible(int linkType, int n)
{
    this->Add((Entity::LightLink == linkType) ? CellsVisibleLight : CellsVisibleCamera, n);
}

//------------------------------------------------------------------------------
//  Picking
//------------------------------------------------------------------------------

void Server::GetEntitiesInFrustum(const vector3& lookAt, float fovDegrees, float aspect,
                                  nArray<Ptr<Entity>>& entities)
{
    // Without a level the caller's array is left as it was.
    if (!this->curLevel.isvalid())
    {
        return;
    }
    CameraEntity* camera = this->curLevel->GetCamera();
    n_assert(camera);
    matrix44 transform = camera->GetTransform();
    // Keeps the camera's position and turns it towards lookAt with the world y axis as up.
    transform.LookAt(lookAt, vector3(0.0f, 1.0f, 0.0f));
    nCamera2 projection = camera->GetCamera();
    // Degrees to radians: 0.0055555557 is about 1/180, so 60 degrees gives about 1.047.
    projection.SetAngleOfView(fovDegrees * 3.1415927f * 0.0055555557f);
    projection.SetAspectRatio(aspect);

    // A camera of its own, so the level camera's links and projection stay as they are.
    Ptr<CameraEntity> pickCamera = CameraEntity::Create();
    pickCamera->SetTransform(transform);
    pickCamera->SetCamera(projection);

    Cell* rootCell = this->curLevel->GetRootCell();
    // Earlier pick links are cleared first, so only this frustum's shapes are linked.
    rootCell->ClearLinks(Entity::PickLink);
    rootCell->UpdateLinks(pickCamera, Entity::Shape, Entity::PickLink);
    // The shapes are appended; entries already in the array remain.
    for (int i = 0; i < pickCamera->GetNumLinks(Entity::PickLink); i++)
    {
        entities.Append(pickCamera->GetLinkAt(Entity::PickLink, i));
    }
}
}
