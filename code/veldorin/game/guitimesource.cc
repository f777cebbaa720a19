//------------------------------------------------------------------------------
//  game/guitimesource.cc
//------------------------------------------------------------------------------
#include "game/guitimesource.h"

#include "gui/nguiserver.h"
#include "ui/server.h"

VL_IMPLEMENT_CLASS(Game::GuiTimeSource, Game::TimeSource)

namespace Game
{
VL_IMPLEMENT_SINGLETON(Game::GuiTimeSource)

GuiTimeSource::GuiTimeSource()
{
    N_SINGLETON_CONSTRUCT(Game::GuiTimeSource);
}

GuiTimeSource::~GuiTimeSource()
{
    N_SINGLETON_DESTRUCT(Game::GuiTimeSource);
}


void GuiTimeSource::UpdateTime(double t)
{
    // The base update runs first, so time and frameTime already hold this frame's values when they
    // are pushed out below.
    TimeSource::UpdateTime(t);
    UI::Server* uiServer = UI::Server::Instance();
    uiServer->SetTime(this->time);
    uiServer->SetFrameTime(this->frameTime);
    // The engine GUI server gets only the absolute time, not the frame time.
    nGuiServer::Instance()->SetTime(this->time);
}

// Leaves the clock running, so menus and the GUI keep advancing while the game clock is paused.
void GuiTimeSource::Pause()
{
}

void GuiTimeSource::Continue()
{
}
}
