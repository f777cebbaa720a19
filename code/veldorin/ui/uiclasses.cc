//------------------------------------------------------------------------------
//  UiClasses
//------------------------------------------------------------------------------
#include "ui/uiclasses.h"
#include "foundation/factory.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/dynamiclabel.h"
#include "ui/event.h"
#include "ui/eventhandler.h"
#include "ui/factorymanager.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"
#include "ui/textbutton.h"
#include "ui/window.h"
#include "ui/windoweventhandler.h"

void UiClasses(Foundation::Factory* factory)
{
    // When AddModule refuses the "ui" module, the function returns before any class of the layer
    // is registered.
    if (!factory->AddModule("ui"))
    {
        return;
    }
    // Fourteen classes are registered here, in alphabetical order. A creatable class of this layer
    // that has no line here is not registered by this function.
    UI::Button::RegisterWithFactory(factory);
    UI::Canvas::RegisterWithFactory(factory);
    UI::Control::RegisterWithFactory(factory);
    UI::DynamicLabel::RegisterWithFactory(factory);
    UI::Event::RegisterWithFactory(factory);
    UI::EventHandler::RegisterWithFactory(factory);
    UI::FactoryManager::RegisterWithFactory(factory);
    UI::Frame::RegisterWithFactory(factory);
    UI::Label::RegisterWithFactory(factory);
    UI::ProgressBarWindow::RegisterWithFactory(factory);
    UI::Server::RegisterWithFactory(factory);
    UI::TextButton::RegisterWithFactory(factory);
    UI::Window::RegisterWithFactory(factory);
    UI::WindowEventHandler::RegisterWithFactory(factory);
}
