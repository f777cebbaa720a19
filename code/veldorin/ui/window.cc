//------------------------------------------------------------------------------
//  ui/window.cc
//------------------------------------------------------------------------------
#include "ui/window.h"
#include "ui/server.h"

VL_IMPLEMENT_FACTORY(UI::Window, Foundation::RefCounted)

namespace UI
{
Window::Window() :
    isOpen(false)
{
}

Window::~Window()
{
    // An open window is still in the server's window array, so Close, which calls RemoveWindow,
    // has to run before the window is destroyed.
    n_assert2(!this->IsOpen(), "a window is closed before it goes: the server still lists it");
    this->eventHandler = 0;
    this->gfxResource = 0;
}

void Window::SetEventHandler(EventHandler* h)
{
    n_assert2(h, "a window passes its events to a handler");
    this->eventHandler = h;
}

void Window::OnCreate()
{
    // OnCreate may run only once per window. A second call trips this assert instead of loading
    // the resource again.
    n_assert2(!this->gfxResource.isvalid(), "the resource is loaded once");
    this->gfxResource = Graphics::Resource::Create();
    this->gfxResource->SetName(this->resName);
    this->gfxResource->Load();
}

void Window::Open()
{
    n_assert2(!this->IsOpen(), "a window is opened once");
    n_assert2(this->resName.IsValid(), "a window is named after its resource");
    this->isOpen = true;
    this->canvas = Canvas::Create();
    this->canvas->SetResourceName(this->resName);
    this->canvas->OnCreate(0);
    // The window joins the server last, after the canvas exists, because the server's per-frame
    // calls reach the canvas through OnFrame and OnRender.
    Server::Instance()->AddWindow(this);
}

void Window::Close()
{
    n_assert2(this->IsOpen(), "only an open window closes");
    this->isOpen = false;
    // The canvas is destroyed and released before RemoveWindow, because the server may hold the
    // last reference to the window. Nothing after that call touches the window's members.
    this->canvas->OnDestroy();
    this->canvas = 0;
    Server::Instance()->RemoveWindow(this);
}

void Window::HandleEvent(Event* e)
{
    n_assert2(e, "an event is handed on");
    n_log_print("Window::HandleEvent: %s\n", e->GetEventName().Get());
    // With no handler set, the event is only logged and then dropped.
    if (this->eventHandler.isvalid())
    {
        this->eventHandler->HandleEvent(e);
    }
}

void Window::OnFrame()
{
    // A closed window has no canvas, so the check turns these calls into no-ops while the window
    // is closed.
    if (this->isOpen)
    {
        this->canvas->OnFrame();
    }
}

void Window::OnRender()
{
    if (this->isOpen)
    {
        this->canvas->OnRender();
    }
}

bool Window::Inside(const vector2& mousePos)
{
    // The short circuit means the canvas is never read while the window is closed. A closed window
    // always reports false.
    return this->isOpen && this->canvas->Inside(mousePos);
}
}
