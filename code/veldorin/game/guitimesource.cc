//------------------------------------------------------------------------------
//  game/guitimesource.cc
//------------------------------------------------------------------------------
#include "game/guitimesource.h"

#include "gui/nguiserver.h"
#include "ui/server.h"

VL_IMPLEMENT_CLASS(Game::GuiTimeSource, Game::TimeSource)

namespace Game
{
GuiTimeSource* GuiTimeSource::Singleton = 0;

GuiTimeSource::GuiTimeSource()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

GuiTimeSource::~GuiTimeSource()
{
    n_assert(Singleton);
    Singleton = 0;
}

GuiTimeSource* GuiTimeSource::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

void GuiTimeSource::UpdateTime(double t)
{
    TimeSource::UpdateTime(t);
    UI::Server* uiServer = UI::Server::Instance();
    uiServer->SetTime(this->time);
    uiServer->SetFrameTime(this->frameTime);
    nGuiServer::Instance()->SetTime(this->time);
}

void GuiTimeSource::Pause()
{
}

void GuiTimeSource::Continue()
{
}
}
