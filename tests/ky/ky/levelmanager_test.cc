//------------------------------------------------------------------------------
//  Managers::LevelManager: the stage table, each stage's set-up (post
//  effects, respawn points, music, aiming marker, title), the waves at the
//  respawn points, the kill messages, the stage won with the next stage
//  unlocked and loaded, the end of the game after the last stage, a lost
//  stage restarted, the music that does not repeat and a level that is no
//  stage. The stages are played on the test level (their special entities
//  are missing there).
//------------------------------------------------------------------------------
#include "ky/ky/stagetest.h"

#include "attr/attributes.h"
#include "audio/server.h"
#include "audio3/naudioserver3.h"
#include "db/server.h"
#include "game/gametimesource.h"
#include "game/server.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "managers/focusmanager.h"
#include "ky/respawnproperty.h"
#include "ky/posttechnique.h"
#include "ky/stagetable.h"
#include "mathlib/nmath.h"
#include "misc/nprefserver.h"
#include "renderpath/nrenderpath2.h"
#include "renderpath/nrppass.h"
#include "renderpath/nrpsection.h"
#include "scene/nsceneserver.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlite3query.h"
#include "support/vectornear.h"
#include "variable/nvariableserver.h"

#include <algorithm>
#include <set>

using vectornear::Near;

