//------------------------------------------------------------------------------
//  application/subsystems.cc
//------------------------------------------------------------------------------
#include "application/subsystems.h"
#include "audio/server.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "game/gametimesource.h"
#include "game/guitimesource.h"
#include "game/inputtimesource.h"
#include "game/server.h"
#include "game/systemtimesource.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "input/server.h"
#include "loader/entityloader.h"
#include "loader/environmentloader.h"
#include "loader/server.h"
#include "managers/entitymanager.h"
#include "managers/envquerymanager.h"
#include "managers/factorymanager.h"
#include "managers/focusmanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "managers/timemanager.h"
#include "message/server.h"
#include "navigation/server.h"
#include "physics/server.h"
#include "script/server.h"
#include "ui/server.h"
#include "vfx/server.h"

namespace Application
{
// Every layer and every manager is chosen by default, and callers narrow them with SetLayers and
// SetManagers. For each device slot that no setter filled, Open creates the standard server.
Subsystems::Subsystems() :
    layers(AllLayers),
    managers(AllManagers),
    isOpen(false),
    foundationServer(nullptr)
{
}

Subsystems::~Subsystems()
{
    // Close must run before destruction so that every server is closed in reverse order, not
    // merely released with the Ptr members.
    n_assert2(!this->isOpen, "the subsystems must be closed before they are destroyed");
}

void Subsystems::SetPhysicsServer(Physics::Server* server)
{
    // Open decides for each layer whether to keep, create or drop this slot, so a server set after
    // Open would never be opened.
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->physicsServer = server;
}

void Subsystems::SetGraphicsServer(Graphics::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->graphicsServer = server;
}

void Subsystems::SetInputServer(Input::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->inputServer = server;
}

void Subsystems::SetAudioServer(Audio::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->audioServer = server;
}

void Subsystems::SetVfxServer(VFX::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->vfxServer = server;
}

void Subsystems::SetNavigationServer(Navigation::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->navigationServer = server;
}

void Subsystems::SetUiServer(UI::Server* server)
{
    n_assert2(!this->isOpen, "a server slot is filled before Open");
    this->uiServer = server;
}

//------------------------------------------------------------------------------
//  Opening
//------------------------------------------------------------------------------
void Subsystems::Open(Foundation::Server* fs)
{
    n_assert2(!this->isOpen, "the subsystems are opened once");
    // The pointer is stored in every case. Only when FoundationLayer is set does Open open it here
    // and Close close it; otherwise it may be null.
    this->foundationServer = fs;
    if (this->HasLayer(FoundationLayer))
    {
        n_assert2(fs, "the foundation layer needs the foundation server");
        fs->Open();
    }
    // These steps follow the bit order of the Layer enum, and Close undoes them in reverse. The
    // input server must already exist when the user-interface step links the UI trigger to it.
    this->OpenScriptAndMessages();
    this->OpenDevices();
    this->OpenAudioAndEffects();
    this->OpenLoaderAndUserInterface();
    // This flag is set only after every step has run, and the setters and the destructor check it.
    this->isOpen = true;
}

void Subsystems::OpenScriptAndMessages()
{
    if (this->HasLayer(ScriptLayer))
    {
        // Script and message servers are always created fresh, because unlike the device layers
        // they have no setter slot.
        this->scriptServer = Script::Server::Create();
        this->scriptServer->Open();
    }
    if (this->HasLayer(MessageLayer))
    {
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
    }
    if (this->HasLayer(DatabaseLayer))
    {
        // the save-game manager opens it with the first new game
        this->dbServer = Db::Server::Create();
    }
}

void Subsystems::OpenDevices()
{
    if (this->HasLayer(PhysicsLayer))
    {
        // A server given through SetPhysicsServer is kept and opened; otherwise the standard
        // server is created here.
        if (!this->physicsServer.isvalid())
        {
            this->physicsServer = Physics::Server::Create();
        }
        this->physicsServer->Open();
    }
    else
    {
        // With the layer left out, a server given before Open is dropped. GetPhysicsServer then
        // returns null and CloseDevices skips it.
        this->physicsServer = nullptr;
    }
    if (this->HasLayer(GraphicsLayer))
    {
        if (!this->graphicsServer.isvalid())
        {
            this->graphicsServer = Graphics::Server::Create();
        }
        // The Display values from SetDisplay are handed to the graphics server before its Open
        // call.
        this->graphicsServer->SetDisplayMode(this->display.mode);
        this->graphicsServer->SetRenderPath(this->display.renderPath);
        this->graphicsServer->SetFeatureSet(this->display.featureSet);
        this->graphicsServer->Open();
    }
    else
    {
        this->graphicsServer = nullptr;
    }
    if (this->HasLayer(InputLayer))
    {
        if (!this->inputServer.isvalid())
        {
            this->inputServer = Input::Server::Create();
        }
        this->inputServer->Open();
        // The hook runs only after the input server is open, so it can register mappings on it. An
        // empty std::function is skipped.
        if (this->inputMappingHook)
        {
            this->inputMappingHook();
        }
    }
    else
    {
        this->inputServer = nullptr;
    }
}

void Subsystems::OpenAudioAndEffects()
{
    // A missing table only logs a warning; the server stays open without a bank.
    nFileServer2* fileServer = nFileServer2::Instance();
    if (this->HasLayer(AudioLayer))
    {
        if (!this->audioServer.isvalid())
        {
            this->audioServer = Audio::Server::Create();
        }
        this->audioServer->Open();
        if (fileServer->FileExists("data:tables/sound.xml"))
        {
            this->audioServer->OpenWaveBank("data:tables/sound.xml");
        }
        else
        {
            n_log_print("Warning: tables:sound.xml doesn't exist!\n");
        }
    }
    else
    {
        this->audioServer = nullptr;
    }
    if (this->HasLayer(VfxLayer))
    {
        if (!this->vfxServer.isvalid())
        {
            this->vfxServer = VFX::Server::Create();
        }
        this->vfxServer->Open();
        if (fileServer->FileExists("data:tables/effects.xml"))
        {
            this->vfxServer->OpenEffectBank("data:tables/effects.xml");
        }
        else
        {
            n_log_print("Warning: data:tables/effects.xml doesn't exist!\n");
        }
    }
    else
    {
        this->vfxServer = nullptr;
    }
}

void Subsystems::OpenLoaderAndUserInterface()
{
    if (this->HasLayer(NavigationLayer))
    {
        // opened by the setup manager with each world
        if (!this->navigationServer.isvalid())
        {
            // The server is only created here. CloseUserInterfaceAndLoader closes it only if
            // IsOpen reports that a world opened it.
            this->navigationServer = Navigation::Server::Create();
        }
    }
    else
    {
        this->navigationServer = nullptr;
    }
    if (this->HasLayer(LoaderLayer))
    {
        this->loaderServer = Loader::Server::Create();
        this->loaderServer->Open();
        // The entity loader is attached before the environment loader. Both are held through the
        // EntityLoaderBase type that AttachLoader takes.
        Ptr<Loader::EntityLoaderBase> entityLoader = Loader::EntityLoader::Create();
        this->loaderServer->AttachLoader(entityLoader);
        Ptr<Loader::EntityLoaderBase> environmentLoader = Loader::EnvironmentLoader::Create();
        this->loaderServer->AttachLoader(environmentLoader);
    }
    if (this->HasLayer(GuiLayer))
    {
        const nDisplayMode2& mode = this->display.mode;
        // The GUI server is a singleton rather than a slot. It is never created or dropped here;
        // it is only configured from the display mode's width and height and then opened.
        nGuiServer* guiServer = nGuiServer::Instance();
        guiServer->SetRootPath("/res/gui");
        guiServer->SetDisplaySize(mode.GetWidth(), mode.GetHeight());
        guiServer->Open();
    }
    if (this->HasLayer(UiLayer))
    {
        if (!this->uiServer.isvalid())
        {
            this->uiServer = UI::Server::Create();
        }
        this->uiServer->Open();
        // Without an input server, no trigger is set.
        if (this->inputServer.isvalid())
        {
            // the input step ends with the windows' update
            UI::Server* uiServer = Raw(this->uiServer);
            this->inputServer->SetUserInterfaceTrigger([uiServer]() { uiServer->Trigger(); });
        }
    }
    else
    {
        this->uiServer = nullptr;
    }
}

//------------------------------------------------------------------------------
//  Game features
//------------------------------------------------------------------------------
void Subsystems::OpenGameFeatures(const std::function<void()>& setupTimeSources)
{
    // CloseGameFeatures empties the slot again, so the features can be reopened after a close.
    n_assert2(!this->gameServer.isvalid(), "the game features are opened once");
    this->gameServer = Game::Server::Create();
    this->gameServer->Open();
    if (this->loaderServer.isvalid())
    {
        // the load steps show on the loading screen
        Loader::Server* loader = Raw(this->loaderServer);
        // Each progress text sets the loading screen's text and then updates the indicator.
        this->gameServer->SetProgressHandler([loader](const nString& text) {
            loader->SetProgressText(text);
            loader->UpdateProgressIndicator();
        });
    }

    // first, so every other manager sees this frame's time; the game server
    // keeps the only reference
    if (this->managers & TimeManagerBit)
    {
        Ptr<Managers::TimeManager> timeManager = Managers::TimeManager::Create();
        this->gameServer->AddManager(timeManager);
        // A hook replaces all four standard sources. It runs after the time manager has been
        // added, so it can reach that manager through TimeManager::Instance, just as
        // AttachStandardTimeSources does.
        if (setupTimeSources)
        {
            setupTimeSources();
        }
        else
        {
            AttachStandardTimeSources();
        }
    }
    if (this->managers & EntityManagerBit)
    {
        this->entityManager = Managers::EntityManager::Create();
        // The game server reads the entity manager's collection through this pointer.
        // CloseGameFeatures clears the pointer before the manager is released.
        this->gameServer->SetEntities(&this->entityManager->GetEntities());
    }
    if (this->managers & EnvQueryManagerBit)
    {
        this->envQueryManager = Managers::EnvQueryManager::Create();
    }
    if (this->managers & FocusManagerBit)
    {
        this->focusManager = Managers::FocusManager::Create();
    }
    if (this->managers & SaveGameManagerBit)
    {
        this->saveGameManager = Managers::SaveGameManager::Create();
    }
    if (this->managers & SetupManagerBit)
    {
        this->setupManager = Managers::SetupManager::Create();
    }
    if (this->managers & FactoryManagerBit)
    {
        this->factoryManager = Managers::FactoryManager::Create();
    }
    // created first and attached in order: the managers may look each other
    // up while they activate
    Game::Manager* const inOrder[] = { Raw(this->entityManager), Raw(this->envQueryManager),
                                       Raw(this->focusManager), Raw(this->saveGameManager),
                                       Raw(this->setupManager), Raw(this->factoryManager) };
    // Raw yields null for every manager whose bit is cleared, so only chosen managers are added.
    // For example, with the mask TimeManagerBit | EntityManagerBit | SetupManagerBit, the time,
    // entity and setup managers are added in that order.
    for (Game::Manager* manager : inOrder)
    {
        if (manager)
        {
            this->gameServer->AddManager(manager);
        }
    }
}

// A time manager must already exist, since every source is attached through TimeManager::Instance.
// OpenGameFeatures calls this only after adding one.
void Subsystems::AttachStandardTimeSources()
{
    // each held here until the time manager holds it
    Managers::TimeManager* timeManager = Managers::TimeManager::Instance();
    Ptr<Game::SystemTimeSource> systemTime = Game::SystemTimeSource::Create();
    // Only the system source drives the effects clock. Its lambda looks up the VFX server
    // singleton on each call, so that server must exist whenever the source reports a time.
    systemTime->SetEffectsClock([](double t) { VFX::Server::Instance()->SetTime(t); });
    timeManager->AttachTimeSource(systemTime);
    Ptr<Game::TimeSource> gameTime = Game::GameTimeSource::Create();
    timeManager->AttachTimeSource(gameTime);
    Ptr<Game::TimeSource> inputTime = Game::InputTimeSource::Create();
    timeManager->AttachTimeSource(inputTime);
    Ptr<Game::TimeSource> guiTime = Game::GuiTimeSource::Create();
    timeManager->AttachTimeSource(guiTime);
}

void Subsystems::CloseGameFeatures()
{
    n_assert2(this->gameServer.isvalid(), "the game features are not open");
    // reverse order of adding
    Game::Manager* const inOrder[] = { Raw(this->entityManager), Raw(this->envQueryManager),
                                       Raw(this->focusManager), Raw(this->saveGameManager),
                                       Raw(this->setupManager), Raw(this->factoryManager) };
    // Index 5 is the factory manager and index 0 is the entity manager. Null entries were never
    // added, so they are skipped.
    for (int i = 5; i >= 0; i--)
    {
        if (inOrder[i])
        {
            this->gameServer->RemoveManager(inOrder[i]);
        }
    }
    this->factoryManager = nullptr;
    this->setupManager = nullptr;
    this->saveGameManager = nullptr;
    this->focusManager = nullptr;
    this->envQueryManager = nullptr;
    // The entity pointer is cleared before the entity manager is released, so the game server
    // never keeps the address of a released collection.
    this->gameServer->SetEntities(nullptr);
    this->entityManager = nullptr;

    // deactivates what is still attached, the time manager among them
    this->gameServer->Close();
    this->gameServer = nullptr;
}

//------------------------------------------------------------------------------
//  Closing
//------------------------------------------------------------------------------
void Subsystems::Close()
{
    n_assert2(this->isOpen, "the subsystems are not open");
    // Close runs the user-interface and loader step first, then the devices, then the database,
    // messages and script, and finally the foundation server.
    this->CloseUserInterfaceAndLoader();
    this->CloseDevices();

    // closed by its own destructor when still open
    this->dbServer = nullptr;
    if (this->msgServer.isvalid())
    {
        this->msgServer->Close();
        this->msgServer = nullptr;
    }
    if (this->scriptServer.isvalid())
    {
        this->scriptServer->Close();
        this->scriptServer = nullptr;
    }
    if (this->HasLayer(FoundationLayer))
    {
        // The foundation server is closed only when Open opened it. With the layer left out, the
        // caller keeps full charge of its server.
        this->foundationServer->Close();
    }
    this->foundationServer = nullptr;
    this->isOpen = false;
}

void Subsystems::CloseUserInterfaceAndLoader()
{
    // The GUI layer has no slot, so only the mask tells whether Open opened the singleton.
    if (this->HasLayer(GuiLayer))
    {
        nGuiServer::Instance()->Close();
    }
    if (this->uiServer.isvalid())
    {
        if (this->inputServer.isvalid())
        {
            // The trigger is cleared first, because its lambda holds a raw pointer to the UI
            // server that is about to be released.
            this->inputServer->SetUserInterfaceTrigger(nullptr);
        }
        this->uiServer->Close();
        this->uiServer = nullptr;
    }
    if (this->loaderServer.isvalid())
    {
        this->loaderServer->Close();
        this->loaderServer = nullptr;
    }
    if (this->navigationServer.isvalid())
    {
        // The setup manager opens navigation for each world, so this server may exist without ever
        // having been opened.
        if (this->navigationServer->IsOpen())
        {
            this->navigationServer->Close();
        }
        this->navigationServer = nullptr;
    }
}

void Subsystems::CloseDevices()
{
    // Effects and audio close first, then graphics and physics, and input closes last.
    if (this->vfxServer.isvalid())
    {
        this->vfxServer->Close();
        this->vfxServer = nullptr;
    }
    if (this->audioServer.isvalid())
    {
        this->audioServer->Close();
        this->audioServer = nullptr;
    }
    if (this->graphicsServer.isvalid())
    {
        this->graphicsServer->Close();
        this->graphicsServer = nullptr;
    }
    if (this->physicsServer.isvalid())
    {
        this->physicsServer->Close();
        this->physicsServer = nullptr;
    }
    if (this->inputServer.isvalid())
    {
        this->inputServer->Close();
        this->inputServer = nullptr;
    }
}
}
