//------------------------------------------------------------------------------
//  ui/server.cc
//------------------------------------------------------------------------------
#include "ui/server.h"
#include "input/server.h"
#include "ui/window.h"

VL_IMPLEMENT_FACTORY(UI::Server, Foundation::RefCounted)

namespace UI
{
N_IMPLEMENT_SINGLETON(UI::Server)

Server::Server() :
    isOpen(false),
    time(0.0),
    frameTime(0.0)
{
    N_SINGLETON_CONSTRUCT(UI::Server);
}

Server::~Server()
{
    if (this->isOpen)
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(UI::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    this->lightEntity = Graphics::LightEntity::Create();
    this->lightEntity->OnActivate();
    Input::Server::Instance()->AttachInputSink("mousePosition", 100, this);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    // a closing window takes itself out of the array
    for (int i = this->windows.Size() - 1; i >= 0; i--)
    {
        if (i < this->windows.Size() && this->windows[i]->IsOpen())
        {
            this->windows[i]->Close();
        }
    }
    this->windows.Clear();
    this->lightEntity->OnDeactivate();
    this->lightEntity = 0;
    Input::Server* inputServer = Input::Server::Instance();
    n_assert(inputServer->HasMapping("mousePosition"));
    inputServer->RemoveInputSink("mousePosition", this);
    this->isOpen = false;
}

void Server::Trigger()
{
    for (int i = 0; i < this->windows.Size(); i++)
    {
        this->windows[i]->OnFrame();
    }
}

void Server::Render()
{
    for (int i = 0; i < this->windows.Size(); i++)
    {
        this->windows[i]->OnRender();
    }
}

void Server::AddWindow(Window* window)
{
    n_assert(window);
    this->windows.Append(window);
}

void Server::RemoveWindow(Window* window)
{
    n_assert(window);
    const int index = this->windows.FindIndex(window);
    if (-1 != index)
    {
        this->windows.Erase(index);
    }
}

bool Server::HasWindow() const
{
    return this->windows.Size() > 0;
}
}