namespace
{
/// one frame of the stage tests: a stage's 5 s texts last 80 frames
const double Frame = 1.0 / 16.0;
// Frame and this count go together: the wave, milestone and restart checks below add TextFrames to
// the frame a text began in. For example, a title shown from frame 2 ends its period at frame 2 +
// 80 = 82, which is the frame the first wave is expected in.
const int TextFrames = 80;

// One row per stage, in the same order as StageTable, so row i is checked against
// StageTable::At(i) and ExpectedPostEffects[i].
const struct
{
    const char* level;
    const char* title;
    int target;
    // Null only for the last stage; the table test then expects StageTable's next to be nullptr
    // rather than comparing strings.
    const char* next;
    // The name each respawn point entity carries in Attr::Name, and the template the stage table
    // names for its points.
    const char* respawn;
    // How many entries of points are real; nothing past this count is compared.
    int numPoints;
    vector3 points[4];
} ExpectedStages[] = {
    {"stage1", "Level 1: Training\nKill 10 enemies", 10, "stage2", "Respawn", 1, {vector3(-40, 0, -100)}},
    {"stage2", "Level 2: First Invasion\nKill'em All!", 20, "stage3", "Respawn", 2,
     {vector3(-20, 0, -100), vector3(20, 0, -100)}},
    {"stage3", "Level 3: The Lost Station\nKill'em All!", 30, "stage4", "Respawn", 4,
     {vector3(150, 0, 650), vector3(-150, 0, 650), vector3(150, 0, 350), vector3(-150, 0, 350)}},
    {"stage4", "Level 4: Deadly Ghost\nKill'em All!", 30, "stage5", "RespawnAI", 2,
     {vector3(-50, 0, -100), vector3(50, 0, -100)}},
    {"stage5", "Level 5: The Guard\nKill'em All!", 30, "stage6", "RespawnAI", 2,
     {vector3(-50, 0, -100), vector3(50, 0, -100)}},
    {"stage6", "Level 6: Maze\nKill'em All!", 30, "stage7", "RespawnAI", 2, {vector3(-40, 0, 0), vector3(-20, 0, 0)}},
    {"stage7", "Level 7: Invisible\nKill'em All!", 30, "stage8", "Respawn", 4,
     {vector3(150, 0, 100), vector3(-150, 0, 100), vector3(150, 0, -100), vector3(-150, 0, -100)}},
    {"stage8", "Level 8: The Lost Station 2\nKill'em All!", 30, "stage9", "Respawn", 4,
     {vector3(150, 0, 650), vector3(-150, 0, 650), vector3(150, 0, 350), vector3(-150, 0, 350)}},
    {"stage9", "Level 9: Sanctuary Of Grey\nKill'em All!", 30, "stage10", "RespawnAI", 2,
     {vector3(-40, 0, 0), vector3(-20, 0, 0)}},
    {"stage10", "Level 10: Strange Planets\nKill'em All!", 40, nullptr, "RespawnAI", 2,
     {vector3(-40, 0, 0), vector3(-20, 0, 0)}},
};

/// "Saturation", "Balance", "HdrBloomScale", "HdrBrightPassThreshold",
/// "HdrBrightPassOffset", "CameraFocus", "NoiseIntensity", "NoiseScale",
/// "NoiseFrequency" of each stage
const struct
{
    // The fields follow the order of the variable names listed above, and rows follow
    // ExpectedStages.
    float saturation;
    vector4 balance;
    // bloom and threshold, together with intensity, choose the post pass technique through
    // PostTechnique::For, so they decide which technique the render path must show.
    float bloom, threshold, offset;
    // Only x and y vary between stages; z and w are zero in every row.
    vector4 focus;
    float intensity, scale, frequency;
} ExpectedPostEffects[] = {
    {0, vector4(1, 0.6f, 0, 1), 1, 1, 1, vector4(100, 346.63f, 0, 0), 0.02f, 10, 25},
    {1, vector4(0.62f, 1, 0.68f, 1), 1, 1, 1, vector4(100, 151.12f, 0, 0), 0.02f, 10, 25},
    {0, vector4(0.53f, 0.63f, 1, 1), 1, 0.5f, 0.7f, vector4(100, 346.63f, 0, 0), 0.02f, 10, 25},
    {0.51f, vector4(1, 1, 1, 1), 1, 0.9f, 0, vector4(100, 140.56f, 0, 0), 0.06f, 42.29f, 25},
    {0.31f, vector4(1, 0.63f, 0.5f, 1), 1, 1, 1, vector4(100, 151, 0, 0), 0, 10, 25},
    {0.45f, vector4(1, 1, 1, 1), 1, 1, 1, vector4(100, 212.22f, 0, 0), 0.02f, 10, 25},
    {1, vector4(0.34f, 0.6f, 1, 1), 1, 0.7f, 0.8f, vector4(100, 200, 0, 0), 0, 10, 25},
    {0, vector4(1, 0.63f, 0.53f, 1), 1, 0.5f, 0.7f, vector4(100, 346.63f, 0, 0), 0.02f, 10, 25},
    {0, vector4(0.87f, 0.87f, 0.87f, 1), 1, 1, 1, vector4(100, 151.12f, 0, 0), 0.02f, 10, 25},
    {0.49f, vector4(0.76f, 0.85f, 1, 1), 0.2f, 0.1f, 0.1f, vector4(100, 126.68f, 0, 0), 0.02f, 10, 25},
};

// Reads a float from the variable server by name, looking up its handle first, so the checks see
// what the stage set-up wrote.
float Float(const char* name)
{
    nVariableServer* vars = nVariableServer::Instance();
    return vars->GetFloatVariable(vars->GetVariableHandle(name));
}

// Same lookup as Float, for vector variables such as Balance and CameraFocus.
vector4 Vector(const char* name)
{
    nVariableServer* vars = nVariableServer::Instance();
    return vars->GetVectorVariable(vars->GetVariableHandle(name));
}

void ExpectVector(const vector4& expected, const vector4& actual, const char* what)
{
    // Compares with a tolerance of 1e-5 per component and names the variable and all four actual
    // components when the check fails.
    EXPECT_TRUE(expected.IsEqual(actual, 1e-5f)) << what << ": " << actual.x << ", " << actual.y << ", " << actual.z
                                                 << ", " << actual.w;
}

/// how often the audio server holds the entity
int TimesAttached(Audio::Entity* entity)
{
    // Counts every slot that holds this entity, so a result of 1 shows the music was attached once
    // and not added again by a later load; 0 would mean it is not attached.
    int n = 0;
    Audio::Server* audio = Audio::Server::Instance();
    for (int i = 0; i < audio->GetNumEntities(); i++)
    {
        n += (audio->GetEntityAt(i) == entity) ? 1 : 0;
    }
    return n;
}

/// the slots of the respawn points the ships stand at, in order
std::string Slots(const std::vector<Ptr<Game::Entity>>& ships, const vector3* points)
{
    // A multiset keeps duplicates, so two ships at the one point of stage 1 give "0 0" rather than
    // "0".
    std::multiset<int> found;
    for (const Ptr<Game::Entity>& ship : ships)
    {
        // Each ship is tested against all four slots of the table's points; a ship near no point
        // adds nothing.
        for (int i = 0; i < 4; i++)
        {
            if (Near(points[i], StageTest::PositionOf(ship)))
            {
                found.insert(i);
            }
        }
    }
    std::string slots;
    // The multiset iterates in ascending order, so ships at points 3 and 0 give "0 3" whatever
    // order they were spawned in.
    for (int slot : found)
    {
        slots += (slots.empty() ? "" : " ") + std::to_string(slot);
    }
    // Empty when no ship stands at any of the points.
    return slots;
}

/// the technique the render path's post pass draws with
std::string PostPassTechnique()
{
    // Looks in the "default" section only and takes the first pass named "post".
    nRenderPath2* renderPath = nSceneServer::Instance()->GetRenderPath();
    nRpSection& section = renderPath->GetSection(renderPath->FindSectionIndex("default"));
    for (int i = 0; i < section.GetNumPasses(); i++)
    {
        if (section.GetPass(i).GetName() == "post")
        {
            return section.GetPass(i).GetTechnique().Get();
        }
    }
    // A readable value that makes the comparison fail with a clear message instead of throwing
    // away the result.
    return "no post pass";
}

class LevelManagerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        // Seeded after the base set-up, so every test starts from the same random state and the
        // wave pairs and music tracks repeat from run to run.
        n_srand(4242);
    }
};
}

