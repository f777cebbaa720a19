//------------------------------------------------------------------------------
//  The game played: stage 1 on the program's own data, headless, with
//  frames of 1/64 s. A scripted player steers with the mouse toward the
//  nearest enemy and fires while it is in its sights, through raw events
//  of the engine's input server; it wins the stage and reaches stage 2,
//  and the log holds no error. And every stage loads, shows its title and
//  sends its first wave.
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "attr/attributes.h"
#include "input/ninputevent.h"
#include "input/nkey.h"
#include "ky/aiproperty.h"
#include "ky/damagevolumeproperty.h"
#include "ky/healthproperty.h"
#include "ky/stagetable.h"
#include "managers/entitymanager.h"
#include "managers/focusmanager.h"
#include "mathlib/nmath.h"
#include "misc/nprefserver.h"
#include "support/veldorin/inputtest.h"

#include <cmath>
#include <cstring>

namespace
{
const double Frame = 1.0 / 64.0;

/// steers the player's ship with the mouse at the nearest enemy, closes in
/// to 40 units and holds both fire buttons while an enemy is near
class ScriptedPilot
{
public:
    void Fly(Game::Entity* player, const std::vector<Ptr<Game::Entity>>& enemies)
    {
        Game::Entity* target = nullptr;
        float nearest = 1e30f;
        const matrix44& ship = player->GetMatrix44(Attr::Transform);
        for (const Ptr<Game::Entity>& enemy : enemies)
        {
            const float d = (StageTest::PositionOf(enemy) - ship.Translation()).Len();
            if (d < nearest)
            {
                nearest = d;
                target = enemy;
            }
        }
        if (!target)
        {
            this->Fire(false);
            this->Thrust(false);
            return;
        }
        matrix44 toShip = ship;
        toShip.InvertAffine();
        vector3 l = toShip.TransformPoint(StageTest::PositionOf(target));
        l.Norm();
        const float yaw = std::atan2(l.x, -l.z);
        const float pitch = std::atan2(l.y, std::sqrt(l.x * l.x + l.z * l.z));
        // a move of the mouse asks for about that many radians per second;
        // the sums keep up with a target that keeps moving
        const float dt = float(Frame);
        this->yawSum = n_clamp(this->yawSum + yaw * dt, -1.0f, 1.0f);
        this->pitchSum = n_clamp(this->pitchSum + pitch * dt, -1.0f, 1.0f);
        HalfAxes(0, n_clamp(6.0f * yaw + 8.0f * this->yawSum, -6.0f, 6.0f));
        HalfAxes(1, -n_clamp(6.0f * pitch + 8.0f * this->pitchSum, -6.0f, 6.0f));
        // the barrel keeps spinning while an enemy is near
        this->Fire(nearest < 400.0f);
        this->Thrust(nearest > 40.0f && std::fabs(yaw) < 0.3f && std::fabs(pitch) < 0.3f);
    }

    void Release()
    {
        this->Fire(false);
        this->Thrust(false);
    }

private:
    /// the relative mouse reports each axis as two halves, the negative
    /// one first, with positive values
    static void HalfAxes(int axis, float value)
    {
        if (0.0f != value)
        {
            const int half = 2 * axis + (value > 0.0f ? 1 : 0);
            inputtest::LinkRawEvent(nInputEvent::AxisMove, nInputEvent::RelMouse, half)->SetAxisValue(std::fabs(value));
        }
    }
    void Fire(bool on)
    {
        if (on != this->firing)
        {
            for (int button = 0; button < 2; button++)
            {
                nInputEvent* event = inputtest::LinkRawEvent(on ? nInputEvent::ButtonDown : nInputEvent::ButtonUp,
                                                             nInputEvent::Mouse, button);
                event->SetRelPos(0.5f, 0.5f);
                event->SetAbsPos(512, 384);
            }
            this->firing = on;
        }
    }
    void Thrust(bool on)
    {
        if (on != this->thrusting)
        {
            inputtest::LinkRawEvent(on ? nInputEvent::KeyDown : nInputEvent::KeyUp, nInputEvent::Keyboard,
                                    nKeyFromName("w"));
            this->thrusting = on;
        }
    }

