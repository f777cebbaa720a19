//------------------------------------------------------------------------------
//  Navigation: building the map of a mesh of 20,000 triangles, from the
//  file and from the mesh in memory beside a raw builder of our own (edges
//  in a hash table, links in vectors); and FindPath across a map of 9,999
//  nodes beside the same search written plainly on the same graph (the
//  same choice of nodes, a uniform-cost search over an open list sorted by
//  cost, the same log lines on standard output, the same pulled points).
//  "ratio" is project time over raw time; "lines" counts one search's log
//  lines. Run it with standard output sent to /dev/null.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "file/nfileserver2.h"
#include "navigation/map.h"
#include "navigation/mapbuilder.h"
#include "navigation/pathfinder.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"
#include "support/veldorin/navmeshes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace
{
/// the kernel, a mesh file "nav:grid.ovx2" and the mesh's arrays
class BenchMesh
{
public:
    // Starts the engine world with logging off and points the "nav" assign at a fresh temporary
    // directory. It writes a cols by rows grid mesh there and keeps the mesh's xyz floats and
    // indices in memory. Indices are narrowed to ushort, so the mesh must fit in 65,536 vertices;
    // RawBuild's 16-bit edge keys rely on the same limit.
    BenchMesh(int cols, int rows)
    {
        this->world.SetKeepLog(false);
        this->world.Start({});
        const std::string dir = testenv::MakeTempDir("navbench");
        nFileServer2::Instance()->SetAssign("nav", dir.c_str());
        const meshfiles::Mesh mesh = navmeshes::Grid(cols, rows);
        testenv::WriteFile(dir + "/grid.ovx2", meshfiles::Ovx2(mesh));
        this->positions = mesh.vertices;
        this->indices.assign(mesh.indices.begin(), mesh.indices.end());
    }
    ~BenchMesh() { this->world.Stop(); }

    // Each vertex takes three floats (x, y, z).
    int NumVertices() const { return int(this->positions.size() / 3); }

    engineworld::World world;
    std::vector<float> positions;
    std::vector<ushort> indices;
};

/// the same graph as the map builder's, the plain way
struct RawGraph
{
    // One position per node; the node index is the position's index.
    std::vector<vector3> positions;
    // Adjacency lists, kept symmetric: Link always adds both directions together.
    std::vector<std::vector<int>> links;

    // Skips self-links and links already present. Only a's list is searched, because links are
    // added in pairs, so b's list holds a exactly when a's list holds b.
    void Link(int a, int b)
    {
        if ((a != b) && (std::find(links[size_t(a)].begin(), links[size_t(a)].end(), b) == links[size_t(a)].end()))
        {
            links[size_t(a)].push_back(b);
            links[size_t(b)].push_back(a);
        }
    }
    // Adds a node with no links and returns its index.
    int Add(const vector3& p)
    {
        positions.push_back(p);
        links.emplace_back();
        return int(positions.size()) - 1;
    }
};

// Each index position e is a triangle corner and also the edge from that corner to the next corner
// of the same triangle. Edges shared by exactly two corners get a node at their midpoint. Each
// edge node is linked to the other edge nodes of its triangle. A vertex whose every outgoing edge
// has a node gets a node of its own, linked to those edge nodes.
RawGraph RawBuild(const std::vector<float>& xyz, const std::vector<ushort>& indices)
{
    auto at = [&](int v) { return vector3(xyz[size_t(3 * v)], xyz[size_t(3 * v + 1)], xyz[size_t(3 * v + 2)]); };
    const size_t numEdges = indices.size();
    std::unordered_map<uint32_t, std::vector<size_t>> uses;
    uses.reserve(numEdges);
    for (size_t e = 0; e < numEdges; e++)
    {
        // The expression e - e % 3 + (e + 1) % 3 gives the next corner of the triangle, wrapping
        // around: e = 4 gives 5, and e = 5 gives 3.
        const uint32_t a = indices[e], b = indices[e - e % 3 + (e + 1) % 3];
        // The key is unique for 16-bit indices and the same in both directions: a = 7, b = 3 gives
        // (3 << 16) | 7 = 196615.
        uses[(std::min(a, b) << 16) | std::max(a, b)].push_back(e);
    }
    RawGraph g;
    std::vector<int> edgeNode(numEdges, -1);
    for (const auto& use : uses)
    {
        // Edges used once (border edges) or more than twice get no node. Node numbers follow the
        // hash map's iteration order, so only node counts are compared with the map builder's.
        if (use.second.size() == 2)
        {
            const size_t e = use.second[0];
            const int node = g.Add((at(indices[e]) + at(indices[e - e % 3 + (e + 1) % 3])) * 0.5f);
            edgeNode[use.second[0]] = edgeNode[use.second[1]] = node;
        }
    }
    for (size_t e = 0; e < numEdges; e++)
    {
        // For k = 1 and 2 this visits the other two edges of e's triangle: e = 3 visits 4 and 5.
        // The loop does nothing when e itself has no node.
        for (size_t k = 1; k < 3 && edgeNode[e] != -1; k++)
        {
            const int other = edgeNode[e - e % 3 + (e + k) % 3];
            if (other != -1)
            {
                g.Link(edgeNode[e], other);
            }
        }
    }
    // For each vertex, the index positions where it appears; each position also names the edge
    // starting there.
    std::vector<std::vector<size_t>> corners(xyz.size() / 3);
    for (size_t c = 0; c < numEdges; c++)
    {
        corners[indices[c]].push_back(c);
    }
    for (size_t v = 0; v < corners.size(); v++)
    {
        // A vertex that appears in no triangle is never inner.
        bool inner = !corners[v].empty();
        for (size_t c : corners[v])
        {
            inner = inner && edgeNode[c] != -1;
        }
        if (inner)
        {
            const int node = g.Add(at(int(v)));
            for (size_t c : corners[v])
            {
                // Links the vertex node to each of its corners' edge nodes; edge nodes that repeat
                // are skipped by Link.
                g.Link(node, edgeNode[c]);
            }
        }
    }
    return g;
}

/// The path finder's search written plainly: the same choice of nodes, a
/// uniform-cost search backwards from the target node with an open list of
/// node indices sorted by cost (cheapest last, a new entry in front of equal
/// costs), writing the path finder's three log lines to standard output
/// whenever a node moves from behind an equal cost, then each route node
/// pulled towards the line between its neighbouring points along its
/// best-aimed link.
class RawPathFinder
{
public:
    // Sizes the per-node arrays once. A node sits in the open list at most once, so reserving the
    // node count means the open list never reallocates.
    explicit RawPathFinder(const RawGraph& graph) :
        g(graph),
        cost(graph.positions.size()),
        from(graph.positions.size()),
        queued(graph.positions.size())
    {
        this->open.reserve(graph.positions.size());
    }

    std::vector<vector3> FindPath(const vector3& start, const vector3& target)
    {
        const float direct = vector3::Distance(start, target);
        int s = -1, t = -1;
        float bestS = FLT_MAX, bestT = FLT_MAX;
        // e is the detour through node i, zero when the node lies on the segment. s minimises e +
        // ds and t minimises e + dt, and ties keep the lower index. For start (0,0,0), target
        // (10,0,0) and a node at (1,0,0): ds = 1, dt = 9, e = 0, so the node scores 1 for s and 9
        // for t.
        for (size_t i = 0; i < g.positions.size(); i++)
        {
            const float ds = vector3::Distance(start, g.positions[i]);
            const float dt = vector3::Distance(target, g.positions[i]);
            const float e = ds + dt - direct;
            if (e + ds < bestS)
            {
                bestS = e + ds;
                s = int(i);
            }
            if (e + dt < bestT)
            {
                bestT = e + dt;
                t = int(i);
            }
        }
        // Everything is reset on each call, so one finder serves repeated searches.
        std::fill(this->cost.begin(), this->cost.end(), FLT_MAX);
        std::fill(this->from.begin(), this->from.end(), -1);
        std::fill(this->queued.begin(), this->queued.end(), char(0));
        this->open.clear();
        // The search runs backwards from t, so from[n] is the neighbour one step nearer t.
        this->Queue(t, 0.0f);
        while (!this->open.empty())
        {
            // The open list is sorted by descending cost, so the back holds the cheapest node.
            const int a = this->open.back();
            this->open.pop_back();
            this->queued[size_t(a)] = 0;
            if (a == s)
            {
                // Stops once s is taken off the list; its cost can no longer drop.
                break;
            }
            const vector3& pa = g.positions[size_t(a)];
            for (int n : g.links[size_t(a)])
            {
                const float c = this->cost[size_t(a)] + vector3::Distance(pa, g.positions[size_t(n)]);
                if (c < this->cost[size_t(n)])
                {
                    this->from[size_t(n)] = a;
                    this->Queue(n, c);
                }
            }
        }
        std::vector<int> route;
        // The route holds the nodes after s on the way to t. For s, x, y, t the route is x, y: t
        // is dropped. When from[s] is t itself, t is the only entry and stays.
        if (s != t && this->from[size_t(s)] != -1)
        {
            route.push_back(this->from[size_t(s)]);
            while (route.back() != t)
            {
                route.push_back(this->from[size_t(route.back())]);
            }
            if (route.size() > 1)
            {
                route.pop_back();
            }
        }
        std::vector<vector3> points;
        vector3 prev = start;
        for (size_t i = 0; i < route.size(); i++)
        {
            // Each route node is pulled towards the line from the previous pulled point to its
            // successor node. The last route node uses the target as its successor instead.
            const vector3 next = (i + 1 == route.size()) ? target : g.positions[size_t(this->from[size_t(route[i])])];
            prev = this->Pull(route[i], prev, next);
            points.push_back(prev);
        }
        // The target always ends the path. With s equal to t, or no route, the path is just the
        // target.
        points.push_back(target);
        return points;
    }

private:
    /// first open-list position whose cost is not above c
    size_t Position(float c) const
    {
        // Binary search over costs sorted in descending order. With costs 9, 5, 5, 2, c = 5 and c
        // = 6 both give 1, and c = 1 gives 4. Inserting at the result places a new entry in front
        // of equal costs.
        size_t lo = 0, hi = this->open.size();
        while (lo != hi)
        {
            const size_t mid = (lo + hi) / 2;
            if (c < this->cost[size_t(this->open[mid])])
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

    void Queue(int node, float c)
    {
        if (this->queued[size_t(node)])
        {
            // cost[node] changes only here while the node is queued, so the node is found at or
            // after the first entry with its old cost. The scan passes only equal-cost entries.
            const float old = this->cost[size_t(node)];
            const size_t found = this->Position(old);
            size_t at = found;
            while (this->open[at] != node)
            {
                at++;
            }
            // Lines are written only when equal-cost entries lie before the node, matching the
            // path finder's three logged lines.
            if (at != found)
            {
                // the same lines the path finder logs, written plainly
                const int other = this->open[found];
                printf("looking for: node %d with cost %f\n", node, double(old));
                printf("but found:   node %d with cost %f (at index %d)\n", other,
                       double(this->cost[size_t(other)]), int(found));
                printf("corrected to node %d with cost %f (at index %d)\n", node, double(old), int(at));
                this->lines += 3;
            }
            this->open.erase(this->open.begin() + std::ptrdiff_t(at));
        }
        this->cost[size_t(node)] = c;
        this->queued[size_t(node)] = 1;
        // The node is put back at its new cost, keeping the open list sorted.
        this->open.insert(this->open.begin() + std::ptrdiff_t(this->Position(c)), node);
    }

    // Projects q onto the line p + t·d. For p = (0,0,0), d = (2,0,0) and q = (1,3,0): t = 2 / 4 =
    // 0.5, giving (1,0,0). A zero-length d returns p.
    static vector3 Closest(const vector3& p, const vector3& d, const vector3& q)
    {
        const float lenSquared = d.LenSquared();
        return p + d * ((lenSquared > 0.0f) ? vector3::Dot(q - p, d) / lenSquared : 0.0f);
    }

    // Projects node b onto the line from prev to next. It then picks the link whose direction from
    // b is closest in angle to that projection, accepting only angles below the float value of
    // π/2. The result is the projection slid along that link. With no such link, b's own position
    // is kept.
    vector3 Pull(int b, const vector3& prev, const vector3& next) const
    {
        const vector3& pb = g.positions[size_t(b)];
        const vector3 onLine = Closest(prev, next - prev, pb);
        int best = -1;
        float bestAngle = 1.5707964f;
        for (int m : g.links[size_t(b)])
        {
            const float angle = vector3::Angle(onLine - pb, g.positions[size_t(m)] - pb);
            if (angle < bestAngle)
            {
                bestAngle = angle;
                best = m;
            }
        }
        return (best == -1) ? pb : Closest(pb, g.positions[size_t(best)] - pb, onLine);
    }

public:
    /// log lines written so far
    long lines = 0;

private:
    // Only a reference to the graph is kept, so the graph must outlive the finder.
    const RawGraph& g;
    std::vector<float> cost;
    // The neighbour one step nearer the search's start node t, or -1 when none is set.
    std::vector<int> from;
    std::vector<char> queued;
    // Node indices sorted by descending cost; queued marks the nodes that are in it.
    std::vector<int> open;
};

void BM_OpenMapOf20000Triangles(benchmark::State& state)
{
    // The 100 by 100 grid gives the 20,000 triangles. The same map object is reopened from the
    // file on every iteration.
    BenchMesh mesh(100, 100);
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    for (auto _ : state)
    {
        if (!map->Open("nav:grid.ovx2"))
        {
            state.SkipWithError("the map did not open");
            return;
        }
    }
    state.counters["triangles"] = double(mesh.indices.size() / 3);
    state.counters["nodes"] = double(map->GetNumNodes());
}
BENCHMARK(BM_OpenMapOf20000Triangles)->Unit(benchmark::kMillisecond);

void BM_BuildMapOf20000Triangles(benchmark::State& state)
{
    BenchMesh mesh(100, 100);
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    Navigation::MapBuilder builder;
    // Both builders take the same arrays. project rebuilds into the one map each run, while raw
    // keeps only its node count, for the rawNodes counter beside nodes.
    auto project = [&] {
        builder.Build(map, mesh.positions.data(), mesh.NumVertices(), mesh.indices.data(), int(mesh.indices.size()));
    };
    size_t rawNodes = 0;
    auto raw = [&] { rawNodes = RawBuild(mesh.positions, mesh.indices).positions.size(); };
    for (auto _ : state)
    {
        project();
    }
    sidebyside::Report(state, project, raw, 3);
    state.counters["nodes"] = double(map->GetNumNodes());
    state.counters["rawNodes"] = double(rawNodes);
}
BENCHMARK(BM_BuildMapOf20000Triangles)->Unit(benchmark::kMillisecond);

void BM_FindPathOn10000Nodes(benchmark::State& state)
{
    BenchMesh mesh(50, 51);
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    if (!map->Open("nav:grid.ovx2"))
    {
        state.SkipWithError("the map did not open");
        return;
    }
    RawGraph graph;
    // Node positions are copied in the map's own index order, so the raw finder searches the same
    // graph with the same numbering.
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        graph.Add(map->GetNode(i).position);
    }
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        const nArray<int>& n = map->GetNode(i).neighbors;
        // Neighbour lists are copied as they are, in the same order, rather than through Link.
        graph.links[size_t(i)].assign(n.Begin(), n.End());
    }
    // corner to corner, so the search crosses the whole map
    const vector3 start(0.3f, 0.0f, 0.2f);
    const vector3 target(49.7f, 0.0f, 50.6f);
    Navigation::PathFinder finder;
    finder.SetMap(map);
    RawPathFinder rawFinder(graph);
    int points = 0;
    size_t rawPoints = 0;
    // Each lambda records its point count for the counters.
    auto project = [&] { points = finder.FindPath(start, target)->GetNumPoints(); };
    auto raw = [&] { rawPoints = rawFinder.FindPath(start, target).size(); };
    for (auto _ : state)
    {
        project();
    }
    // The difference across this single call is one search's log lines, whatever later calls add
    // to the total.
    const long linesBefore = rawFinder.lines;
    raw();
    state.counters["lines"] = double(rawFinder.lines - linesBefore);
    sidebyside::Report(state, project, raw, 5);
    state.counters["nodes"] = double(map->GetNumNodes());
    state.counters["points"] = double(points);
    state.counters["rawPoints"] = double(rawPoints);
}
BENCHMARK(BM_FindPathOn10000Nodes)->Unit(benchmark::kMicrosecond);
}