// From the cases: bloom is drawn when its scale is nonzero and the threshold lies below 1; grain
// is drawn when its intensity is nonzero, even negative (-0.1 keeps the grain). With neither, the
// plain technique is chosen.
TEST(PostTechnique, BloomAndGrainOnlyWhereTheyShow)
{
    const struct
    {
        float bloom, threshold, grain;
        const char* technique;
    } cases[] = {
        {1.0f, 0.5f, 0.02f, "tPost"},
        {1.0f, 0.5f, 0.0f, "tPostNoGrain"},
        {0.0f, 0.5f, 0.02f, "tPostNoBloom"},
        {1.0f, 1.0f, 0.02f, "tPostNoBloom"},  // nothing of an 8-bit picture lies above 1
        {-0.5f, 0.9f, 0.0f, "tPostNoGrain"},  // a negative scale darkens: still drawn
        {1.0f, 1.0f, 0.0f, "tPostPlain"},
        {0.0f, 0.0f, -0.1f, "tPostNoBloom"},
    };
    // The inputs are streamed with each failure so the case at fault can be named.
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.technique, PostTechnique::For(c.bloom, c.threshold, c.grain))
            << c.bloom << " " << c.threshold << " " << c.grain;
    }
}

TEST_F(LevelManagerTest, TheStageTableHoldsTheTenStages)
{
    // Asserted first so the loop over ExpectedStages cannot index past its ten rows.
    ASSERT_EQ(10, StageTable::NumStages);
    for (int i = 0; i < StageTable::NumStages; i++)
    {
        const auto& expected = ExpectedStages[i];
        const StageTable::Stage& stage = StageTable::At(i);
        // Find must return the very row At returns, not an equal copy.
        EXPECT_EQ(&stage, StageTable::Find(expected.level));
        EXPECT_STREQ(expected.title, stage.title);
        EXPECT_EQ(expected.target, stage.killTarget) << expected.level;
        if (expected.next)
        {
            EXPECT_STREQ(expected.next, stage.next);
        }
        else
        {
            EXPECT_EQ(nullptr, stage.next);
        }
        EXPECT_STREQ(expected.respawn, stage.respawnTemplate);
        // Asserted so a wrong count stops before respawnPoints is read past what the stage holds.
        ASSERT_EQ(expected.numPoints, stage.numRespawnPoints) << expected.level;
        for (int p = 0; p < expected.numPoints; p++)
        {
            EXPECT_TRUE(Near(expected.points[p], stage.respawnPoints[p])) << expected.level << " point " << p;
        }
    }
    // The menu level and a name past the last stage are not stages: Find yields null for both.
    EXPECT_EQ(nullptr, StageTable::Find("stageMenu"));
    EXPECT_EQ(nullptr, StageTable::Find("stage11"));
    EXPECT_STREQ("Well Done! That's The End Of Kryvane Episode I!\nWelcome to www.t81m6-software.example",
                 StageTable::ClosingMessage());

    // the special entities: the ghosts' and the cruisers' spheres, the
    // guard's box and turn gains
    std::string tunings;
    // Each tuning row becomes one line: level, entity, health, then for the damage sphere, damage
    // box and turn gains a flag and three values; %g prints 200 rather than 200.000000.
    for (int i = 0; i < StageTable::NumTunings(); i++)
    {
        const StageTable::Tuning& t = StageTable::TuningAt(i);
        // Lines longer than the buffer would be cut by snprintf and fail the comparison.
        char line[160];
        snprintf(line, sizeof(line), "%s %s h%d s%d:%g,%g,%g b%d:%g,%g,%g g%d:%g,%g,%g\n", t.level, t.entity,
                 t.health, t.damageSphere, t.radius, t.strength, t.damage, t.damageBox, t.boxSize.x, t.boxSize.y,
                 t.boxSize.z, t.turnGains, t.gains.x, t.gains.y, t.gains.z);
        tunings += line;
    }
    // Groups whose flag is 0 hold zeros, so only the flagged group of each row carries values.
    EXPECT_EQ("stage4 Ghost h0 s1:200,10,-10 b0:0,0,0 g0:0,0,0\n"
              "stage5 Guard h0 s0:0,0,0 b1:2500,1500,2500 g1:1,1,0\n"
              "stage7 DC0 h7000 s1:200,30,-10 b0:0,0,0 g0:0,0,0\n"
              "stage7 DC2 h7000 s1:200,30,-10 b0:0,0,0 g0:0,0,0\n"
              "stage7 DC5 h7000 s1:200,30,-10 b0:0,0,0 g0:0,0,0\n"
              "stage7 DC7 h7000 s1:200,30,-10 b0:0,0,0 g0:0,0,0\n"
              "stage8 BladeBigR h25000 s1:120,10,-10 b0:0,0,0 g0:0,0,0\n"
              "stage9 Ghost h0 s1:200,10,-10 b0:0,0,0 g0:0,0,0\n"
              "stage10 Ghost0 h0 s1:200,10,-10 b0:0,0,0 g0:0,0,0\n"
              "stage10 Ghost1 h0 s1:200,10,-10 b0:0,0,0 g0:0,0,0\n",
              tunings);
}

