//------------------------------------------------------------------------------
//  ky/ggmanager.cc
//------------------------------------------------------------------------------
#include "ky/ggmanager.h"

#include "application/app.h"
#include "game/guitimesource.h"
#include "ky/levelmanager.h"

VL_IMPLEMENT_FACTORY(Managers::GGManager, Game::Manager)
N_IMPLEMENT_SINGLETON(Managers::GGManager)

namespace Managers
{
//------------------------------------------------------------------------------
GGManager::GGManager() :
    exitPrompt(false),
    exitAfterText(false),
    textShowing(false),
    // an untimed text shown before any timed one still runs out
    displayTime(5.0),
    elapsed(0.0)
{
    N_SINGLETON_CONSTRUCT(Managers::GGManager);
}

//------------------------------------------------------------------------------
GGManager::~GGManager()
{
    N_SINGLETON_DESTRUCT(Managers::GGManager);
}

//------------------------------------------------------------------------------
/**
    The running display period is left alone: a text shown while another is
    up ends when the period ends.
*/
void GGManager::ShowText(const nString& t, double time, const nString& next, bool exitAfter)
{
    this->text = t;
    if (time > 0.0)
    {
        this->displayTime = time;
    }
    this->textShowing = true;
    this->nextLevel = next;
    this->exitAfterText = exitAfter;
}

//------------------------------------------------------------------------------
void GGManager::ShowExitPrompt()
{
    this->ShowText("Press 'Y' to exit game", 0.0, nString(), false);
    this->exitPrompt = true;
}

//------------------------------------------------------------------------------
/**
    On the menu nothing changes and no text runs out. An empty level name
    (a start without a level) keeps the timer running.
*/
void GGManager::OnFrame()
{
    Game::Manager::OnFrame();
    if (LevelManager::Instance()->GetLevelName() == "stageMenu")
    {
        return;
    }
    if (this->textShowing)
    {
        this->elapsed += Game::GuiTimeSource::Instance()->GetFrameTime();
        if (this->elapsed >= this->displayTime)
        {
            this->EndText();
        }
    }
}

//------------------------------------------------------------------------------
void GGManager::EndText()
{
    this->elapsed = 0.0;
    this->text.Clear();
    this->textShowing = false;
    if (this->exitAfterText)
    {
        Application::App::Instance()->RequestState("Exit");
    }
    if (this->nextLevel.IsValid())
    {
        const nString next = this->nextLevel;
        this->nextLevel.Clear();
        LevelManager::Instance()->SetLevel(next);
    }
    this->exitPrompt = false;
}
}
