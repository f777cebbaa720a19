#ifndef MANAGERS_GGMANAGER_H
#define MANAGERS_GGMANAGER_H
//------------------------------------------------------------------------------
//  Managers::GGManager
//
//  The heads-up display: six GUI labels built when the manager is
//  activated. A timed message low on the screen on a plate (titles, kill
//  messages, prompts), the player's health as a red bar with a percentage,
//  and the health of the ship straight ahead as a blue bar with a
//  percentage that fades out once nothing is aimed at. A timed text may
//  carry a follow-up: the level to load, or the end of the program, when
//  it runs out. It runs out after the display time of the GUI time source,
//  counted from the first text of an unbroken run; on the menu level
//  nothing on the HUD changes and no text runs out.
//
//  A level without the entity "Player" or its health property (the menu)
//  leaves the player's display as it is and fades the target display.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/manager.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "kernel/nref.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

namespace Game
{
class Entity;
}

namespace Managers
{
class GGManager : public Game::Manager
{
    VL_DECLARE_FACTORY(GGManager)
    N_DECLARE_SINGLETON(GGManager)
public:
    GGManager();
    virtual ~GGManager();

    /// the base activation, then the labels
    void OnActivate() override;
    /// health displays and the text's time
    void OnFrame() override;

    /// a time of 0 keeps the display time of the last text; the follow-up
    /// replaces the pending one; the running display period goes on
    void ShowText(const nString& text, double time, const nString& next, bool exitAfter);
    /// "Press 'Y' to exit game", until the text runs out
    void ShowExitPrompt();
    bool IsTextShowing() const { return this->textShowing; }
    bool IsExitPromptUp() const { return this->exitPrompt; }
    /// the text on the screen, empty when none
    const nString& GetText() const { return this->text; }
    double GetDisplayTime() const { return this->displayTime; }
    const nString& GetNextLevel() const { return this->nextLevel; }

    /// the labels, null before activation
    nGuiLabel* GetLogoLabel() const { return this->logoLabel.get_unsafe(); }
    nGuiTextLabel* GetTextLabel() const { return this->textLabel.get_unsafe(); }
    nGuiColorLabel* GetPlayerHealthLabel() const { return this->playerHealthLabel.get_unsafe(); }
    nGuiTextLabel* GetPlayerHealthTextLabel() const { return this->playerHealthTextLabel.get_unsafe(); }
    nGuiColorLabel* GetEnemyHealthLabel() const { return this->enemyHealthLabel.get_unsafe(); }
    nGuiTextLabel* GetEnemyHealthTextLabel() const { return this->enemyHealthTextLabel.get_unsafe(); }

private:
    /// the six labels under the GUI's root window
    void CreateLabels();
    /// the player's bar and percentage; false without player or health
    bool ShowPlayerHealth(Game::Entity* player);
    /// the ship straight ahead of the player, or the fade
    void ShowTarget(Game::Entity* player);
    void FadeTarget();
    /// the text's time and, when it ran out, its follow-up
    void RunText();
    void EndText();

    bool exitPrompt;
    bool exitAfterText;
    bool textShowing;
    vector3 textColor;
    nString text;
    nString nextLevel;
    double displayTime;
    double elapsed;
    nRef<nGuiLabel> logoLabel;
    nRef<nGuiTextLabel> textLabel;
    nRef<nGuiColorLabel> playerHealthLabel;
    nRef<nGuiTextLabel> playerHealthTextLabel;
    nRef<nGuiColorLabel> enemyHealthLabel;
    nRef<nGuiTextLabel> enemyHealthTextLabel;
};
}
#endif