TEST_F(LevelManagerTest, EachStageSetsItsPostEffectsRespawnPointsMusicMarkerAndTitle)
{
    // Each frame advances the clock by 1/16 s.
    this->OpenGame(Frame);
    // one stage a frame: each frame checks the stage it loaded and asks for
    // the next
    this->RunFrames(20, [&](int frame) {
        // Frame 1 gives -1: nothing is checked and stage1 is requested. Frame 2 checks stage1 and
        // requests stage2, and so on to frame 11, which checks stage10 and requests Exit.
        const int checked = frame - 2;
        if (checked >= 0)
        {
            const auto& expected = ExpectedStages[checked];
            SCOPED_TRACE(expected.level);
            // The application state carries the level's name once the stage has loaded.
            EXPECT_STREQ(expected.level, this->app->GetCurrentState().Get());
            Managers::LevelManager* levels = Levels();
            EXPECT_EQ(0, levels->GetKills());
            EXPECT_FALSE(levels->IsStageLost());
            EXPECT_FALSE(nAudioServer3::Instance()->IsMuted());
            EXPECT_FALSE(Game::GameTimeSource::Instance()->IsPaused());

            // the title for 5 s, no wave while it shows
            EXPECT_STREQ(expected.title, Hud()->GetText().Get());
            EXPECT_EQ(5.0, Hud()->GetDisplayTime());
            // No wave comes while the title shows, so no enemy exists in the frame the stage
            // loaded.
            EXPECT_TRUE(Enemies().empty());

            const auto& post = ExpectedPostEffects[checked];
            EXPECT_FLOAT_EQ(post.saturation, Float("Saturation"));
            ExpectVector(post.balance, Vector("Balance"), "Balance");
            EXPECT_FLOAT_EQ(post.bloom, Float("HdrBloomScale"));
            EXPECT_FLOAT_EQ(post.threshold, Float("HdrBrightPassThreshold"));
            EXPECT_FLOAT_EQ(post.offset, Float("HdrBrightPassOffset"));
            ExpectVector(post.focus, Vector("CameraFocus"), "CameraFocus");
            EXPECT_FLOAT_EQ(post.intensity, Float("NoiseIntensity"));
            EXPECT_FLOAT_EQ(post.scale, Float("NoiseScale"));
            EXPECT_FLOAT_EQ(post.frequency, Float("NoiseFrequency"));
            // The expected technique is derived from the row's own values, so this checks the
            // choice the manager made, not a fixed name.
            EXPECT_EQ(PostTechnique::For(post.bloom, post.threshold, post.intensity), PostPassTechnique())
                << "the post pass draws with the cheapest technique for the stage's values";

            for (int p = 0; p < expected.numPoints; p++)
            {
                // Indices past numPoints are not asked for here.
                Game::Entity* point = levels->GetRespawnPoint(p);
                ASSERT_NE(nullptr, point) << p;
                EXPECT_TRUE(point->IsActive());
                EXPECT_STREQ(expected.respawn, point->GetString(Attr::Name).Get());
                EXPECT_TRUE(Near(expected.points[p], PositionOf(point)));
                auto* respawn = static_cast<Properties::RespawnProperty*>(
                    point->FindProperty(&Properties::RespawnProperty::RTTI));
                ASSERT_NE(nullptr, respawn);
                EXPECT_STREQ("EnemyChRl", respawn->GetCategoryName().Get());
                EXPECT_STREQ("EnemyChRl", respawn->GetTemplateName().Get());
            }

            // a track of seven, on the audio server once
            Audio::Entity* music = levels->GetMusic();
            ASSERT_NE(nullptr, music);
            // Tracks are numbered 0 to 6, and the resource name follows the number, e.g. track 3
            // is "Music3".
            EXPECT_GE(levels->GetLastMusic(), 0);
            EXPECT_LE(levels->GetLastMusic(), 6);
            EXPECT_EQ("Music" + std::to_string(levels->GetLastMusic()), music->GetResourceName().Get());
            // Loads come back to back here, so a music entity left over from the previous stage
            // would show up as a count above 1.
            EXPECT_EQ(1, TimesAttached(music));

            // the marker 50 units in front of the player
            VFX::TextEffect* marker = levels->GetCrosshair();
            ASSERT_NE(nullptr, marker);
            EXPECT_TRUE(marker->IsPlaying());
            EXPECT_STREQ("+", marker->GetText().Get());
            EXPECT_EQ(Named("Player").get(), marker->GetEntity());
            // The marker sits in the player's local frame, 50 units along -z.
            EXPECT_TRUE(Near(vector3(0.0f, 0.0f, -50.0f), marker->GetLocalTransform().Translation()));
        }
        // The last check ends the run instead of loading a stage past the table.
        if (checked + 1 < StageTable::NumStages)
        {
            this->PlayOnTestLevel(ExpectedStages[checked + 1].level);
        }
        else
        {
            this->app->RequestState("Exit");
        }
    });
    // Frames 1 to 11 ran: ten checks plus the first frame that only loads stage1.
    EXPECT_EQ(11, this->app->frames);

    // the special entities the test level lacks are reported, once each
    this->Finish();
    const std::string log = Log();
    // The stage10 ghosts carry suffixes; the plain name "Ghost" is used in two stages, so it is
    // checked below with each level's full line.
    for (const char* name : {"Ghost0", "Ghost1", "Guard", "DC0", "DC2", "DC5", "DC7", "BladeBigR"})
    {
        const std::string line = std::string("has no entity '") + name + "' to tune, skipped";
        EXPECT_NE(std::string::npos, log.find(line)) << name << "\n" << log;
    }
    EXPECT_NE(std::string::npos, log.find("level 'stage4' has no entity 'Ghost' to tune, skipped")) << log;
    EXPECT_NE(std::string::npos, log.find("level 'stage9' has no entity 'Ghost' to tune, skipped")) << log;
}

