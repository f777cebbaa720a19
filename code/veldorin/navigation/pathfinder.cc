//------------------------------------------------------------------------------
//  navigation/pathfinder.cc
//------------------------------------------------------------------------------
#include "navigation/pathfinder.h"

#include <algorithm>
#include <cfloat>

VL_IMPLEMENT_FACTORY(Navigation::PathFinder, Foundation::RefCounted)

namespace Navigation
{
namespace
{
/// the neighbour angle a route point may be pulled along must stay below
const float MaxPullAngle = 1.5707964f;

/// the point on the line through p along d closest to q (p for a zero d)
vector3 ClosestOnLine(const vector3& p, const vector3& d, const vector3& q)
{
    // t = dot(q - p, d) / |d|^2, unclamped: p (0,0,0), d (2,0,0), q (1,5,0) give t 0.5 and the
    // point (1,0,0); q (5,1,0) gives t 2.5, beyond p + d.
    const float lenSquared = d.LenSquared();
    const float t = (lenSquared > 0.0f) ? vector3::Dot(q - p, d) / lenSquared : 0.0f;
    return p + d * t;
}
}

//------------------------------------------------------------------------------
PathFinder::PathFinder() :
    queue(32),
    queueCount(0)
{
}

//------------------------------------------------------------------------------
PathFinder::~PathFinder()
{
}

//------------------------------------------------------------------------------
void PathFinder::SetMap(Map* map)
{
    // Copies the map into flat arrays: node i's neighbours are links[firstLink[i]] up to
    // links[firstLink[i + 1]]; with two neighbours on node 0 and three on node 1, firstLink starts
    // 0, 2, 5.
    n_assert(0 != map);
    this->map = map;
    const int numNodes = map->GetNumNodes();
    this->nodes.resize(size_t(numNodes));
    this->positions.resize(size_t(numNodes));
    this->firstLink.resize(size_t(numNodes) + 1);
    this->links.clear();
    for (int i = 0; i < numNodes; i++)
    {
        const Map::Node& node = map->GetNode(i);
        this->positions[size_t(i)] = node.position;
        this->firstLink[size_t(i)] = int(this->links.size());
        this->links.insert(this->links.end(), node.neighbors.Begin(), node.neighbors.End());
    }
    this->firstLink[size_t(numNodes)] = int(this->links.size());
}

//------------------------------------------------------------------------------
Ptr<Path3D> PathFinder::FindPath(const vector3& start, const vector3& target)
{
    // Every returned path ends with the target, so a caller always gets at least one point.
    Ptr<Path3D> path = Path3D::Create();
    int startNode = -1;
    int targetNode = -1;
    // Without a map, without chosen nodes, or when the search finds no way, the path falls back to
    // the target alone.
    if (this->map.isvalid() && this->ChooseNodes(start, target, startNode, targetNode))
    {
        this->Reset();
        if (this->Search(startNode, targetNode))
        {
            this->BuildPoints(path, start, target, startNode, targetNode);
            return path;
        }
    }
    path->AddPoint(target);
    return path;
}

//------------------------------------------------------------------------------
bool PathFinder::ChooseNodes(const vector3& start, const vector3& target, int& startNode, int& targetNode) const
{
    n_assert(!this->map->GetNodes().Empty());
    const int numNodes = int(this->positions.size());
    // Each node is scored by how far the route through it exceeds the straight line, plus its own
    // distance: start (0,0,0), target (10,0,0), node (0,1,0) gives ds 1, dt about 10.05, detour
    // about 1.05 and start score about 2.05, beating a node at (5,0,0) with detour 0 and score 5.
    const float direct = vector3::Distance(start, target);
    float bestStart = FLT_MAX;
    float bestTarget = FLT_MAX;
    startNode = -1;
    targetNode = -1;
    for (int i = 0; i < numNodes; i++)
    {
        const float ds = vector3::Distance(start, this->positions[size_t(i)]);
        const float dt = vector3::Distance(target, this->positions[size_t(i)]);
        const float detour = ds + dt - direct;
        // strictly smaller: the lower index keeps a tie
        if (detour + ds < bestStart)
        {
            bestStart = detour + ds;
            startNode = i;
        }
        if (detour + dt < bestTarget)
        {
            bestTarget = detour + dt;
            targetNode = i;
        }
    }
    if ((-1 == startNode) || (-1 == targetNode))
    {
        return false;
    }
    n_assert((startNode >= 0) && (startNode < numNodes));
    n_assert((targetNode >= 0) && (targetNode < numNodes));
    return true;
}

//------------------------------------------------------------------------------
void PathFinder::Reset()
{
    // The assert catches a map whose node count changed since SetMap sized the records.
    n_assert(int(this->nodes.size()) == this->map->GetNumNodes());
    for (Record& record : this->nodes)
    {
        record.from = -1;
        record.cost = FLT_MAX;
        record.inQueue = false;
    }
    this->queueCount = 0;
}

//------------------------------------------------------------------------------
bool PathFinder::Search(int startNode, int targetNode)
{
    const vector3* position = this->positions.data();
    const int* firstLinkOf = this->firstLink.data();
    const int* link = this->links.data();
    Record* record = this->nodes.data();
    // backwards, so that following "from" leads from the start to the target
    this->UpdateQueue(targetNode, 0.0f);
    for (;;)
    {
        const int current = this->PopQueue();
        if (-1 == current)
        {
            return false;
        }
        // When the start leaves the queue its cost is final, so the search stops without settling
        // the rest.
        if (current == startNode)
        {
            return true;
        }
        const vector3& here = position[current];
        const float costHere = record[current].cost;
        for (int i = firstLinkOf[current]; i < firstLinkOf[current + 1]; i++)
        {
            const int next = link[i];
            const float cost = costHere + vector3::Distance(here, position[next]);
            // The record's cost is not written here: UpdateQueue must still find the old entry by
            // its old cost before it stores the new one.
            if (record[next].cost > cost)
            {
                n_assert2(next != record[current].from, "a cheaper way back cannot exist");
                record[next].from = current;
                this->UpdateQueue(next, cost);
            }
        }
    }
}

//------------------------------------------------------------------------------
void PathFinder::BuildPoints(Path3D* path, const vector3& start, const vector3& target, int startNode,
                             int targetNode) const
{
    // the nodes between start and target node; the target node itself when
    // the two are neighbours, none when they are one
    std::vector<int> route;
    // For the chain start, a, b, target the route is a, b; the start node is never added.
    if (startNode != targetNode)
    {
        const int first = this->nodes[size_t(startNode)].from;
        if (first == targetNode)
        {
            route.push_back(targetNode);
        }
        for (int b = first; b != targetNode; b = this->nodes[size_t(b)].from)
        {
            route.push_back(b);
        }
    }
    vector3 prev = start;
    for (size_t i = 0; i < route.size(); i++)
    {
        // Each node is pulled toward the line from the previous point to the following node, or to
        // the target for the last one.
        const vector3 next =
            (i + 1 == route.size()) ? target : this->map->GetNode(this->nodes[size_t(route[i])].from).position;
        // The pulled point, not the node, becomes prev, so each pull starts from where the path
        // really goes.
        prev = this->RoutePoint(route[i], prev, next);
        path->AddPoint(prev);
    }
    path->AddPoint(target);
}

//------------------------------------------------------------------------------
vector3 PathFinder::RoutePoint(int b, const vector3& prev, const vector3& next) const
{
    // onLine is the node projected onto the line from prev to next; the neighbour whose direction
    // from the node comes closest to the direction from the node to onLine, below MaxPullAngle,
    // picks the link the point slides along, and onLine is projected onto that link's line.
    const Map::Node& node = this->map->GetNode(b);
    const vector3 onLine = ClosestOnLine(prev, next - prev, node.position);
    const vector3 towardsLine = onLine - node.position;
    int best = -1;
    float bestAngle = MaxPullAngle;
    for (int i = 0; i < node.neighbors.Size(); i++)
    {
        const float angle = vector3::Angle(towardsLine, this->map->GetNode(node.neighbors[i]).position - node.position);
        if (angle < bestAngle)
        {
            bestAngle = angle;
            best = node.neighbors[i];
        }
    }
    // With no neighbour under the angle the point stays on the node.
    if (-1 == best)
    {
        return node.position;
    }
    return ClosestOnLine(node.position, this->map->GetNode(best).position - node.position, onLine);
}

//------------------------------------------------------------------------------
int PathFinder::FindInsertIndex(float cost) const
{
    // The queue is sorted by falling cost; the search returns the first slot whose cost is at most
    // the given one, in front of equal costs: for costs 9, 5, 5, 2 and cost 5 it returns 1.
    int lo = 0;
    int hi = this->queueCount;
    while (lo != hi)
    {
        const int mid = (lo + hi) / 2;
        if (cost < this->nodes[size_t(this->queue[size_t(mid)])].cost)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    return lo;
}

//------------------------------------------------------------------------------
int PathFinder::PopQueue()
{
    if (0 == this->queueCount)
    {
        return -1;
    }
    // The cheapest entry is the last one, so popping only lowers the count; among equal costs the
    // one inserted earliest leaves first.
    const int node = this->queue[size_t(--this->queueCount)];
    this->nodes[size_t(node)].inQueue = false;
    return node;
}

//------------------------------------------------------------------------------
int PathFinder::LocateQueued(int node) const
{
    // The node is found by the cost it was queued with, so its record must not be changed before
    // this call.
    const float cost = this->nodes[size_t(node)].cost;
    const int found = this->FindInsertIndex(cost);
    if ((found < this->queueCount) && (this->queue[size_t(found)] == node))
    {
        return found;
    }
    // equal costs stand in front of it
    int index = -1;
    if (found < this->queueCount)
    {
        const int other = this->queue[size_t(found)];
        n_log_print("looking for: node %d with cost %f\n", node, cost);
        n_log_print("but found:   node %d with cost %f (at index %d)\n", other, this->nodes[size_t(other)].cost, found);
        for (int i = found + 1; i < this->queueCount; i++)
        {
            if (this->queue[size_t(i)] == node)
            {
                index = i;
                break;
            }
        }
        if (-1 != index)
        {
            n_log_print("corrected to node %d with cost %f (at index %d)\n", node, cost, index);
        }
        else
        {
            n_log_print("correction tried but correct element not found in queue\n");
        }
    }
    if (-1 == index)
    {
        n_log_print("ERROR IN PRIORITY QUEUE\n");
        n_log_print("looking for: node %d with cost %f\n", node, cost);
        n_log_print("queue was:\n");
        for (int i = 0; i < this->queueCount; i++)
        {
            const int entry = this->queue[size_t(i)];
            n_log_print(" %4d: %5d (%f)\n", i, entry, this->nodes[size_t(entry)].cost);
        }
        n_fatal_error("PathFinder: node %d is marked as queued but is not in the open list!", node);
    }
    return index;
}

//------------------------------------------------------------------------------
void PathFinder::UpdateQueue(int node, float cost)
{
    Record& record = this->nodes[size_t(node)];
    if (record.inQueue)
    {
        // The entry is removed by shifting the later ones one slot toward the front.
        const int index = this->LocateQueued(node);
        std::copy(this->queue.begin() + index + 1, this->queue.begin() + this->queueCount,
                  this->queue.begin() + index);
        this->queueCount--;
    }
    // When full the queue doubles, making room for the insertion below.
    if (this->queueCount == int(this->queue.size()))
    {
        this->queue.resize(this->queue.size() * 2);
    }
    // The node is out of the queue at this point, so changing its cost cannot disturb
    // FindInsertIndex.
    record.cost = cost;
    record.inQueue = true;

    const int index = this->FindInsertIndex(cost);
    // The asserts restate the order: the entry before is strictly dearer and the one at the slot
    // no dearer.
    n_assert(index == 0 || this->nodes[size_t(this->queue[size_t(index - 1)])].cost > cost);
    n_assert(index == this->queueCount || this->nodes[size_t(this->queue[size_t(index)])].cost <= cost);
    std::copy_backward(this->queue.begin() + index, this->queue.begin() + this->queueCount,
                       this->queue.begin() + this->queueCount + 1);
    this->queue[size_t(index)] = node;
    this->queueCount++;
}
}
