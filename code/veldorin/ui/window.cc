//------------------------------------------------------------------------------
//  ui/window.cc
//------------------------------------------------------------------------------
#include "ui/window.h"
#include "ui/server.h"

VL_IMPLEMENT_FACTORY(UI::Window, Message::Port)

namespace UI
{
Window::Window() :
    isOpen(false)
{
}

Window::~Window()
{
}

void Window::SetEventHandler(EventHandler* h)
{
    n_assert(h);
    this->eventHandler = h;
}

void Window::Open()
{
    n_assert(!this->IsOpen());
    n_assert(this->resName.IsValid());
    this->isOpen = true;
    this->canvas = Canvas::Create();
    this->canvas->SetResourceName(this->resName);
    Server::Instance()->AddWindow(this);
}

void Window::Close()
{
    n_assert(this->IsOpen());
    this->isOpen = false;
    this->canvas = 0;
    Server::Instance()->RemoveWindow(this);
}

void Window::HandleEvent(Event* e)
{
    n_assert(e);
    n_log_print("Window::HandleEvent: %s\n", e->GetEventName().Get());
    if (this->eventHandler.isvalid())
    {
        this->eventHandler->HandleEvent(e);
    }
}

void Window::OnFrame()
{
}

void Window::OnRender()
{
}
}
