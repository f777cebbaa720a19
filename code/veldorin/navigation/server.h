#ifndef NAVIGATION_SERVER_H
#define NAVIGATION_SERVER_H
//------------------------------------------------------------------------------
//  Navigation::Server
//
//  The navigation layer's singleton: the current level's map and the paths
//  through it. Without a map a path is the straight line. The time spent
//  making paths adds up per frame in the profiler "profVeldoNavMakePath".
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nprofiler.h"
#include "kernel/nsingleton.h"
#include "navigation/map.h"
#include "navigation/path3d.h"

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
    /// the route from one point to another; [from, to] without a map
    Ptr<Path3D> MakePath(const vector3& from, const vector3& to);

private:
    bool isOpen;
    Ptr<Map> map;
    nProfiler profMakePath;
};
}
#endif
