//------------------------------------------------------------------------------
//  game/systemtimesource.cc
//------------------------------------------------------------------------------
#include "game/systemtimesource.h"

#include "audio/server.h"
#include "graphics/server.h"
#include "input/server.h"
#include "particle/nparticleserver2.h"
#include "physics/server.h"

// Implements the singleton clock that drives the engine's servers: each update first advances the
// time through TimeSource, then hands the result to input, physics, the optional effects clock,
// audio, graphics and particles.
VL_IMPLEMENT_CLASS(Game::SystemTimeSource, Game::TimeSource)

namespace Game
{
VL_IMPLEMENT_SINGLETON(Game::SystemTimeSource)

SystemTimeSource::SystemTimeSource()
{
    N_SINGLETON_CONSTRUCT(Game::SystemTimeSource);
}

SystemTimeSource::~SystemTimeSource()
{
    N_SINGLETON_DESTRUCT(Game::SystemTimeSource);
}


void SystemTimeSource::UpdateTime(double t)
{
    TimeSource::UpdateTime(t);
    Input::Server::Instance()->SetTime(this->time);
    Physics::Server::Instance()->SetTime(this->time);
    // The effects clock is optional: an empty function is skipped, so the servers still get the
    // time when the application never set one.
    if (this->effectsClock)
    {
        this->effectsClock(this->time);
    }
    Audio::Server::Instance()->SetTime(this->time);
    Graphics::Server* graphicsServer = Graphics::Server::Instance();
    graphicsServer->SetTime(this->time);
    // Graphics gets the raw frame time, which keeps the last value handed in even while paused,
    // unlike GetFrameTime.
    graphicsServer->SetFrameTime(this->frameTime);
    nParticleServer2::Instance()->SetTime(this->time);
}
}
