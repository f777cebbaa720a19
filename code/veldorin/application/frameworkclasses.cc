//------------------------------------------------------------------------------
//  FrameworkClasses
//------------------------------------------------------------------------------
#include "application/frameworkclasses.h"
#include "message/messageclasses.h"
#include "msg/msgclasses.h"
#include "db/dbclasses.h"
#include "script/scriptclasses.h"
#include "physics/physicsclasses.h"
#include "graphics/graphicsclasses.h"
#include "audio/audioclasses.h"
#include "input/inputclasses.h"
#include "vfx/vfxclasses.h"
#include "ui/uiclasses.h"
#include "navigation/navigationclasses.h"
#include "game/gameclasses.h"
#include "managers/managersclasses.h"
#include "properties/propertiesclasses.h"
#include "loader/loaderclasses.h"
#include "application/applicationclasses.h"

// Calls each framework module's registration function in one fixed order, starting with messaging
// and the database and ending with the application module's own handlers.
void FrameworkClasses(Foundation::Factory* factory)
{
    // When adding a module, keep the layers in order: messaging and database first, then scripting
    // and the engine servers, then game, managers, properties and loader, and the application
    // last.
    MessageClasses(factory);
    MsgClasses(factory);
    DbClasses(factory);
    ScriptClasses(factory);
    PhysicsClasses(factory);
    GraphicsClasses(factory);
    AudioClasses(factory);
    InputClasses(factory);
    VfxClasses(factory);
    UiClasses(factory);
    NavigationClasses(factory);
    GameClasses(factory);
    ManagersClasses(factory);
    PropertiesClasses(factory);
    LoaderClasses(factory);
    // Registered after the game, manager and user-interface modules whose servers its state
    // handlers drive each frame.
    ApplicationClasses(factory);
}
