//------------------------------------------------------------------------------
//  loader/server.cc
//------------------------------------------------------------------------------
#include "loader/server.h"

#include "gfx2/ngfxserver2.h"
#include "renderpath/nrenderpath2.h"
#include "graphics/cameraentity.h"
#include "graphics/entity.h"
#include "graphics/server.h"
#include "loader/levelloader.h"
#include "mathlib/rectangle.h"
#include "scene/nsceneserver.h"
#include "ui/canvas.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"

VL_IMPLEMENT_FACTORY(Loader::Server, Foundation::RefCounted)

namespace
{
/// The loading screen's frame is the window alone: drawn through the render
/// path's section of that name when there is one (the game's has no post
/// effects there), and shown without waiting for the display's refresh, as
/// a load draws one frame per step. Both return to what they were after it.
class LoadingFrame
{
public:
    // The current render section and present mode are saved before they are changed. The
    // destructor puts back exactly these values, so either return in UpdateProgressIndicator
    // leaves the scene server and graphics server as they were.
    explicit LoadingFrame(nSceneServer* sceneServer) :
        sceneServer(sceneServer),
        section(sceneServer->GetRenderSection()),
        immediate(nGfxServer2::Instance()->GetPresentImmediate())
    {
        // FindSectionIndex gives -1 when the render path has no "loading" section, and the current
        // section is then kept.
        if (-1 != sceneServer->GetRenderPath()->FindSectionIndex(Loader::Server::LoadingSection))
        {
            sceneServer->SetRenderSection(Loader::Server::LoadingSection);
        }
        nGfxServer2::Instance()->SetPresentImmediate(true);
    }
    ~LoadingFrame()
    {
        this->sceneServer->SetRenderSection(this->section);
        nGfxServer2::Instance()->SetPresentImmediate(this->immediate);
    }
    // Copying is deleted because a copy would restore the saved state a second time when it is
    // destroyed.
    LoadingFrame(const LoadingFrame&) = delete;
    LoadingFrame& operator=(const LoadingFrame&) = delete;

private:
    nSceneServer* sceneServer;
    nString section;
    bool immediate;
};
}