namespace
{
/// plays a stage on the test level and kills every wave as it appears;
/// notes each wave's respawn slots and the HUD's text in its frame
class WaveTest : public LevelManagerTest
{
protected:
    // frame is the frame the wave's ships were first seen, slots their respawn points as Slots
    // writes them, text the HUD text in that frame.
    struct Wave
    {
        int frame;
        std::string slots;
        std::string text;
    };

    /// after the last wave the frames go to the script, which ends the run
    std::vector<Wave> Play(const char* level, int maxWaves,
                           const std::function<void(int frame)>& then = std::function<void(int)>())
    {
        // The level must be in the stage table, as its respawn points are needed to name the
        // slots.
        const StageTable::Stage* stage = StageTable::Find(level);
        std::vector<Wave> waves;
        // Unique ids of every ship already counted, so a ship alive across frames is not taken for
        // a new wave.
        std::set<int> seen;
        this->RunFrames(1000, [&](int frame) {
            // Frame 1 only loads the stage; waves are looked for from frame 2.
            if (1 == frame)
            {
                this->PlayOnTestLevel(level);
                return;
            }
            // Once enough waves are noted, every later frame goes to then, which must request Exit
            // itself; without then the run ends here.
            if (int(waves.size()) >= maxWaves)
            {
                if (then)
                {
                    then(frame);
                }
                else
                {
                    this->app->RequestState("Exit");
                }
                return;
            }
            std::vector<Ptr<Game::Entity>> fresh;
            for (const Ptr<Game::Entity>& ship : Enemies())
            {
                // insert reports true only for an id not yet seen.
                if (seen.insert(ship->GetUniqueId()).second)
                {
                    fresh.push_back(ship);
                }
            }
            if (fresh.empty())
            {
                return;
            }
            // no ship while a text shows but the one the wave brought
            waves.push_back({frame, Slots(fresh, stage->respawnPoints), Hud()->GetText().Get()});
            // The last wave's ships are left alive for then to deal with.
            if (int(waves.size()) >= maxWaves)
            {
                return;
            }
            for (const Ptr<Game::Entity>& ship : fresh)
            {
                // Killed in the wave's own frame; they are dead in the next, and the following
                // wave comes one frame after that.
                Kill(ship);
            }
        });
        return waves;
    }
};
}

TEST_F(WaveTest, OneAndTwoPointStagesSendTheirWavesOnceTheTitleIsGone)
{
    const struct
    {
        const char* level;
        const char* slots;
    } cases[] = {{"stage1", "0"}, {"stage2", "0 1"}, {"stage6", "0 1"}};
    for (const auto& c : cases)
    {
        // The game is opened again for each case, so frames and kills start over.
        this->OpenGame(Frame);
        const std::vector<Wave> waves = this->Play(c.level, 3);
        // Asserted so the index checks below stay in bounds.
        ASSERT_EQ(3u, waves.size()) << c.level;
        // the title's 80 frames from frame 2 (its period began with the
        // menu's text in frame 1), the message in the last of them, the
        // ships one frame later
        EXPECT_EQ(2 + TextFrames, waves[0].frame) << c.level;
        for (const Wave& wave : waves)
        {
            EXPECT_EQ(c.slots, wave.slots) << c.level;
            // Empty because no text shows in a frame that brings ships.
            EXPECT_EQ("", wave.text) << c.level;
        }
        // each wave comes in the frame after the last ship died
        EXPECT_EQ(waves[0].frame + 2, waves[1].frame);
        EXPECT_EQ(waves[1].frame + 2, waves[2].frame);
        // The third wave is left alive, so two waves were killed: stage1 gives 2 kills, stage2 and
        // stage6 give 4.
        EXPECT_EQ(2 * StageTable::Find(c.level)->numRespawnPoints, Levels()->GetKills()) << c.level;
    }
}

