//------------------------------------------------------------------------------
//  The system and GUI time sources: the servers they drive and the GUI
//  clock that cannot be paused.
//------------------------------------------------------------------------------
#include "application/subsystems.h"
#include "audio/server.h"
#include "game/gametimesource.h"
#include "game/guitimesource.h"
#include "game/inputtimesource.h"
#include "game/systemtimesource.h"
#include "graphics/server.h"
#include "gui/guipackage.h"
#include "gui/nguiserver.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "managers/timemanager.h"
#include "message/server.h"
#include "package/ostrel2package.h"
#include "particle/nparticleserver2.h"
#include "physics/server.h"
#include "support/testenv.h"
#include "ui/server.h"
#include "vfx/server.h"

#include <gtest/gtest.h>

namespace
{
// The fixture builds a kernel with the engine and GUI packages, makes the GUI and particle servers
// as named kernel objects, and creates the message, input, physics, VFX, audio, graphics and UI
// servers whose times the tests read.
class TimeSourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->ks->AddPackage(GuiPackage);
        this->gui = static_cast<nGuiServer*>(this->ks->New("nguiserver", "/sys/servers/gui"));
        this->particles = static_cast<nParticleServer2*>(this->ks->New("nparticleserver2", "/sys/servers/particle2"));
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->input = Input::Server::Create();
        this->physics = Physics::Server::Create();
        this->vfx = VFX::Server::Create();
        this->audio = Audio::Server::Create();
        this->graphics = Graphics::Server::Create();
        this->ui = UI::Server::Create();

        this->clock = nTimeServer::Instance();
        this->clock->StopTime();
        // The stopped clock reads 10.0 until a frame sets it, so the first frame's difference is
        // taken from 10.0.
        this->clock->SetTime(10.0);
        this->timeManager = Managers::TimeManager::Create();
        this->timeManager->OnActivate();
        // as the application makes and wires them
        Application::Subsystems::AttachStandardTimeSources();
        // The clocks were created by the subsystem call, so the fixture only takes references to
        // them through Instance.
        this->systemTime = Game::SystemTimeSource::Instance();
        this->gameTime = Game::GameTimeSource::Instance();
        this->inputTime = Game::InputTimeSource::Instance();
        this->guiTime = Game::GuiTimeSource::Instance();
    }

    void TearDown() override
    {
        // Sources are detached before the clocks and servers are released; the GUI and particle
        // servers, made through the kernel, are not released separately before the kernel is
        // deleted.
        this->timeManager->OnDeactivate();
        this->systemTime = 0;
        this->gameTime = 0;
        this->inputTime = 0;
        this->guiTime = 0;
        this->timeManager = 0;
        this->ui = 0;
        this->graphics = 0;
        this->audio = 0;
        this->vfx = 0;
        this->physics = 0;
        this->input = 0;
        this->msgServer->Close();
        this->msgServer = 0;
        delete this->ks;
    }

    void FrameAt(double t)
    {
        this->clock->SetTime(t);
        this->timeManager->Update();
    }

    nKernelServer* ks = nullptr;
    nTimeServer* clock = nullptr;
    nGuiServer* gui = nullptr;
    nParticleServer2* particles = nullptr;
    Ptr<Message::Server> msgServer;
    Ptr<Input::Server> input;
    Ptr<Physics::Server> physics;
    Ptr<VFX::Server> vfx;
    Ptr<Audio::Server> audio;
    Ptr<Graphics::Server> graphics;
    Ptr<UI::Server> ui;
    Ptr<Managers::TimeManager> timeManager;
    Ptr<Game::SystemTimeSource> systemTime;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::InputTimeSource> inputTime;
    Ptr<Game::GuiTimeSource> guiTime;
};
}

TEST_F(TimeSourcesTest, TheSystemClockDrivesTheEngineFacingServers)
{
    // With factor 2, two frames of 0.125 give system time 0.5, and every engine-facing server
    // reads that same value.
    this->systemTime->SetFactor(2.0f);
    this->FrameAt(10.125);
    this->FrameAt(10.25);
    const double t = this->systemTime->GetTime();
    EXPECT_DOUBLE_EQ(0.5, t);
    EXPECT_EQ(t, this->input->GetTime());
    EXPECT_EQ(t, this->physics->GetTime());
    EXPECT_EQ(t, this->vfx->GetTime());
    EXPECT_EQ(t, this->audio->GetTime());
    EXPECT_EQ(t, this->graphics->GetTime());
    // The graphics frame time is the clock difference, 0.125, although its time runs at twice the
    // rate.
    EXPECT_DOUBLE_EQ(0.125, this->graphics->GetFrameTime());
    EXPECT_EQ(t, this->particles->GetTime());
    // the GUI runs on its own clock
    EXPECT_DOUBLE_EQ(0.25, this->ui->GetTime());
    EXPECT_DOUBLE_EQ(0.125, this->ui->GetFrameTime());
    EXPECT_DOUBLE_EQ(0.25, this->gui->GetTime());
}

TEST_F(TimeSourcesTest, TheGuiClockIgnoresPause)
{
    // Both clocks are asked to pause; only the game clock stops, at 0.0, while the GUI clock
    // advances the full 0.25 and passes it to the UI server.
    this->guiTime->Pause();
    this->gameTime->Pause();
    this->FrameAt(10.25);
    EXPECT_FALSE(this->guiTime->IsPaused());
    EXPECT_DOUBLE_EQ(0.25, this->guiTime->GetTime());
    EXPECT_DOUBLE_EQ(0.25, this->guiTime->GetFrameTime());
    EXPECT_DOUBLE_EQ(0.25, this->ui->GetTime());
    EXPECT_EQ(0.0, this->gameTime->GetTime());

    // The GUI clock's counter stays at 0, so continuing it changes nothing.
    this->guiTime->Continue();
    EXPECT_EQ(0, this->guiTime->GetPauseCounter());
}

TEST_F(TimeSourcesTest, EachClockIsASingleton)
{
    EXPECT_EQ(this->systemTime.get(), Game::SystemTimeSource::Instance());
    EXPECT_EQ(this->gameTime.get(), Game::GameTimeSource::Instance());
    EXPECT_EQ(this->inputTime.get(), Game::InputTimeSource::Instance());
    EXPECT_EQ(this->guiTime.get(), Game::GuiTimeSource::Instance());
    // A second Create trips the singleton assertion because the subsystem call already made each
    // clock.
    EXPECT_OSTREL_FATAL(Game::SystemTimeSource::Create(), "0 == Singleton");
    EXPECT_OSTREL_FATAL(Game::GuiTimeSource::Create(), "0 == Singleton");
    EXPECT_OSTREL_FATAL(Game::InputTimeSource::Create(), "0 == Singleton");
}
