#ifndef UI_SERVER_H
#define UI_SERVER_H
//------------------------------------------------------------------------------
//  UI::Server
//
//  The user-interface layer, one per process: the open windows (2D screens
//  built from scene resources), their per-frame update and rendering, the
//  light that lights them, the element factory, the last mouse position
//  (it listens to the mapping "mousePosition") and the road of the events
//  elements raise, which go to the first window.
//
//  The window array never shifts: a closed window leaves a null slot, which
//  the next window to open takes, so the first window can change after a
//  window was closed and reopened.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/lightentity.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix.h"
#include "mathlib/vector2.h"
#include "message/port.h"
#include "ui/event.h"
#include "ui/factorymanager.h"
#include "util/narray.h"

namespace UI
{
class Window;

class Server : public Message::Port
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// makes the factory and the light; listens to "mousePosition"; always true
    virtual bool Open();
    /// closes every open window and undoes Open
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the windows' per-frame update, skipped while the mouse is over the
    /// engine GUI
    virtual void Trigger();
    /// the light and the windows, once any window was opened
    virtual void Render();

    /// called by the windows as they open and close
    virtual void AddWindow(Window* window);
    virtual void RemoveWindow(Window* window);
    /// the first open window, or null; it gets the events
    Window* GetFirstWindow() const;
    bool HasWindow() const { return 0 != this->GetFirstWindow(); }
    /// slots, null ones included
    int GetNumWindowSlots() const { return this->windows.Size(); }
    /// hands the event to the first window; dropped without one
    void PutEvent(Event* guiEvent);
    /// the engine GUI's tool tip, in black
    void ShowToolTip(const nString& text);

    /// input events while open
    bool Accepts(Message::Msg* msg) override;
    /// keeps the position of a mouse-moved event
    void HandleMessage(Message::Msg* msg) override;

    /// seconds; the GUI time source sets both every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }
    /// relative screen coordinates, as the input layer delivers them
    const vector2& GetMousePosition() const { return this->mousePosition; }
    /// the orthographic view of the UI plane that elements hit-test in
    const matrix44& GetProjection() const { return this->projection; }
    /// null while closed
    Graphics::LightEntity* GetLightEntity() const
    {
        return this->lightEntity.isvalid() ? this->lightEntity.get() : 0;
    }

private:
    bool isOpen;
    double time;
    double frameTime;
    vector2 mousePosition;
    matrix44 projection;
    Ptr<FactoryManager> factoryManager;
    Ptr<Graphics::LightEntity> lightEntity;
    nArray<Ptr<Window>> windows;
};
}
#endif
