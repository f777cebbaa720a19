//------------------------------------------------------------------------------
//  ky/levelmanager.cc
//------------------------------------------------------------------------------
#include "ky/levelmanager.h"

#include "application/app.h"
#include "application/gamestatehandler.h"
#include "attr/attributes.h"
#include "audio/server.h"
#include "audio3/naudioserver3.h"
#include "game/gametimesource.h"
#include "ky/aiproperty.h"
#include "ky/damagevolumeproperty.h"
#include "ky/ggmanager.h"
#include "ky/healthproperty.h"
#include "ky/posttechnique.h"
#include "ky/randomfraction.h"
#include "ky/respawn.h"
#include "ky/respawnproperty.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "misc/nprefserver.h"
#include "msg/moverotate.h"
#include "variable/nvariableserver.h"
#include "vfx/server.h"

#include <cstdlib>

VL_IMPLEMENT_FACTORY(Managers::LevelManager, Game::Manager)
N_IMPLEMENT_SINGLETON(Managers::LevelManager)

namespace Managers
{
namespace
{
// Track names run Music0, Music1 and so on, one per index that StartMusic draws below this count.
const int NumMusicTracks = 7;
/// seconds the titles and kill messages stay
const double MessageTime = 5.0;
/// seconds the closing message stays
const double ClosingTime = 10.0;
/// the category and template of every wave's ships
const char* const EnemyName = "EnemyChRl";

// Every name lookup in this file goes through here; an invalid Ptr means no such entity.
Ptr<Game::Entity> LiveEntity(const char* name)
{
    return EntityManager::Instance()->GetEntityByName(name, true);
}
}

//------------------------------------------------------------------------------
LevelManager::LevelManager() :
    levelName("stageMenu"),
    lastMusic(0),
    // the first level (the menu) loads before this manager exists: nothing
    // clears the flag until a level loads under it
    stageLost(true),
    kills(0),
    milestonesShown(0),
    milestonesMax(-1),
    unlocked(false),
    planetsReported(false)
{
    // Registers the singleton so Instance() works for HealthProperty and the rest; milestonesMax
    // -1 above means the milestone count is still to be computed from the stage's kill target.
    N_SINGLETON_CONSTRUCT(Managers::LevelManager);
}

//------------------------------------------------------------------------------
LevelManager::~LevelManager()
{
    // The references are dropped here, before the singleton is unregistered.
    for (Ptr<Game::Entity>& point : this->respawnPoints)
    {
        point = nullptr;
    }
    this->music = nullptr;
    this->crosshair = nullptr;
    N_SINGLETON_DESTRUCT(Managers::LevelManager);
}

//------------------------------------------------------------------------------
void LevelManager::OnActivate()
{
    // The music player exists only from activation on; StartMusic, called from OnLoad, uses it
    // without a check, so activation must come before the first load.
    this->music = Audio::Entity::Create();
    Game::Manager::OnActivate();
}

//------------------------------------------------------------------------------
Game::Entity* LevelManager::GetRespawnPoint(int slot) const
{
    // Slots run 0 to MaxRespawnPoints - 1; an empty or failed slot yields null.
    n_assert2(slot >= 0 && slot < StageTable::MaxRespawnPoints, "a respawn point slot");
    return this->respawnPoints[slot].isvalid() ? this->respawnPoints[slot].get() : nullptr;
}

//------------------------------------------------------------------------------
/**
    Every level loads as a new game of its own state; the state's handler is
    made on first use. An empty name has no state: the main loop ignores the
    empty request, and nothing loads.
*/
void LevelManager::SetLevel(const nString& name)
{
    // The name is current before the load, so OnFrame already looks up the new stage in the frames
    // until the state switches.
    this->levelName = name;
    Application::App* app = Application::App::Instance();
    // An existing handler for this name is reused and only given the level name again.
    Application::StateHandler* handler = app->FindStateHandlerByName(name);
    if (handler)
    {
        n_assert2(handler->IsA(&Application::GameStateHandler::RTTI), "a level's state is a game state");
        static_cast<Application::GameStateHandler*>(handler)->SetLevelName(name);
    }
    else if (name.IsValid())
    {
        // A new handler per level name: a new game that loads the level of the same name and exits
        // to the state "Exit".
        Ptr<Application::GameStateHandler> levelHandler = Application::GameStateHandler::Create();
        levelHandler->SetName(name);
        levelHandler->SetExitState("Exit");
        levelHandler->SetSetupMode(Application::GameStateHandler::NewGame);
        levelHandler->SetLevelName(name);
        app->AddStateHandler(levelHandler);
    }
    // Requested even for an empty name, which gets neither an existing handler nor a new one.
    app->RequestState(name);
    nAudioServer3* audio = nAudioServer3::Instance();
    if (!audio->IsMuted())
    {
        // The audio stays muted until StartMusic unmutes it during the next level's OnLoad.
        audio->Mute();
    }
}

//------------------------------------------------------------------------------
void LevelManager::OnLoad()
{
    // the player's death paused the game time until the next level
    Game::GameTimeSource::Instance()->Continue();
    // Music and crosshair come with every level, menus included; the counters below are reset
    // before SetupStage, and a name missing from the stage table gets no stage set-up.
    this->StartMusic();
    // Removing first makes SetupCrosshair build a new marker attached to this level's player
    // instead of keeping a playing one.
    this->RemoveCrosshair();
    this->SetupCrosshair();
    this->kills = 0;
    this->stageLost = false;
    this->unlocked = false;
    this->milestonesShown = 0;
    this->milestonesMax = -1;
    this->planetsReported = false;
    const StageTable::Stage* stage = StageTable::Find(this->levelName);
    if (stage)
    {
        this->SetupStage(*stage);
    }
}

//------------------------------------------------------------------------------
/**
    The same track twice in a row steps one track down instead, except
    track 0. A player still attached is taken off first, playing or not, so
    it is never attached twice.
*/
void LevelManager::StartMusic()
{
    // Example: last track 3 and a draw of 3 plays track 2; a draw of 0 after track 0 plays track 0
    // again; any other draw plays as drawn.
    const int track = RandomFraction::NextIndex(NumMusicTracks);
    if (track == this->lastMusic)
    {
        this->lastMusic = this->lastMusic > 0 ? this->lastMusic - 1 : 0;
    }
    else
    {
        this->lastMusic = track;
    }
    nString trackName;
    trackName.Format("Music%d", this->lastMusic);

    Audio::Server* audioServer = Audio::Server::Instance();
    // An active player is stopped and taken off the audio server before it is attached again
    // below.
    if (this->music->IsActive())
    {
        this->music->Stop();
        audioServer->RemoveEntity(this->music);
    }
    nAudioServer3* audio = nAudioServer3::Instance();
    if (audio->IsMuted())
    {
        audio->Unmute();
    }
    this->music->SetResourceName(trackName);
    audioServer->AttachEntity(this->music);
    this->music->Start();
}

//------------------------------------------------------------------------------
void LevelManager::SetupCrosshair()
{
    // A marker still playing is kept; only a missing or finished one is replaced.
    if (this->crosshair.isvalid() && this->crosshair->IsPlaying())
    {
        return;
    }
    this->crosshair = VFX::TextEffect::Create();
    this->crosshair->SetText("+");
    this->crosshair->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    matrix44 inFront;
    inFront.SetTranslation(vector3(0.0f, 0.0f, -50.0f));
    this->crosshair->SetTransform(inFront);
    Ptr<Game::Entity> player = LiveEntity("Player");
    if (player.isvalid())
    {
        // Without a live Player the marker is attached to the effect server with no entity.
        this->crosshair->SetEntity(player);
    }
    VFX::Server::Instance()->AttachEffect(this->crosshair);
}

//------------------------------------------------------------------------------
void LevelManager::RemoveCrosshair()
{
    if (this->crosshair.isvalid() && this->crosshair->IsPlaying())
    {
        VFX::Server::Instance()->RemoveEffect(this->crosshair);
        // Only a playing marker is removed and released; one that is not playing stays referenced
        // until SetupCrosshair replaces it.
        this->crosshair = nullptr;
    }
}

//------------------------------------------------------------------------------
void LevelManager::SetupStage(const StageTable::Stage& stage)
{
    // Post-effects first, then tuning, respawn points and finally the title, whose showing also
    // holds back the first wave in OnFrame.
    this->SetPostEffects(stage.postEffects);
    this->TuneSpecialEntities(stage);
    this->CreateRespawnPoints(stage);
    // The empty name means no level follows this text, unlike "Well Done!", which names the next
    // stage.
    GGManager::Instance()->ShowText(stage.title, MessageTime, nString(), false);
}

//------------------------------------------------------------------------------
void LevelManager::SetPostEffects(const StageTable::PostEffects& post)
{
    nVariableServer* vars = nVariableServer::Instance();
    vars->SetFloatVariable("Saturation", post.saturation);
    vars->SetVectorVariable("Balance", post.balance);
    vars->SetFloatVariable("HdrBloomScale", post.hdrBloomScale);
    vars->SetFloatVariable("HdrBrightPassThreshold", post.hdrBrightPassThreshold);
    vars->SetFloatVariable("HdrBrightPassOffset", post.hdrBrightPassOffset);
    vars->SetVectorVariable("CameraFocus", post.cameraFocus);
    vars->SetFloatVariable("NoiseIntensity", post.noiseIntensity);
    vars->SetFloatVariable("NoiseScale", post.noiseScale);
    vars->SetFloatVariable("NoiseFrequency", post.noiseFrequency);
}

//------------------------------------------------------------------------------
Ptr<Game::Entity> LevelManager::FindSpecialEntity(const char* name, const char* what)
{
    Ptr<Game::Entity> entity = LiveEntity(name);
    if (!entity.isvalid())
    {
        n_log_print("Managers::LevelManager: level '%s' has no entity '%s' to %s, skipped\n", this->levelName.Get(),
                    name, what);
    }
    return entity;
}

//------------------------------------------------------------------------------
/**
    Each change needs its property on the entity; a missing one is reported
    and the other changes still happen.
*/
void LevelManager::TuneSpecialEntities(const StageTable::Stage& stage)
{
    // Every tuning whose level equals the current name applies, so one level can tune several
    // entities.
    for (int i = 0; i < StageTable::NumTunings(); i++)
    {
        const StageTable::Tuning& tuning = StageTable::TuningAt(i);
        if (this->levelName != tuning.level)
        {
            continue;
        }
        Ptr<Game::Entity> entity = this->FindSpecialEntity(tuning.entity, "tune");
        if (!entity.isvalid())
        {
            continue;
        }
        auto* health =
            static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI));
        auto* volume = static_cast<Properties::DamageVolumeProperty*>(
            entity->FindProperty(&Properties::DamageVolumeProperty::RTTI));
        auto* ai = static_cast<Properties::AIProperty*>(entity->FindProperty(&Properties::AIProperty::RTTI));
        const bool wantsVolume = tuning.damageSphere || tuning.damageBox;
        // One report covers every missing property of this tuning; the parts whose property exists
        // still apply below.
        if ((tuning.health && !health) || (wantsVolume && !volume) || (tuning.turnGains && !ai))
        {
            n_log_print("Managers::LevelManager: entity '%s' of level '%s' lacks a property its tuning needs "
                        "(health, damage volume or AI), that part skipped\n",
                        tuning.entity, stage.level);
        }
        // A health of 0 in the tuning counts as no change, so a tuning cannot set health to 0.
        if (tuning.health && health)
        {
            health->health = tuning.health;
        }
        if (tuning.damageSphere && volume)
        {
            volume->shape = Properties::DamageVolumeProperty::Sphere;
            volume->radius = tuning.radius;
            // Falloff is always 1 for a tuned sphere; only radius, strength and damage come from
            // the table.
            volume->falloff = 1;
            volume->strength = tuning.strength;
            volume->damage = tuning.damage;
        }
        if (tuning.damageBox && volume)
        {
            // The box size applies on its own, with or without the sphere above.
            volume->boxSize = tuning.boxSize;
        }
        if (tuning.turnGains && ai)
        {
            ai->SetTurnGains(tuning.gains);
        }
    }
}