    bool firing = false;
    bool thrusting = false;
    float yawSum = 0.0f;
    float pitchSum = 0.0f;
};

class EndToEndTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        this->onTestLevel = false;
    }

    /// one frame of the pilot: shot down, it lets go and asks for the
    /// stage again once the text says so (true then), else it flies
    static bool PilotFrame(ScriptedPilot& pilot)
    {
        if (Levels()->IsStageLost())
        {
            pilot.Release();
            if (Hud()->GetText() == "Press 'SPACE' to restart level")
            {
                KeyClick("space");
                return true;
            }
            return false;
        }
        Ptr<Game::Entity> player = Named("Player");
        if (player.isvalid())
        {
            pilot.Fly(player, Enemies());
        }
        return false;
    }
};

/// the stage's special entities carry what the level manager gave them
void ExpectTuned(const char* level)
{
    for (int i = 0; i < StageTable::NumTunings(); i++)
    {
        const StageTable::Tuning& t = StageTable::TuningAt(i);
        if (0 != strcmp(t.level, level))
        {
            continue;
        }
        Ptr<Game::Entity> entity = Managers::EntityManager::Instance()->GetEntityByName(t.entity, true);
        ASSERT_TRUE(entity.isvalid()) << level << " " << t.entity;
        if (t.health)
        {
            auto* health = static_cast<Properties::HealthProperty*>(
                entity->FindProperty(&Properties::HealthProperty::RTTI));
            ASSERT_NE(nullptr, health) << t.entity;
            EXPECT_EQ(t.health, health->health) << t.entity;
        }
        auto* volume = static_cast<Properties::DamageVolumeProperty*>(
            entity->FindProperty(&Properties::DamageVolumeProperty::RTTI));
        ASSERT_NE(nullptr, volume) << t.entity;
        if (t.damageSphere)
        {
            EXPECT_EQ(int(Properties::DamageVolumeProperty::Sphere), volume->shape) << t.entity;
            EXPECT_EQ(t.radius, volume->radius) << t.entity;
            EXPECT_EQ(1, volume->falloff) << t.entity;
            EXPECT_EQ(t.strength, volume->strength) << t.entity;
            EXPECT_EQ(t.damage, volume->damage) << t.entity;
        }
        else
        {
            // the box keeps its defaults but its size
            EXPECT_EQ(int(Properties::DamageVolumeProperty::Box), volume->shape) << t.entity;
            EXPECT_EQ(-1.0f, volume->damage) << t.entity;
            EXPECT_TRUE(t.boxSize.IsEqual(volume->boxSize, 0.0f)) << t.entity;
        }
        if (t.turnGains)
        {
            auto* ai = static_cast<Properties::AIProperty*>(entity->FindProperty(&Properties::AIProperty::RTTI));
            ASSERT_NE(nullptr, ai) << t.entity;
            EXPECT_TRUE(t.gains.IsEqual(ai->GetTurnGains(), 0.0f)) << t.entity;
        }
    }
}

/// lines of the log that tell of a fault
std::string Faults(const std::string& log)
{
    const char* const markers[] = {"rror", "ASSERT", "arning", "failed", "Failed", "no template", "not found",
                                   "skipped", "has no ", "lacks", "missing", "not defined", "no window icon"};
    std::string faults;
    size_t start = 0;
    while (start < log.size())
    {
        const size_t end = std::min(log.find('\n', start), log.size());
        const std::string line = log.substr(start, end - start);
        for (const char* marker : markers)
        {
            if (std::string::npos != line.find(marker))
            {
                faults += line + "\n";
                break;
            }
        }
        start = end + 1;
    }
    return faults;
}
}

TEST_F(EndToEndTest, AScriptedPlayerWinsStageOneAndReachesStageTwo)
{
    this->OpenGame(Frame);
    n_srand(1);
    ScriptedPilot pilot;
    int wellDone = 0;
    int stageTwo = 0;
    int restarts = 0;
    int mostKills = 0;
    // at most ten minutes of game time
    this->RunFrames(64 * 600, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel("stage1");
            return;
        }
        if (this->app->GetCurrentState() == "stage2")
        {
            stageTwo = frame;
            EXPECT_STREQ("Level 2: First Invasion\nKill'em All!", Hud()->GetText().Get());
            this->app->RequestState("Exit");
            return;
        }
        mostKills = std::max(mostKills, Levels()->GetKills());
        if (!wellDone && Hud()->GetText() == "Well Done!")
        {
            wellDone = frame;
            EXPECT_EQ(10, Levels()->GetKills());
        }
        // shot down: the stage again
        restarts += PilotFrame(pilot) ? 1 : 0;
    });
    EXPECT_EQ(10, mostKills);
    ASSERT_GT(wellDone, 0);
    // the text runs out at most 5 s later, the next stage loads after it
    EXPECT_GT(stageTwo, wellDone);
    EXPECT_LE(stageTwo, wellDone + 5 * 64 + 1);
    EXPECT_GE(nPrefServer::Instance()->ReadInt("level"), 2);
    RecordProperty("restarts", restarts);
    this->Finish();
    EXPECT_EQ("", Faults(Log()));
}

