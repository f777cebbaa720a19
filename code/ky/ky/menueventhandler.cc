//------------------------------------------------------------------------------
//  ky/menueventhandler.cc
//------------------------------------------------------------------------------
#include "ky/menueventhandler.h"

#include "application/app.h"
#include "db/query.h"
#include "db/server.h"
#include "ky/ggmanager.h"
#include "ky/levelmanager.h"

VL_IMPLEMENT_CLASS(MenuEventHandler, UI::EventHandler)

namespace
{
bool LevelExists(const nString& name)
{
    Ptr<Db::Query> query = Db::Server::Instance()->CreateLevelQuery(name);
    query->Execute(true);
    return 1 == query->GetNumRows();
}
}

MenuEventHandler::MenuEventHandler()
{
}

MenuEventHandler::~MenuEventHandler()
{
}

void MenuEventHandler::HandleEvent(UI::Event* e)
{
    n_assert2(e, "an event is handed on");
    const nString& name = e->GetEventName();
    if (name == "Exit")
    {
        Application::App::Instance()->RequestState("Exit");
        return;
    }
    // loading a level the database lacks would be fatal
    if (name.IsEmpty() || !LevelExists(name))
    {
        n_log_print("MenuEventHandler: the event '%s' names no level of the world database; ignored\n",
                    name.Get());
        return;
    }
    n_assert2(Managers::LevelManager::HasInstance(), "the game's level manager starts the stages");
    // as a restart does: the menu's text goes at once, so the stage's title
    // gets its whole time instead of the rest of the menu text's
    Managers::GGManager::Instance()->ShowText("", 0.01, nString(), false);
    Managers::LevelManager::Instance()->SetLevel(name);
}