TEST_F(WaveTest, FourPointStagesSendDiagonalPairs)
{
    for (const char* level : {"stage3", "stage7", "stage8"})
    {
        this->OpenGame(Frame);
        // 14 waves (28 kills, two kill messages between them): both pairs
        // come up but for a chance of one in eight thousand
        const std::vector<Wave> waves = this->Play(level, 14);
        ASSERT_EQ(14u, waves.size()) << level;
        std::set<std::string> pairs;
        for (const Wave& wave : waves)
        {
            // A four-point stage sends a diagonal pair of points, never two neighbours.
            EXPECT_TRUE("0 3" == wave.slots || "1 2" == wave.slots) << level << ": " << wave.slots;
            pairs.insert(wave.slots);
        }
        // Each wave after the first repeats the first pair with a chance of one in two, so all 13
        // repeat with 1 in 8192: the test fails that rarely.
        EXPECT_EQ(2u, pairs.size()) << level;
    }
}

TEST_F(WaveTest, StageOneWinsAfterTwoLastShipsAndLoadsStageTwoUnlocked)
{
    const struct
    {
        int stored;
        int after;
    } cases[] = {{0, 2}, {5, 5}};
    for (const auto& c : cases)
    {
        this->OpenGame(Frame);
        nPrefServer::Instance()->WriteInt("level", c.stored);
        std::string texts;
        int lastWave = 0;
        int wonFrame = 0;
        int requestFrame = 0;
        // Nine waves: eight single ships killed as they come, then the ninth with two ships, which
        // then kills.
        const std::vector<Wave> waves = this->Play("stage1", 9, [&](int frame) {
            // The first frame given to then follows the frame the ninth wave was noted in, so
            // lastWave is that wave's frame; both ships are killed here, bringing the kills to 10.
            if (0 == lastWave)
            {
                lastWave = frame - 1;
                for (const Ptr<Game::Entity>& ship : Enemies())
                {
                    Kill(ship);
                }
            }
            const nString text = Hud()->GetText();
            // Checked once, in the first frame the win text shows.
            if (0 == wonFrame && text == "Well Done!")
            {
                wonFrame = frame;
                EXPECT_EQ(10, Levels()->GetKills());
                EXPECT_STREQ("stage2", Hud()->GetNextLevel().Get());
                EXPECT_EQ(c.after, nPrefServer::Instance()->ReadInt("level"));
            }
            // The next stage is requested while stage1 is still current; the level name already
            // shows stage2 and the audio is muted.
            if (0 == requestFrame && this->app->GetRequestedState() == "stage2")
            {
                requestFrame = frame;
                EXPECT_STREQ("stage2", Levels()->GetLevelName().Get());
                EXPECT_TRUE(nAudioServer3::Instance()->IsMuted());
            }
            // One frame after the request the new stage is current and its title shows.
            if (requestFrame && frame == requestFrame + 1)
            {
                EXPECT_STREQ("stage2", this->app->GetCurrentState().Get());
                EXPECT_STREQ("Level 2: First Invasion\nKill'em All!", text.Get());
                this->app->RequestState("Exit");
            }
        });
        ASSERT_EQ(9u, waves.size());
        // eight kills: two ships at the one point and the message
        EXPECT_EQ("0 0", waves[8].slots);
        EXPECT_EQ("2 More To Go!", waves[8].text);
        // killed in the frame after the wave, dead in the next
        EXPECT_EQ(lastWave + 2, wonFrame);
        // the last ships' message ran its 5 s (80 frames) from the frame
        // the wave was sent, one before the ships came
        EXPECT_EQ(lastWave - 1 + TextFrames, requestFrame);
        // The preference keeps its value after the next stage has loaded.
        EXPECT_EQ(c.after, nPrefServer::Instance()->ReadInt("level"));
    }
}

TEST_F(LevelManagerTest, EveryTenthKillSaysHowManyAreStillToGo)
{
    this->OpenGame(Frame);
    std::string texts;
    this->RunFrames(400, [&](int frame) {
        if (1 == frame)
        {
            this->PlayOnTestLevel("stage3");
            return;
        }
        // ten kills a frame once the title is gone
        if (frame > 2 + TextFrames && frame % 2 && Levels()->GetKills() < 30)
        {
            for (int i = 0; i < 10; i++)
            {
                Levels()->AddKill();
            }
        }
        // A text is appended only when it differs from the last one appended, found after the last
        // '|', so a text held over many frames is noted once.
        if (Hud()->IsTextShowing() && (texts.empty() || texts.substr(texts.rfind('|') + 1) != Hud()->GetText().Get()))
        {
            texts += std::string("|") + Hud()->GetText().Get();
        }
        // The run ends once three milestones were shown and the win text replaced the last.
        if (3 == Levels()->GetMilestonesShown() && Hud()->GetText() == "Well Done!")
        {
            this->app->RequestState("Exit");
        }
    });
    // the last milestone's "0 More To Go!" is replaced in its own frame
    EXPECT_EQ("|Level 3: The Lost Station\nKill'em All!|20 More To Go!|10 More To Go!|Well Done!", texts);
}