//------------------------------------------------------------------------------
/**
    A template the world database lacks leaves its slot empty (the factory
    manager reports it); slots the stage does not use keep what they held.
*/
void LevelManager::CreateRespawnPoints(const StageTable::Stage& stage)
{
    FactoryManager* factory = FactoryManager::Instance();
    // Slots 0 to numRespawnPoints - 1 are overwritten; a failed creation stores an empty Ptr
    // there.
    for (int i = 0; i < stage.numRespawnPoints; i++)
    {
        Ptr<Game::Entity> point =
            factory->CreateEntityByTemplate(stage.respawnTemplate, stage.respawnTemplate, Game::Entity::LivePool);
        this->respawnPoints[i] = point;
        if (!point.isvalid())
        {
            continue;
        }
        matrix44 transform;
        transform.SetTranslation(stage.respawnPoints[i]);
        // The transform is set before the entity is attached, so it enters the level at its stage
        // position.
        point->SetMatrix44(Attr::Transform, transform);
        auto* respawn =
            static_cast<Properties::RespawnProperty*>(point->FindProperty(&Properties::RespawnProperty::RTTI));
        if (respawn)
        {
            // Both names are EnemyName, the same name OnFrame looks for to decide that the wave is
            // gone.
            respawn->SetRespawnNames(EnemyName, EnemyName);
        }
        else
        {
            n_log_print("Managers::LevelManager: the respawn template '%s' has no respawn property, its point "
                        "makes no ships\n",
                        stage.respawnTemplate);
        }
        EntityManager::Instance()->AttachEntity(point);
    }
}

