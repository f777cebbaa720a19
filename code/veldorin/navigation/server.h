#ifndef NAVIGATION_SERVER_H
#define NAVIGATION_SERVER_H
//------------------------------------------------------------------------------
//  Navigation::Server
//
//  Placeholder until the navigation layer is built: the singleton, its open
//  state and the current navigation map; it finds no paths.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "navigation/map.h"

namespace Navigation
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    virtual void Open();
    /// releases the map
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the server holds the new map and lets the old one go
    void SetMap(Map* map);
    /// null when none is set
    Map* GetMap() const { return this->map.isvalid() ? this->map.get() : 0; }
    /// resets the frame's path-making time
    virtual void BeginFrame();
    /// draws the map when one is set
    virtual void RenderDebug();

private:
    bool isOpen;
    Ptr<Map> map;
};
}
#endif
