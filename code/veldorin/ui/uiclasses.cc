//------------------------------------------------------------------------------
//  UiClasses
//------------------------------------------------------------------------------
#include "ui/uiclasses.h"
#include "foundation/factory.h"
#include "ui/canvas.h"
#include "ui/event.h"
#include "ui/eventhandler.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"
#include "ui/window.h"

void UiClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("ui"))
    {
        return;
    }
    UI::Canvas::RegisterWithFactory(factory);
    UI::Event::RegisterWithFactory(factory);
    UI::EventHandler::RegisterWithFactory(factory);
    UI::ProgressBarWindow::RegisterWithFactory(factory);
    UI::Server::RegisterWithFactory(factory);
    UI::Window::RegisterWithFactory(factory);
}
