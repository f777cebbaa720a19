#ifndef APPLICATION_SUBSYSTEMS_H
#define APPLICATION_SUBSYSTEMS_H
//------------------------------------------------------------------------------
//  Application::Subsystems
//
//  The running world: the framework servers opened in the application's
//  order and closed in reverse, and the game server with the framework's
//  managers. The application owns one; tests and benchmarks use it too,
//  with a mask that leaves out the layers they do not need and slots that
//  take a subclass of a server (a recording double) in place of the
//  standard one.
//
//  The foundation server is the caller's: it is created before the
//  start-up checks, and a test may make it on its own data tree.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "gfx2/ndisplaymode2.h"
#include "util/nstring.h"

#include <functional>

namespace Foundation
{
class Server;
}
namespace Game
{
class Server;
}
namespace Graphics
{
class Server;
}
namespace Physics
{
class Server;
}
namespace Input
{
class Server;
}
namespace Loader
{
class Server;
}
namespace Message
{
class Server;
}
namespace Audio
{
class Server;
}
namespace Navigation
{
class Server;
}
namespace VFX
{
class Server;
}
namespace Db
{
class Server;
}
namespace UI
{
class Server;
}
namespace Script
{
class Server;
}
namespace Managers
{
class EntityManager;
class EnvQueryManager;
class FocusManager;
class SaveGameManager;
class SetupManager;
class FactoryManager;
}

namespace Application
{
class Subsystems
{
public:
    /// the layers, in opening order
    enum Layer
    {
        FoundationLayer = 1 << 0,
        ScriptLayer = 1 << 1,
        MessageLayer = 1 << 2,
        DatabaseLayer = 1 << 3,
        PhysicsLayer = 1 << 4,
        GraphicsLayer = 1 << 5,
        InputLayer = 1 << 6,
        AudioLayer = 1 << 7,
        VfxLayer = 1 << 8,
        NavigationLayer = 1 << 9,
        LoaderLayer = 1 << 10,
        GuiLayer = 1 << 11,
        UiLayer = 1 << 12,
        AllLayers = (1 << 13) - 1,
    };

    /// the framework's managers, in attaching order
    enum Manager
    {
        TimeManagerBit = 1 << 0,
        EntityManagerBit = 1 << 1,
        EnvQueryManagerBit = 1 << 2,
        FocusManagerBit = 1 << 3,
        SaveGameManagerBit = 1 << 4,
        SetupManagerBit = 1 << 5,
        FactoryManagerBit = 1 << 6,
        AllManagers = (1 << 7) - 1,
    };

    /// what the graphics and GUI layers are opened with
    struct Display
    {
        nDisplayMode2 mode;
        nString renderPath;
        nString featureSet;
    };

    Subsystems();
    ~Subsystems();

    /// before Open: the layers to open (AllLayers by default)
    void SetLayers(int mask) { this->layers = mask; }
    int GetLayers() const { return this->layers; }
    bool HasLayer(Layer layer) const { return 0 != (this->layers & layer); }
    /// before OpenGameFeatures: the managers to attach (AllManagers by default)
    void SetManagers(int mask) { this->managers = mask; }
    void SetDisplay(const Display& d) { this->display = d; }
    /// runs right after the input server opened (the default mappings)
    void SetInputMappingHook(const std::function<void()>& hook) { this->inputMappingHook = hook; }

    /// before Open: a server to use in place of the standard one
    void SetPhysicsServer(Physics::Server* server);
    void SetGraphicsServer(Graphics::Server* server);
    void SetInputServer(Input::Server* server);
    void SetAudioServer(Audio::Server* server);
    void SetVfxServer(VFX::Server* server);
    void SetNavigationServer(Navigation::Server* server);
    void SetUiServer(UI::Server* server);

    /// opens the foundation server (when that layer is chosen) and then the
    /// chosen framework layers
    void Open(Foundation::Server* foundationServer);
    /// closes what Open opened, in reverse order, and drops the servers
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// the game server and the framework's managers, after Open; the time
    /// sources come from the hook, or the four standard ones without it
    void OpenGameFeatures(const std::function<void()>& setupTimeSources = nullptr);
    /// detaches the managers in reverse order and closes the game server
    void CloseGameFeatures();
    bool HasGameFeatures() const { return this->gameServer.isvalid(); }
    /// the system, game, input and GUI time sources, attached in that order
    static void AttachStandardTimeSources();

    /// null while not open or left out
    Game::Server* GetGameServer() const { return Raw(this->gameServer); }
    Graphics::Server* GetGraphicsServer() const { return Raw(this->graphicsServer); }
    Physics::Server* GetPhysicsServer() const { return Raw(this->physicsServer); }
    Input::Server* GetInputServer() const { return Raw(this->inputServer); }
    Loader::Server* GetLoaderServer() const { return Raw(this->loaderServer); }
    Message::Server* GetMessageServer() const { return Raw(this->msgServer); }
    Audio::Server* GetAudioServer() const { return Raw(this->audioServer); }
    Navigation::Server* GetNavigationServer() const { return Raw(this->navigationServer); }
    VFX::Server* GetVfxServer() const { return Raw(this->vfxServer); }
    Db::Server* GetDbServer() const { return Raw(this->dbServer); }
    UI::Server* GetUiServer() const { return Raw(this->uiServer); }
    Script::Server* GetScriptServer() const { return Raw(this->scriptServer); }
    Managers::EntityManager* GetEntityManager() const { return Raw(this->entityManager); }
    Managers::EnvQueryManager* GetEnvQueryManager() const { return Raw(this->envQueryManager); }
    Managers::FocusManager* GetFocusManager() const { return Raw(this->focusManager); }
    Managers::SaveGameManager* GetSaveGameManager() const { return Raw(this->saveGameManager); }
    Managers::SetupManager* GetSetupManager() const { return Raw(this->setupManager); }
    Managers::FactoryManager* GetFactoryManager() const { return Raw(this->factoryManager); }

private:
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    template <class TYPE>
    static TYPE* Raw(const Ptr<TYPE>& ptr)
    {
        return ptr.isvalid() ? ptr.get() : nullptr;
    }

    void OpenScriptAndMessages();
    void OpenDevices();
    void OpenAudioAndEffects();
    void OpenLoaderAndUserInterface();
    void CloseUserInterfaceAndLoader();
    void CloseDevices();

    int layers;
    int managers;
    Display display;
    std::function<void()> inputMappingHook;
    bool isOpen;
    Foundation::Server* foundationServer;

    Ptr<Game::Server> gameServer;
    Ptr<Graphics::Server> graphicsServer;
    Ptr<Physics::Server> physicsServer;
    Ptr<Input::Server> inputServer;
    Ptr<Loader::Server> loaderServer;
    Ptr<Message::Server> msgServer;
    Ptr<Audio::Server> audioServer;
    Ptr<Navigation::Server> navigationServer;
    Ptr<VFX::Server> vfxServer;
    Ptr<Db::Server> dbServer;
    Ptr<UI::Server> uiServer;
    Ptr<Script::Server> scriptServer;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::EnvQueryManager> envQueryManager;
    Ptr<Managers::FocusManager> focusManager;
    Ptr<Managers::SaveGameManager> saveGameManager;
    Ptr<Managers::SetupManager> setupManager;
    Ptr<Managers::FactoryManager> factoryManager;
};
}
#endif
