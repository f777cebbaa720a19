#ifndef PROPERTIES_MENUPROPERTY_H
#define PROPERTIES_MENUPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::MenuProperty
//
//  Puts a user-interface screen over the level its entity belongs to: the
//  screen named by the entity's Graphics attribute ("gui/stagemenu" opens
//  "gfxlib:gui/stagemenu.o2") is open while the entity is active, so it
//  closes when another level loads, and its events go to a
//  MenuEventHandler. The mouse pointer shows while the screen is up and is
//  hidden again when it closes, as the game flies with it hidden.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/property.h"
#include "ui/window.h"

namespace Properties
{
class MenuProperty : public Game::Property
{
    VL_DECLARE_FACTORY(MenuProperty)
public:
    MenuProperty();
    virtual ~MenuProperty();

    void SetupDefaultAttributes() override;
    /// opens the screen and shows the pointer
    void OnActivate() override;
    /// closes the screen and hides the pointer
    void OnDeactivate() override;
    /// keeps the pointer shown: the application hides it after the first
    /// level (this one) has loaded
    void OnBeginFrame() override;

    /// null while the entity is not active
    UI::Window* GetWindow() const { return this->window.isvalid() ? this->window.get() : 0; }

private:
    Ptr<UI::Window> window;
};
}
#endif
