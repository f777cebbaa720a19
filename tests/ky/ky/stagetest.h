#ifndef TESTS_KY_KY_STAGETEST_H
#define TESTS_KY_KY_STAGETEST_H
//------------------------------------------------------------------------------
//  The stage sequence and the HUD in the game's application on its own
//  data, with frames of a fixed length. A stage can be played on the test
//  level: the stage's state loads the level "test" under the stage's name,
//  so the level manager sets the stage up there (its special entities are
//  missing). While the stages run that way, every stage a text's follow-up
//  asks for is loaded from the test level too.
//------------------------------------------------------------------------------
#include "game/entity.h"
#include "ky/ggmanager.h"
#include "ky/levelmanager.h"
#include "ky/ky/gameapptest.h"

#include <string>
#include <vector>

class StageTest : public GameAppTest
{
public:
    static vector3 PositionOf(Game::Entity* entity);

protected:
    /// where OpenGame sets the clock: later than any open takes, a whole
    /// number of every test's frame times
    static constexpr double ClockStart = 1000.0;

    /// the application open on the menu, its clock locked to the frame
    /// time and set to ClockStart, the chase cameras' lag as a fresh
    /// process has it
    void OpenGame(double frameTime, const char* cmdLine = "");
    /// the stage's state asked for, loading the test level
    void PlayOnTestLevel(const char* stage);
    /// the script's frames until it asks for "Exit" or maxFrames ran; a
    /// stage asked for loads the test level while onTestLevel is set
    void RunFrames(int maxFrames, const std::function<void(int frame)>& script);

    static Managers::LevelManager* Levels() { return Managers::LevelManager::Instance(); }
    static Managers::GGManager* Hud() { return Managers::GGManager::Instance(); }
    /// the live entity of that name, or null
    static Ptr<Game::Entity> Named(const char* name);
    /// the live enemy ships, in the entity manager's order
    static std::vector<Ptr<Game::Entity>> Enemies();
    /// far more damage than any ship's health, handled in the next frame
    static void Kill(Game::Entity* entity);

    bool onTestLevel = true;
};

/// the stages on their own data, drawn on the GL device (llvmpipe, one
/// thread) for their pictures
class StageGLTest : public StageTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
#endif