TEST_F(LevelManagerTest, TheLastStageEndsTheGameTenSecondsAfterItsTitle)
{
    this->OpenGame(Frame);
    std::string closing;
    this->RunFrames(400, [&](int frame) {
        if (1 == frame)
        {
            this->PlayOnTestLevel("stage10");
        }
        else if (2 == frame)
        {
            // Forty kills reach stage10's target at once.
            for (int i = 0; i < 40; i++)
            {
                Levels()->AddKill();
            }
        }
        else if (3 == frame)
        {
            // Read in the frame after the kills: the closing text shows for 10 s, with no next
            // level.
            closing = Hud()->GetText().Get();
            EXPECT_EQ(10.0, Hud()->GetDisplayTime());
            EXPECT_TRUE(Hud()->GetNextLevel().IsEmpty());
        }
    });
    EXPECT_EQ(StageTable::ClosingMessage(), closing);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
    // 10 s (160 frames) from the title shown at the load before frame 2
    EXPECT_EQ(1 + 160, this->app->frames);
    this->Finish();
    // the planets the test level lacks are reported once
    const std::string log = Log();
    const std::string line = "level 'stage10' has no entity 'MechPlanetR' to spin, skipped";
    ASSERT_NE(std::string::npos, log.find(line)) << log;
    // The first and the last match are the same, so the line was logged once.
    EXPECT_EQ(log.find(line), log.rfind(line));
}

TEST_F(LevelManagerTest, ALostStageRestartsWithTheSpaceKey)
{
    this->OpenGame(Frame);
    int restartShown = 0;
    int reloaded = 0;
    this->RunFrames(300, [&](int frame) {
        // The branches are tested in order, so frames 1, 3 and 4 never take the restart branches
        // below.
        if (1 == frame)
        {
            this->PlayOnTestLevel("stage2");
        }
        else if (3 == frame)
        {
            // Killing the player in frame 3 loses the stage, which frame 4 checks.
            Kill(Named("Player"));
        }
        else if (4 == frame)
        {
            EXPECT_TRUE(Levels()->IsStageLost());
            EXPECT_EQ(nullptr, Levels()->GetCrosshair());
            EXPECT_TRUE(Game::GameTimeSource::Instance()->IsPaused());
            // the world camera shows the wreck and takes the input from it
            Ptr<Game::Entity> camera = Named("WorldCamera");
            ASSERT_TRUE(camera.isvalid());
            EXPECT_EQ(camera.get(), Managers::FocusManager::Instance()->GetInputFocusEntity());
            EXPECT_EQ(camera.get(), Managers::FocusManager::Instance()->GetCameraFocusEntity());
        }
        else if (0 == restartShown && Hud()->GetText() == "Press 'SPACE' to restart level")
        {
            restartShown = frame;
            // no wave while the text shows
            EXPECT_TRUE(Enemies().empty());
            KeyClick("space");
        }
        else if (restartShown && frame == restartShown + 1)
        {
            // The key click requests the same stage again in the next frame.
            EXPECT_STREQ("stage2", this->app->GetRequestedState().Get());
        }
        else if (restartShown && frame == restartShown + 2)
        {
            // The reload is done two frames after the text: the stage is no longer lost and its
            // title shows again.
            reloaded = frame;
            EXPECT_FALSE(Levels()->IsStageLost());
            EXPECT_FALSE(Game::GameTimeSource::Instance()->IsPaused());
            EXPECT_NE(nullptr, Levels()->GetCrosshair());
            EXPECT_STREQ("Level 2: First Invasion\nKill'em All!", Hud()->GetText().Get());
            this->app->RequestState("Exit");
        }
    });
    // the title ran out first, the restart text came in the same frame
    EXPECT_EQ(2 + TextFrames - 1, restartShown);
    EXPECT_EQ(restartShown + 2, reloaded);
    this->Finish();
    // The world camera that takes the input focus must not be reported as lacking an input
    // property.
    EXPECT_EQ(std::string::npos, Log().find("has no input property"));
}

TEST_F(LevelManagerTest, ALevelThatIsNoStageGetsMusicAndTheMarkerOnly)
{
    this->OpenGame(Frame);
    this->RunFrames(120, [&](int frame) {
        if (1 == frame)
        {
            Levels()->SetLevel("test");
            return;
        }
        EXPECT_STREQ("test", this->app->GetCurrentState().Get());
        // no title, and the menu left none behind
        EXPECT_FALSE(Hud()->IsTextShowing()) << frame;
        EXPECT_TRUE(Enemies().empty()) << frame;
        // The test level is not in the stage table, so it gets no respawn points.
        EXPECT_EQ(nullptr, Levels()->GetRespawnPoint(0));
        EXPECT_NE(nullptr, Levels()->GetCrosshair());
        EXPECT_EQ(1, TimesAttached(Levels()->GetMusic()));
    });
    // All 120 frames ran, as nothing requested Exit.
    EXPECT_EQ(120, this->app->frames);
}