//------------------------------------------------------------------------------
void LevelManager::OnFrame()
{
    // The post technique is applied every frame before the stage check, so menus and levels
    // outside the stage table get it too.
    Game::Manager::OnFrame();
    PostTechnique::Apply();
    const StageTable::Stage* stage = StageTable::Find(this->levelName);
    if (!stage)
    {
        return;
    }
    // the last stage's planets turn
    if (!stage->next)
    {
        this->SpinPlanets();
    }
    // A wave is sent only while no text shows and no live EnemyChRl exists, so each wave waits for
    // the previous one to be gone and for any title or milestone text.
    if (!GGManager::Instance()->IsTextShowing() && !LiveEntity(EnemyName).isvalid())
    {
        this->SendWave(*stage);
    }
    this->ShowKillsToGo(stage->killTarget);
    // Kills only grow until the next load, so once the target is reached this branch runs on every
    // later frame; UnlockStage keeps its own guard.
    if (this->kills >= stage->killTarget)
    {
        if (stage->next)
        {
            GGManager::Instance()->ShowText("Well Done!", MessageTime, stage->next, false);
            this->UnlockStage(stage->next);
        }
        else
        {
            // The closing message stays ten seconds and is the only one passing true.
            GGManager::Instance()->ShowText(StageTable::ClosingMessage(), ClosingTime, nString(), true);
        }
    }
}