TEST_F(EndToEndTest, EveryStageLoadsShowsItsTitleAndSendsItsFirstWave)
{
    this->OpenGame(1.0 / 16.0);
    n_srand(1);
    int stage = 0;
    int loaded = 0;
    std::string seen;
    this->RunFrames(StageTable::NumStages * 120, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel(StageTable::At(0).level);
            return;
        }
        const StageTable::Stage& expected = StageTable::At(stage);
        if (this->app->GetCurrentState() != expected.level)
        {
            return;
        }
        if (!loaded)
        {
            loaded = frame;
            EXPECT_STREQ(expected.title, Hud()->GetText().Get()) << expected.level;
            EXPECT_TRUE(Enemies().empty()) << expected.level;
            ExpectTuned(expected.level);
            return;
        }
        const std::vector<Ptr<Game::Entity>> ships = Enemies();
        if (ships.empty())
        {
            return;
        }
        // the first wave, where the stage's points are, after the title
        EXPECT_GE(frame, loaded + 5 * 16 - 2) << expected.level;
        // the chase camera follows the player; the world camera waits for the wreck
        EXPECT_EQ(Named("Player").get(), Managers::FocusManager::Instance()->GetCameraFocusEntity())
            << expected.level;
        EXPECT_EQ(expected.numRespawnPoints == 1 ? 1u : 2u, ships.size()) << expected.level;
        // no field of harm reaches the player where a stage starts it
        auto* health = static_cast<Properties::HealthProperty*>(
            Named("Player")->FindProperty(&Properties::HealthProperty::RTTI));
        EXPECT_EQ(100, health->health) << expected.level;
        for (const Ptr<Game::Entity>& ship : ships)
        {
            bool atAPoint = false;
            for (int p = 0; p < expected.numRespawnPoints; p++)
            {
                atAPoint |= (PositionOf(ship) - expected.respawnPoints[p]).Len() < 1e-3f;
            }
            EXPECT_TRUE(atAPoint) << expected.level;
        }
        seen += std::string(seen.empty() ? "" : " ") + expected.level;
        if (++stage == StageTable::NumStages)
        {
            this->app->RequestState("Exit");
            return;
        }
        loaded = 0;
        Levels()->SetLevel(StageTable::At(stage).level);
    });
    EXPECT_EQ("stage1 stage2 stage3 stage4 stage5 stage6 stage7 stage8 stage9 stage10", seen);
    this->Finish();
    EXPECT_EQ("", Faults(Log()));
}

//------------------------------------------------------------------------------
//  The pilot's first minute of stage 1 under other seeds: a long stretch
//  of real fighting, rockets of both sides among it, that must leave no
//  fault in the log and nothing for the sanitizers to find. Under seed 4
//  two rockets touch each other and both explode in one frame, at about
//  50 s.
//------------------------------------------------------------------------------
class PilotFlightTest : public EndToEndTest, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(PilotFlightTest, FliesAMinuteOfStageOneWithoutAFault)
{
    this->OpenGame(Frame);
    n_srand(GetParam());
    ScriptedPilot pilot;
    int kills = 0;
    this->RunFrames(64 * 60, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel("stage1");
            return;
        }
        kills = std::max(kills, Levels()->GetKills());
        PilotFrame(pilot);
    });
    EXPECT_GT(kills, 0);
    RecordProperty("kills", kills);
    this->Finish();
    EXPECT_EQ("", Faults(Log()));
}

INSTANTIATE_TEST_SUITE_P(Seeded, PilotFlightTest, ::testing::Values(2u, 3u, 4u));
