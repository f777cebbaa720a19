//------------------------------------------------------------------------------
//  ManagersClasses
//------------------------------------------------------------------------------
#include "managers/managersclasses.h"
#include "foundation/factory.h"
#include "managers/entitymanager.h"
#include "managers/envquerymanager.h"
#include "managers/factorymanager.h"
#include "managers/focusmanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "managers/timemanager.h"

// Registers the seven manager classes with the factory under the module name "managers".
void ManagersClasses(Foundation::Factory* factory)
{
    // When AddModule answers false, this call registers nothing and returns; the header's rule is
    // that registration happens once per process.
    if (!factory->AddModule("managers"))
    {
        return;
    }
    Managers::EntityManager::RegisterWithFactory(factory);
    Managers::EnvQueryManager::RegisterWithFactory(factory);
    Managers::FactoryManager::RegisterWithFactory(factory);
    Managers::FocusManager::RegisterWithFactory(factory);
    Managers::SaveGameManager::RegisterWithFactory(factory);
    Managers::SetupManager::RegisterWithFactory(factory);
    Managers::TimeManager::RegisterWithFactory(factory);
}