namespace Loader
{
VL_IMPLEMENT_SINGLETON(Loader::Server)

Server::Server() :
    isOpen(false),
    showMessageOfTheDay(true)
{
    // After this, Server::Instance() returns this object, and every progress call in the loaders
    // relies on that.
    N_SINGLETON_CONSTRUCT(Loader::Server);
}

Server::~Server()
{
    N_SINGLETON_DESTRUCT(Loader::Server);
}


bool Server::Open()
{
    // Open must not be called again unless Close has run first.
    n_assert(!this->isOpen);
    // CreateUserProfile is virtual, so a derived server can supply its own profile class here.
    this->userProfile = this->CreateUserProfile();
    this->userProfile->SetName("default");
    // without its file the game still runs; the profile has said why
    this->userProfile->Open();

    // The window is only created here. OpenProgressIndicator opens it later, and until then
    // UpdateProgressIndicator draws nothing.
    this->progressWindow = UI::ProgressBarWindow::Create();
    this->progressWindow->SetResourceName("gui/progressbar");
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    // The window is closed only if it is still open, since CloseProgressIndicator may already have
    // closed it.
    if (this->progressWindow->IsOpen())
    {
        this->progressWindow->Close();
    }
    this->progressWindow = 0;
    // The attached loaders are dropped, so a server that is opened again starts with no loaders
    // attached.
    this->entityLoaders.Clear();
    this->isOpen = false;
}

Ptr<UserProfile> Server::CreateUserProfile()
{
    return UserProfile::Create();
}

Ptr<CharacterProfile> Server::CreateCharacterProfile()
{
    return CharacterProfile::Create();
}

bool Server::LoadLevel(const nString& levelName)
{
    n_assert(levelName.IsValid());
    // An invalid name trips the assert before the database is queried.
    return LevelLoader::Load(levelName);
}

//------------------------------------------------------------------------------
//  Entity loaders
//------------------------------------------------------------------------------
void Server::AttachLoader(EntityLoaderBase* loader)
{
    n_assert(0 != loader);
    // Append keeps the order of attachment. The same loader attached twice runs twice for every
    // level.
    this->entityLoaders.Append(loader);
}

void Server::LoadEntities(Db::Reader* dbReader)
{
    n_assert(0 != dbReader);
    for (int i = 0; i < this->entityLoaders.Size(); i++)
    {
        // The result of each Load is ignored, so one loader that fails does not stop the loaders
        // after it.
        this->entityLoaders[i]->Load(dbReader);
    }
}

//------------------------------------------------------------------------------
//  Loading screen
//------------------------------------------------------------------------------
void Server::OpenProgressIndicator()
{
    n_assert(this->IsOpen());
    this->progressWindow->Open();
    this->progressWindow->SetShowMessageOfTheDay(this->showMessageOfTheDay);
    // The placeholder replaces any text left from an earlier load before the first frame is drawn.
    this->progressWindow->SetText("No Progress Indicator Text Set!");
    this->UpdateProgressIndicator();
}

void Server::CloseProgressIndicator()
{
    n_assert(this->IsOpen());
    this->progressWindow->Close();
}

void Server::SetMaxProgressValue(int v)
{
    n_assert(this->IsOpen());
    this->progressWindow->SetMaxProgressValue(v);
}

void Server::AdvanceProgress(int amount)
{
    n_assert(this->IsOpen());
    this->progressWindow->AdvanceProgress(amount);
}

void Server::SetProgressText(const nString& text)
{
    n_assert(this->IsOpen());
    this->progressWindow->SetText(text);
    // Every progress text also goes to the log, including the ones set while the window is closed.
    n_log_print("%s\n", text.Get());
}

void Server::UpdateProgressIndicator()
{
    n_assert(this->IsOpen());
    UI::ProgressBarWindow* window = this->progressWindow;
    // When the window is closed, progress reports cost only the text update and the log line; no
    // frame is rendered.
    if (!window->IsOpen())
    {
        return;
    }
    Graphics::CameraEntity* camera = window->GetCameraEntity();
    Graphics::Entity* canvasEntity = window->GetCanvas()->GetGraphicsEntity();
    // Without a canvas entity, the time and links are left as they are, but the camera's frame is
    // still rendered.
    if (canvasEntity)
    {
        // the progress bar's animation runs from 0 to 1 s as the bar fills
        const double fraction = double(window->GetProgressValue()) / double(window->GetMaxProgressValue());
        Graphics::Server::Instance()->SetTime(canvasEntity->GetActivationTime() + fraction);

        // the camera sees exactly the window and the light that lights it
        Graphics::Entity* light = UI::Server::Instance()->GetLightEntity();
        // All three lists of camera links are cleared before they are rebuilt, so repeated updates
        // do not pile up links. Each link is added in both directions.
        light->ClearLinks(Graphics::Entity::CameraLink);
        camera->ClearLinks(Graphics::Entity::CameraLink);
        canvasEntity->ClearLinks(Graphics::Entity::CameraLink);
        camera->AddLink(Graphics::Entity::CameraLink, canvasEntity);
        canvasEntity->AddLink(Graphics::Entity::CameraLink, camera);
        camera->AddLink(Graphics::Entity::CameraLink, light);
        light->AddLink(Graphics::Entity::CameraLink, camera);
    }

    nSceneServer* sceneServer = nSceneServer::Instance();
    // The guard lives until the function returns, so the section and present mode are restored on
    // both returns below.
    LoadingFrame loadingFrame(sceneServer);
    // If BeginScene fails, nothing is rendered or presented for this update.
    if (!sceneServer->BeginScene(camera->GetView()))
    {
        return;
    }
    camera->OnRenderBefore();
    camera->Render();
    // The message is drawn only when the window's flag is set and the message is valid;
    // OpenProgressIndicator copies the server's flag into the window.
    if (window->GetShowMessageOfTheDay() && window->GetMessageOfTheDay().IsValid())
    {
        // queued: the device's scene begins only when the scene is rendered
        nGfxServer2::Instance()->Text(window->GetMessageOfTheDay(), vector4(1.0f, 0.0f, 0.0f, 1.0f),
                                      rectangle(vector2(0.0f, 0.65f), vector2(1.0f, 0.1f)),
                                      nGfxServer2::Center | nGfxServer2::VCenter | nGfxServer2::NoClip, false);
    }
    // The scene must be ended before it is rendered and rendered before it is presented; the text
    // queued above is drawn during RenderScene.
    sceneServer->EndScene();
    sceneServer->RenderScene();
    sceneServer->PresentScene();
}
}
