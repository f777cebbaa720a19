#ifndef MANAGERS_LEVELMANAGER_H
#define MANAGERS_LEVELMANAGER_H
//------------------------------------------------------------------------------
//  Managers::LevelManager
//
//  The stage sequence. It knows the current level name and asks the
//  application to load a level (one game state handler per level name, a
//  new game each). After every load it plays a music track other than the
//  last one (unless that was track 0), puts the aiming marker in front of
//  the player and, on a stage of the stage table, sets the stage's
//  post-effects, tunes its special entities, creates its respawn points and
//  shows its title. Every frame on a stage it sends the next wave when no
//  enemy is left and the HUD is quiet, shows the kills still to go every
//  ten kills, and once the kill target is reached shows "Well Done!" with
//  the next stage to follow and stores that stage as unlocked; after the
//  last stage it shows the closing message and ends the program. Every
//  frame, on any level, the post pass gets the cheapest technique that
//  shows the post-effect values in force (PostTechnique).
//
//  The health property counts kills into it and marks the stage lost; the
//  application restarts a lost stage and the HUD starts the next one
//  through SetLevel. A special entity, its property, a respawn template or
//  the preferences that the stage data lack are reported and skipped.
//------------------------------------------------------------------------------
#include "audio/entity.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "ky/stagetable.h"
#include "util/nstring.h"
#include "vfx/texteffect.h"

namespace Managers
{
class LevelManager : public Game::Manager
{
    VL_DECLARE_FACTORY(LevelManager)
    N_DECLARE_SINGLETON(LevelManager)
public:
    LevelManager();
    virtual ~LevelManager();

    /// the music player, then the base activation
    void OnActivate() override;
    /// waves, planets, kills to go, the stage's end
    void OnFrame() override;
    /// the level's set-up after it loaded
    void OnLoad() override;

    /// the name becomes current at once; the level loads after the
    /// current main-loop iteration. An empty name loads nothing. The audio
    /// stays muted until the next level has loaded.
    void SetLevel(const nString& name);
    const nString& GetLevelName() const { return this->levelName; }
    /// on the menu: the one reached at start has no level name, the other
    /// is "stageMenu"
    bool IsOnMenu() const { return this->levelName.IsEmpty() || (this->levelName == "stageMenu"); }
    /// the player died in this stage; set until the next level has loaded
    void SetStageLost(bool b) { this->stageLost = b; }
    bool IsStageLost() const { return this->stageLost; }
    /// an enemy died in this stage; 0 again when the next level has loaded
    void AddKill() { this->kills++; }
    int GetKills() const { return this->kills; }
    /// the aiming marker "+" 50 units in front of the player
    void SetupCrosshair();
    void RemoveCrosshair();
    VFX::TextEffect* GetCrosshair() const { return this->crosshair.isvalid() ? this->crosshair.get() : nullptr; }
    Audio::Entity* GetMusic() const { return this->music.isvalid() ? this->music.get() : nullptr; }
    /// the number of the track chosen last
    int GetLastMusic() const { return this->lastMusic; }
    /// the stage's respawn point of that slot (0 to 3), or null
    Game::Entity* GetRespawnPoint(int slot) const;
    int GetMilestonesShown() const { return this->milestonesShown; }

private:
    /// a track other than the last one, from the start
    void StartMusic();
    /// the stage's post-effects, special entities, respawn points, title
    void SetupStage(const StageTable::Stage& stage);
    void SetPostEffects(const StageTable::PostEffects& post);
    void TuneSpecialEntities(const StageTable::Stage& stage);
    void CreateRespawnPoints(const StageTable::Stage& stage);
    /// the next wave at the stage's respawn points
    void SendWave(const StageTable::Stage& stage);
    /// the planets of the last stage turn
    void SpinPlanets();
    /// one of the named live entities, reported when missing
    Ptr<Game::Entity> FindSpecialEntity(const char* name, const char* what);
    /// " More To Go!" at every tenth kill
    void ShowKillsToGo(int target);
    /// the stage number of the name, stored when higher than the stored one
    void UnlockStage(const nString& name);

    nString levelName;
    int lastMusic;
    bool stageLost;
    Ptr<VFX::TextEffect> crosshair;
    int kills;
    Ptr<Audio::Entity> music;
    Ptr<Game::Entity> respawnPoints[StageTable::MaxRespawnPoints];
    int milestonesShown;
    int milestonesMax;
    bool unlocked;
    /// the planets' absence is said once per level
    bool planetsReported;
};
}
#endif