TEST_F(LevelManagerTest, TheSameTrackNeverPlaysTwiceInARowButTrackZero)
{
    this->OpenGame(Frame);
    std::vector<int> tracks;
    this->RunFrames(60, [&](int frame) {
        // Frame 1 only loads; frames 2 to 60 each note the track of the load in the frame before,
        // 59 in all.
        if (frame > 1)
        {
            tracks.push_back(Levels()->GetLastMusic());
            EXPECT_EQ(1, TimesAttached(Levels()->GetMusic()));
        }
        // The stage is loaded again every frame, so each frame draws a new track.
        this->PlayOnTestLevel("stage1");
    });
    ASSERT_EQ(59u, tracks.size());
    std::set<int> distinct(tracks.begin(), tracks.end());
    // At least five of the seven tracks come up in 59 loads with the fixed seed.
    EXPECT_GE(distinct.size(), 5u);
    for (size_t i = 1; i < tracks.size(); i++)
    {
        // Two equal tracks in a row are allowed only when both are track 0.
        EXPECT_TRUE(tracks[i] != tracks[i - 1] || 0 == tracks[i]) << i << ": " << tracks[i];
    }
}

TEST_F(LevelManagerTest, WhileEnemiesLiveNoFrameQueriesTheDatabase)
{
    this->OpenGame(Frame);
    int waveFrame = 0;
    int checked = 0;
    int killFrame = 0;
    std::set<int> before;
    this->RunFrames(300, [&](int frame) {
        // a deleted entity (a rocket that hit) takes its row with it
        std::set<int> live;
        Managers::EntityManager* entities = Managers::EntityManager::Instance();
        for (int i = 0; i < entities->GetNumEntities(); i++)
        {
            if (entities->GetEntityAt(i).isvalid())
            {
                live.insert(entities->GetEntityAt(i)->GetUniqueId());
            }
        }
        // True when an entity present in the previous frame is gone in this one.
        const bool deleted = !std::includes(live.begin(), live.end(), before.begin(), before.end());
        before = live;
        if (1 == frame)
        {
            this->PlayOnTestLevel("stage2");
        }
        else if (0 == waveFrame && !Enemies().empty())
        {
            waveFrame = frame;
        }
        else if (waveFrame && checked < 60)
        {
            // the ships fly, aim, fire and are shown without a query
            ASSERT_EQ(2u, Enemies().size()) << frame;
            // Frames in which an entity was deleted are skipped, as a deletion removes a row from
            // the database.
            if (!deleted)
            {
                EXPECT_EQ(0, nSQLite3Query::queryCount) << frame;
            }
            // After 60 checked frames one ship is killed, to show the counter does register a
            // query.
            if (++checked == 60)
            {
                Kill(Enemies()[0]);
                killFrame = frame;
            }
        }
        else if (killFrame && frame == killFrame + 1)
        {
            // the counter counts: a dead ship's row leaves the database
            EXPECT_GT(nSQLite3Query::queryCount, 0);
            this->app->RequestState("Exit");
        }
    });
    EXPECT_EQ(60, checked);
}

TEST_F(LevelManagerTest, AMissingRespawnTemplateOrPreferenceIsReportedAndSkipped)
{
    this->OpenGame(Frame);
    this->RunFrames(200, [&](int frame) {
        if (1 == frame)
        {
            this->PlayOnTestLevel("stage2");
        }
        else if (2 == frame)
        {
            // the world database loses the respawn template; the stage is
            // set up again on it
            Db::Server::Instance()->GetSqlDatabase()->DeleteRow("_Entities",
                                                                "_Type='TEMPLATE' AND _Category='Respawn'");
            Game::Server* game = this->app->GetGameServer();
            Ptr<Managers::FactoryManager> factory = Managers::FactoryManager::Instance();
            game->RemoveManager(factory);
            game->AddManager(factory);
            Levels()->OnLoad();
            EXPECT_EQ(nullptr, Levels()->GetRespawnPoint(0));
            EXPECT_EQ(nullptr, Levels()->GetRespawnPoint(1));
            // and the preferences go
            nPrefServer::Instance()->Close();
        }
        else if (120 == frame)
        {
            // the title ran out: no wave without points, the stage goes on
            EXPECT_FALSE(Hud()->IsTextShowing());
            EXPECT_TRUE(Enemies().empty());
            // Twenty kills reach stage2's target, as no ships come to be killed.
            for (int i = 0; i < 20; i++)
            {
                Levels()->AddKill();
            }
        }
        else if (130 == frame)
        {
            EXPECT_STREQ("Well Done!", Hud()->GetText().Get());
            this->app->RequestState("Exit");
        }
    });
    // The run ended at frame 130 as requested.
    EXPECT_EQ(130, this->app->frames);
    // Opened again before the log is read and the test ends.
    nPrefServer::Instance()->Open();
    this->Finish();
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("no template entity with category='Respawn' and template='Respawn'")) << log;
    const std::string pref = "no preferences to keep the unlocked stage 'stage3' in, skipped";
    ASSERT_NE(std::string::npos, log.find(pref)) << log;
    // The missing preferences are reported once for the one win.
    EXPECT_EQ(log.find(pref), log.rfind(pref));
}