//------------------------------------------------------------------------------
void LevelManager::SpinPlanets()
{
    // Each frame both planets get a turn about y, in opposite directions.
    const struct
    {
        const char* name;
        float spin;
    } planets[] = {{"MechPlanetR", 5.0f}, {"MechPlanetB", -5.0f}};
    for (const auto& planet : planets)
    {
        Ptr<Game::Entity> entity = LiveEntity(planet.name);
        if (!entity.isvalid())
        {
            if (!this->planetsReported)
            {
                n_log_print("Managers::LevelManager: level '%s' has no entity '%s' to spin, skipped\n",
                            this->levelName.Get(), planet.name);
            }
            continue;
        }
        Ptr<Message::MoveRotate> rotate = Message::MoveRotate::Create();
        rotate->angles = vector3(0.0f, planet.spin, 0.0f);
        // Synchronous, so the turn is handled during this call.
        entity->SendSync(rotate);
    }
    // Set after the first pass whether or not a planet was missing, so later frames stay silent.
    this->planetsReported = true;
}

//------------------------------------------------------------------------------
/**
    One message goes to every point of the wave; stage 1 sends its one point
    two when the last two kills are near. Four points send diagonal pairs.
*/
void LevelManager::SendWave(const StageTable::Stage& stage)
{
    Ptr<Message::Respawn> msg = Message::Respawn::Create();
    // -1 marks an unused slot; for three or more points a pick of 0 or 3 uses slots 0 and 3, a
    // pick of 1 or 2 uses slots 1 and 2.
    int slots[2] = {0, -1};
    if (1 == stage.numRespawnPoints)
    {
        // From the eighth kill on, every wave of a one-point stage shows the text and sends the
        // message to slot 0 twice.
        if (this->kills >= 8)
        {
            GGManager::Instance()->ShowText("2 More To Go!", MessageTime, nString(), false);
            slots[1] = 0;
        }
    }
    else if (2 == stage.numRespawnPoints)
    {
        slots[1] = 1;
    }
    else
    {
        const int pick = RandomFraction::NextIndex(4);
        const bool outer = (0 == pick) || (3 == pick);
        slots[0] = outer ? 0 : 1;
        slots[1] = outer ? 3 : 2;
    }
    for (int slot : slots)
    {
        // The same message object goes to each chosen slot; an empty or inactive point is skipped
        // silently.
        if (slot >= 0 && this->respawnPoints[slot].isvalid() && this->respawnPoints[slot]->IsActive())
        {
            this->respawnPoints[slot]->SendAsync(msg);
        }
    }
}

