#ifndef MANAGERS_GGMANAGER_H
#define MANAGERS_GGMANAGER_H
//------------------------------------------------------------------------------
//  Managers::GGManager
//
//  Placeholder until the HUD is built: the timed text with its follow-up
//  (the level to load, or the end of the program, when it runs out) and the
//  exit prompt, without labels or health display. A text runs out after the
//  display time of the GUI time source, counted from the first text of an
//  unbroken run; on the menu level no text runs out.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Managers
{
class GGManager : public Game::Manager
{
    VL_DECLARE_FACTORY(GGManager)
    N_DECLARE_SINGLETON(GGManager)
public:
    GGManager();
    virtual ~GGManager();

    /// runs the text's time and its follow-up
    void OnFrame() override;

    /// a time of 0 keeps the display time of the last text; the follow-up
    /// replaces the pending one
    void ShowText(const nString& text, double time, const nString& next, bool exitAfter);
    /// "Press 'Y' to exit game", until the text runs out
    void ShowExitPrompt();
    bool IsTextShowing() const { return this->textShowing; }
    bool IsExitPromptUp() const { return this->exitPrompt; }
    /// the text on the screen, empty when none
    const nString& GetText() const { return this->text; }
    double GetDisplayTime() const { return this->displayTime; }

private:
    /// takes the text down and runs its follow-up
    void EndText();

    bool exitPrompt;
    bool exitAfterText;
    bool textShowing;
    nString text;
    nString nextLevel;
    double displayTime;
    double elapsed;
};
}
#endif
