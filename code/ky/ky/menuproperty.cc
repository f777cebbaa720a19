//------------------------------------------------------------------------------
//  ky/menuproperty.cc
//------------------------------------------------------------------------------
#include "ky/menuproperty.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "gfx2/ngfxserver2.h"
#include "ky/menueventhandler.h"

// The factory registration lets an entity be given this property by its class name.
VL_IMPLEMENT_FACTORY(Properties::MenuProperty, Game::Property)

namespace Properties
{
namespace
{
void ShowPointer(bool show)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    // System shows the system pointer and None hides it.
    const nGfxServer2::CursorVisibility wanted = show ? nGfxServer2::System : nGfxServer2::None;
    // The visibility is set only when it differs, so the call OnBeginFrame makes every frame
    // changes nothing while the pointer already shows.
    if (gfx->GetCursorVisibility() != wanted)
    {
        gfx->SetCursorVisibility(wanted);
    }
}
}

MenuProperty::MenuProperty()
{
}

MenuProperty::~MenuProperty()
{
    // OnDeactivate drops the window, so a property destroyed while still holding one was never
    // deactivated.
    n_assert2(!this->window.isvalid(), "the screen is closed when the entity deactivates");
}

void MenuProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    // An empty name is the default, so an entity whose database row gives no screen activates,
    // logs, and opens nothing.
    this->GetEntity()->SetString(Attr::Graphics, "");
}

void MenuProperty::OnActivate()
{
    Game::Property::OnActivate();
    const nString screen = this->GetEntity()->GetString(Attr::Graphics);
    if (screen.IsEmpty())
    {
        n_log_print("Properties::MenuProperty: the entity names no screen in 'Graphics'; no menu\n");
        return;
    }
    // Each activation builds a fresh window, so an entity that is deactivated and activated again
    // opens its screen anew.
    this->window = UI::Window::Create();
    this->window->SetResourceName(screen);
    this->window->SetEventHandler(MenuEventHandler::Create());
    this->window->Open();
    ShowPointer(true);
}

void MenuProperty::OnDeactivate()
{
    if (this->window.isvalid())
    {
        this->window->Close();
        // Dropping the window makes GetWindow return null and keeps the destructor's assertion
        // true.
        this->window = 0;
        // The pointer is hidden only when a screen was open, so an entity that never opened one
        // leaves the pointer as it was.
        ShowPointer(false);
    }
    Game::Property::OnDeactivate();
}

void MenuProperty::OnBeginFrame()
{
    if (this->window.isvalid())
    {
        // This shows the pointer again whenever something else has hidden it while the screen is
        // up.
        ShowPointer(true);
    }
    Game::Property::OnBeginFrame();
}
}
