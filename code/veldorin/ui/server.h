#ifndef UI_SERVER_H
#define UI_SERVER_H
//------------------------------------------------------------------------------
//  UI::Server
//
//  Placeholder until the user-interface layer is built: the singleton port
//  with its clock, the light that lights the windows and the open windows;
//  it draws nothing.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/lightentity.h"
#include "kernel/nsingleton.h"
#include "message/port.h"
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

    /// makes the light; listens to "mousePosition"; always true
    virtual bool Open();
    /// closes every window and undoes Open
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the per-frame update of the windows
    virtual void Trigger();
    virtual void Render();

    /// called by the windows as they open and close
    virtual void AddWindow(Window* window);
    virtual void RemoveWindow(Window* window);
    /// a user-interface window is open
    bool HasWindow() const;
    /// null while closed
    Graphics::LightEntity* GetLightEntity() const
    {
        return this->lightEntity.isvalid() ? this->lightEntity.get() : 0;
    }

    /// seconds; the GUI time source sets both every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }

private:

    bool isOpen;
    double time;
    double frameTime;
    Ptr<Graphics::LightEntity> lightEntity;
    nArray<Ptr<Window>> windows;
};
}
#endif
