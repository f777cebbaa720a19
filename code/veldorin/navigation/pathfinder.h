#ifndef NAVIGATION_PATHFINDER_H
#define NAVIGATION_PATHFINDER_H
//------------------------------------------------------------------------------
//  Navigation::PathFinder
//
//  The shortest route through a map between two arbitrary points: the
//  nodes that best bridge start and target are picked, a uniform-cost
//  search runs from the target node back to the start node, and every
//  node of the route is turned into a point near the straight line from
//  the previous point to the next one, pulled along one of the node's own
//  links so the point stays inside the walkable space.
//
//  The open list is a plain array sorted by cost, most expensive first, so
//  the cheapest node is popped from the end; new entries go in front of
//  entries of equal cost, which therefore leave first in, first out. It
//  starts with 32 entries and doubles when full; nothing else is allocated
//  during a search.
//
//  SetMap reads the map's graph into two packed arrays (positions, and the
//  links of every node one after the other), so that a search walks memory
//  a third the size of the map's nodes; a map changed afterwards needs
//  SetMap again.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "navigation/map.h"
#include "navigation/path3d.h"

#include <vector>

namespace Navigation
{
class PathFinder : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(PathFinder)
public:
    PathFinder();
    virtual ~PathFinder();

    /// the map the next searches run on
    void SetMap(Map* map);
    /// the route's points without start, always ending with target; only
    /// target when there is no map or no route
    Ptr<Path3D> FindPath(const vector3& start, const vector3& target);

    /// entries the open list holds room for
    int GetQueueSize() const { return int(this->queue.size()); }

private:
    struct Record
    {
        int from;
        float cost;
        bool inQueue;
    };

    /// the nodes closest to the line: start node and target node
    bool ChooseNodes(const vector3& start, const vector3& target, int& startNode, int& targetNode) const;
    void Reset();
    /// false when no route joins the two nodes
    bool Search(int startNode, int targetNode);
    /// the points of the route found, then target
    void BuildPoints(Path3D* path, const vector3& start, const vector3& target, int startNode, int targetNode) const;
    /// node b's point between the previous and the next point
    vector3 RoutePoint(int b, const vector3& prev, const vector3& next) const;

    /// first open-list position whose cost is not above cost
    int FindInsertIndex(float cost) const;
    /// the cheapest node, -1 when the list is empty
    int PopQueue();
    /// queues the node at its new cost, or moves it there
    void UpdateQueue(int node, float cost);
    /// where the queued node sits; logs a search past equal costs and
    /// ends the program when the node is missing
    int LocateQueued(int node) const;

    Ptr<Map> map;
    /// the map's node positions and links, packed: node i's links are
    /// links[firstLink[i]] up to links[firstLink[i + 1]]
    std::vector<vector3> positions;
    std::vector<int> firstLink;
    std::vector<int> links;
    std::vector<Record> nodes;
    std::vector<int> queue;
    int queueCount;
};
}
#endif