//------------------------------------------------------------------------------
void LevelManager::ShowKillsToGo(int target)
{
    if (this->milestonesMax < 0)
    {
        // Computed once per load: a target of 25 gives 2 milestones.
        this->milestonesMax = target / 10;
    }
    // The nth milestone needs exactly 10n kills: with target 25 the texts "15 More To Go!" and "5
    // More To Go!" appear at kills 10 and 20, and the increment keeps one frame's text from
    // repeating on the next.
    if (this->milestonesShown < this->milestonesMax && 10 == this->kills - 10 * this->milestonesShown)
    {
        this->milestonesShown++;
        nString text;
        text.Format("%d More To Go!", target - this->kills);
        GGManager::Instance()->ShowText(text, MessageTime, nString(), false);
    }
}

//------------------------------------------------------------------------------
/**
    The stored stage is never lowered. Without preferences to keep it the
    unlock is reported once and not tried again in this stage.
*/
void LevelManager::UnlockStage(const nString& name)
{
    if (this->unlocked)
    {
        return;
    }
    // The number follows the first five characters: "stage3" gives 3.
    n_assert2(name.Length() >= 5, "a stage name is \"stage\" and its number");
    nPrefServer* prefs = nPrefServer::InstanceOrNull();
    if (!prefs || !prefs->IsOpen())
    {
        n_log_print("Managers::LevelManager: no preferences to keep the unlocked stage '%s' in, skipped\n",
                    name.Get());
        // Setting the guard stops this report from repeating every frame.
        this->unlocked = true;
        return;
    }
    const int stored = prefs->ReadInt("level");
    const int reached = atoi(name.Get() + 5);
    // Example: stored 2 and "stage3" writes 3; when the reached stage is not higher, unlocked
    // stays false and the preference is read again on the next frame.
    if (reached > stored)
    {
        if (!prefs->WriteInt("level", reached))
        {
            n_log_print("Managers::LevelManager: the preference 'level' could not be written, stage %d stays "
                        "locked\n",
                        reached);
        }
        // Set even after a failed write, so the failure is reported once and not retried.
        this->unlocked = true;
    }
}
}
