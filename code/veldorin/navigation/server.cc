//------------------------------------------------------------------------------
//  navigation/server.cc
//------------------------------------------------------------------------------
#include "navigation/server.h"
#include "navigation/pathfinder.h"

VL_IMPLEMENT_FACTORY(Navigation::Server, Foundation::RefCounted)

namespace Navigation
{
VL_IMPLEMENT_SINGLETON(Navigation::Server)

//------------------------------------------------------------------------------
Server::Server() :
    isOpen(false)
{
    // the text of the second construction's assertion is the one callers know
    N_SINGLETON_CONSTRUCT_AS(Navigation::Server, Singleton == 0);
}

//------------------------------------------------------------------------------
Server::~Server()
{
    // Close must run before the server is destroyed.
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Navigation::Server);
}

//------------------------------------------------------------------------------
void Server::Open()
{
    // Opening twice asserts; Close has to come between two Opens.
    n_assert(!IsOpen());
    // here, not at construction: the application makes its servers before the kernel
    this->profMakePath.Initialize("profVeldoNavMakePath");
    this->isOpen = true;
}

//------------------------------------------------------------------------------
void Server::Close()
{
    n_assert(IsOpen());
    // A reopened server has no map until SetMap is called again, so its paths are straight lines.
    this->map = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void Server::SetMap(Map* newMap)
{
    // Works whether or not the server is open; a null map makes MakePath fall back to the straight
    // line.
    this->map = newMap;
}

//------------------------------------------------------------------------------
void Server::BeginFrame()
{
    // Before Open the profiler is not initialised, so it is left alone.
    if (this->isOpen)
    {
        this->profMakePath.ResetAccum();
    }
}

//------------------------------------------------------------------------------
void Server::RenderDebug()
{
    if (this->map.isvalid())
    {
        this->map->RenderDebug();
    }
}

//------------------------------------------------------------------------------
Ptr<Path3D> Server::MakePath(const vector3& from, const vector3& to)
{
    // timed while open: the profiler is bound then
    const bool timed = this->isOpen;
    // Read once, so Start and StopAccum always pair within one call.
    if (timed)
    {
        this->profMakePath.Start();
    }
    Ptr<Path3D> path;
    if (this->map.isvalid())
    {
        // A fresh finder per call: SetMap packs the map's graph again each time, and nothing
        // carries over between calls.
        PathFinder pathFinder;
        pathFinder.SetMap(this->map);
        path = pathFinder.FindPath(from, to);
    }
    else
    {
        // Unlike FindPath, whose path leaves out the start, this path begins with from, so it
        // always has exactly two points.
        path = Path3D::Create();
        path->AddPoint(from);
        path->AddPoint(to);
    }
    if (timed)
    {
        this->profMakePath.StopAccum();
    }
    return path;
}
}
