#ifndef KY_MENUEVENTHANDLER_H
#define KY_MENUEVENTHANDLER_H
//------------------------------------------------------------------------------
//  MenuEventHandler
//
//  What the menu screen's events mean: "Exit" ends the game, an event that
//  names a level of the world database clears the HUD's text and starts
//  that level through the level manager. Any other event is reported and
//  changes nothing, so a screen with a misspelt event cannot load a level
//  that does not exist.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "ui/eventhandler.h"

class MenuEventHandler : public UI::EventHandler
{
    VL_DECLARE_CLASS(MenuEventHandler)
public:
    MenuEventHandler();
    virtual ~MenuEventHandler();

    void HandleEvent(UI::Event* e) override;
};
#endif
