//------------------------------------------------------------------------------
//  ui/server.cc
//------------------------------------------------------------------------------
#include "ui/server.h"
#include "gfx2/nlight.h"
#include "gui/nguiserver.h"
#include "input/event.h"
#include "input/server.h"
#include "ui/window.h"

VL_IMPLEMENT_FACTORY(UI::Server, Foundation::RefCounted)

namespace UI
{
VL_IMPLEMENT_SINGLETON(UI::Server)

Server::Server() :
    isOpen(false),
    time(0.0),
    frameTime(0.0),
    projection(0.5f, 0.0f, 0.0f, 0.0f,
               0.0f, 0.6667f, 0.0f, 0.0f,
               0.0f, 0.0f, -0.5f, 0.0f,
               0.0f, 0.0f, 0.5f, 1.0f)
{
    N_SINGLETON_CONSTRUCT(UI::Server);
}

Server::~Server()
{
    // An open server is closed first, so windows, light and input sink are let go before the
    // singleton goes.
    if (this->isOpen)
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(UI::Server);
}

bool Server::Open()
{
    n_assert2(!this->isOpen, "the server is opened once");
    // Created first, since windows opened later build their elements through it.
    this->factoryManager = FactoryManager::Create();

    // A white directional light with some ambient; every element resource loaded while the server
    // is open links itself to it.
    nLight light;
    light.SetType(nLight::Directional);
    light.SetDiffuse(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    light.SetSpecular(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    light.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    // the angles are radians, though they read like degrees
    matrix44 transform;
    transform.RotateX(-45.0f);
    transform.RotateY(45.0f);
    this->lightEntity = Graphics::LightEntity::Create();
    this->lightEntity->SetTransform(transform);
    this->lightEntity->SetLight(light);
    this->lightEntity->OnActivate();

    Input::Server* inputServer = Input::Server::Instance();
    n_assert2(inputServer->HasMapping("mousePosition"), "the server follows the mouse through that mapping");
    // Mouse moves reach HandleMessage through this sink; isOpen is set only afterwards, and
    // Accepts checks it.
    inputServer->AttachInputSink("mousePosition", 100, this);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert2(this->isOpen, "only an open server closes");
    // a closing window empties its own slot
    for (int i = 0; i < this->windows.Size(); i++)
    {
        // The Ptr copy keeps the window alive while its Close empties the slot; slots are nulled,
        // not removed, so the index loop stays in step.
        Ptr<Window> window = this->windows[i];
        if (window.isvalid() && window->IsOpen())
        {
            window->Close();
        }
    }
    this->windows.Clear();
    // The light goes only after the windows have closed, so an element resource unloaded while
    // they close still finds it.
    this->lightEntity->OnDeactivate();
    this->lightEntity = 0;
    this->factoryManager = 0;
    Input::Server* inputServer = Input::Server::Instance();
    n_assert2(inputServer->HasMapping("mousePosition"), "the server follows the mouse through that mapping");
    inputServer->RemoveInputSink("mousePosition", this);
    this->isOpen = false;
}

//------------------------------------------------------------------------------
//  Frame
//------------------------------------------------------------------------------
void Server::Trigger()
{
    nGuiServer* guiServer = nGuiServer::InstanceOrNull();
    // While the mouse is over the nGuiServer's GUI, no window gets its frame.
    if (guiServer && guiServer->IsMouseOverGui())
    {
        return;
    }
    // an event of this frame may close the first window
    Ptr<Window> first = this->GetFirstWindow();
    for (int i = 0; i < this->windows.Size(); i++)
    {
        // Empty slots are skipped; a window closed during the loop leaves its slot null without
        // shifting the others.
        if (this->windows[i].isvalid())
        {
            this->windows[i]->OnFrame();
        }
    }
}

void Server::Render()
{
    // Empty slots count toward the size, so with slots left but all empty the light still renders.
    if (0 == this->windows.Size())
    {
        return;
    }
    this->lightEntity->Render();
    for (int i = 0; i < this->windows.Size(); i++)
    {
        if (this->windows[i].isvalid())
        {
            this->windows[i]->OnRender();
        }
    }
}

//------------------------------------------------------------------------------
//  Windows
//------------------------------------------------------------------------------
void Server::AddWindow(Window* window)
{
    n_assert2(window, "only a window is listed");
    n_assert2(-1 == this->windows.FindIndex(window), "this->windows.Find(window) == 0: a window is listed once");
    for (int i = 0; i < this->windows.Size(); i++)
    {
        // The first empty slot is reused, so order is not opening order: slots [A, empty, C] plus
        // D become [A, D, C], and D is first once A goes.
        if (!this->windows[i].isvalid())
        {
            this->windows[i] = window;
            return;
        }
    }
    this->windows.Append(window);
}

void Server::RemoveWindow(Window* window)
{
    n_assert2(window, "only a window is listed");
    const int index = this->windows.FindIndex(window);
    if (-1 != index)
    {
        // The slot is nulled, not erased, so other windows keep their indices; an unlisted window
        // is ignored.
        this->windows[index] = 0;
    }
}

Window* Server::GetFirstWindow() const
{
    // The lowest non-empty slot; null when there is none.
    for (int i = 0; i < this->windows.Size(); i++)
    {
        if (this->windows[i].isvalid())
        {
            return this->windows[i].get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
//  Events and tool tips
//------------------------------------------------------------------------------
void Server::PutEvent(Event* guiEvent)
{
    n_assert2(0 != guiEvent, "an event is handed to the first window");
    // Only the first window sees the event; without any window it is dropped.
    Window* window = this->GetFirstWindow();
    if (window)
    {
        window->HandleEvent(guiEvent);
    }
}

void Server::ShowToolTip(const nString& text)
{
    nGuiServer::Instance()->ShowToolTip(text.Get(), vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

//------------------------------------------------------------------------------
//  Mouse position
//------------------------------------------------------------------------------
bool Server::Accepts(Message::Msg* msg)
{
    // Only input events, and only while the server is open.
    return this->isOpen && msg->CheckId(Input::Event::Id);
}

void Server::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg, "a port handles a message");
    if (this->isOpen && msg->CheckId(Input::Event::Id))
    {
        Input::Event* event = static_cast<Input::Event*>(msg);
        if (Input::Event::MouseMoved == event->GetType())
        {
            // Only mouse moves update the position, kept in relative screen coordinates as
            // Element::Inside takes them.
            this->mousePosition = event->GetRelMousePos();
        }
    }
}
}
