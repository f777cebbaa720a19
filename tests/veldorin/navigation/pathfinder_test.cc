//------------------------------------------------------------------------------
//  Navigation::PathFinder on maps built node by node: the node choice, the
//  points of short routes, routes that do not exist, the open list's
//  growth and its order among equal costs.
//------------------------------------------------------------------------------
#include "navigation/pathfinder.h"
#include "support/testenv.h"
#include "veldorin/navigation/navigationtest.h"

#include <cmath>

using navigationtest::MakeMap;
using navigationtest::Points;

namespace
{
std::string Find(Navigation::Map* map, const vector3& start, const vector3& target)
{
    Navigation::PathFinder finder;
    finder.SetMap(map);
    return Points(finder.FindPath(start, target)->GetPoints());
}
}

TEST_F(NavigationTest, ShortRoutesGiveThePointsOfTheNodesBetween)
{
    // 0 - 1 - 2 in a line, 3 apart from them, 4 a dead end below 1
    Ptr<Navigation::Map> map =
        MakeMap({{0, 0, 0}, {5, 0, 4}, {10, 0, 0}, {50, 0, 50}, {5, 0, 0}, {51, 0, 50}}, {{0, 1}, {1, 2}, {3, 5}});
    const vector3 target(10, 0, 0);

    // start and target nearest the same node, or in parts not joined
    EXPECT_EQ("10,0,0", Find(map, vector3(9.5f, 0, 0), target));
    EXPECT_EQ("50.5,0,50", Find(map, vector3(0, 0, 0), vector3(50.5f, 0, 50)));

    // through node 1, pulled along its first link that points towards the
    // line from start to target: here towards node 0
    EXPECT_EQ("3.049,0,2.439 10,0,0", Find(map, vector3(0, 0, 0), target));

    // with a link that points straight at the line, the point lands on it
    map->Link(1, 4);
    EXPECT_EQ("5,0,0 10,0,0", Find(map, vector3(0, 0, 0), target));
}

TEST_F(NavigationTest, NeighbouringStartAndTargetNodesGiveTheTargetNodesPoint)
{
    // 0 and 1 linked; 2 a dead end beside 1
    Ptr<Navigation::Map> map = MakeMap({{0, 0, 0}, {10, 0, 0}, {10, 0, -4}}, {{0, 1}, {1, 2}});
    // node 1 pulled along its link to 2 up to the line from start to target
    EXPECT_EQ("10,0,-0.1655 12,0,0", Find(map, vector3(0, 0, -1), vector3(12, 0, 0)));
    // start and target on one node: only the target
    EXPECT_EQ("0.1,0,0", Find(map, vector3(-0.1f, 0, 0), vector3(0.1f, 0, 0)));
}

TEST_F(NavigationTest, WithoutMapOrRouteThePathIsTheTarget)
{
    Navigation::PathFinder finder;
    EXPECT_EQ("1,2,3", Points(finder.FindPath(vector3(0, 0, 0), vector3(1, 2, 3))->GetPoints()));

    // a start the distances cannot be measured to picks no node
    Ptr<Navigation::Map> map = MakeMap({{0, 0, 0}, {1, 0, 0}}, {{0, 1}});
    EXPECT_EQ("1,0,0", Find(map, vector3(NAN, 0, 0), vector3(1, 0, 0)));

    // a search is bound to a map, never to none
    EXPECT_OSTREL_FATAL(finder.SetMap(nullptr), "expression: 0 != map\n");
}

TEST_F(NavigationTest, TheOpenListGrowsWithoutChangingTheRoute)
{
    // a hub with n spokes: expanding the hub queues every spoke at once
    const struct
    {
        int spokes;
        int queueSize;
    } cases[] = {{20, 32}, {40, 64}, {100, 128}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.spokes);
        std::vector<vector3> positions = {{0, 0, 0}};
        std::vector<std::pair<int, int>> links;
        for (int i = 0; i < c.spokes; i++)
        {
            const float a = 6.2831853f * float(i) / float(c.spokes);
            positions.push_back(vector3(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)));
            links.push_back({0, i + 1});
        }
        Ptr<Navigation::Map> map = MakeMap(positions, links);
        Navigation::PathFinder finder;
        EXPECT_EQ(32, finder.GetQueueSize());
        finder.SetMap(map);
        const vector3 start = positions[1];
        const vector3 target = positions[size_t(1 + c.spokes / 2)];
        for (int round = 0; round < 2; round++)
        {
            // through the hub, straight across
            EXPECT_EQ("0,0,0 -10,0,0", Points(finder.FindPath(start, target)->GetPoints()));
            EXPECT_EQ(c.queueSize, finder.GetQueueSize());
        }
    }
}

TEST_F(NavigationTest, EqualCostsLeaveTheOpenListInTheOrderTheyCame)
{
    // target 0, two middle nodes at the same cost, start 3: the middle
    // node queued first is expanded first and carries the route
    for (bool upperFirst : {true, false})
    {
        SCOPED_TRACE(upperFirst);
        std::vector<std::pair<int, int>> links = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
        if (!upperFirst)
        {
            links = {{0, 2}, {0, 1}, {1, 3}, {2, 3}};
        }
        Ptr<Navigation::Map> map = MakeMap({{10, 0, 0}, {5, 0, 3}, {5, 0, -3}, {0, 0, 0}}, links);
        Navigation::PathFinder finder;
        finder.SetMap(map);
        Ptr<Navigation::Path3D> path = finder.FindPath(vector3(0, 0, 0), vector3(10, 0, 0));
        ASSERT_EQ(2, path->GetNumPoints());
        EXPECT_EQ(upperFirst, path->GetPoint(0).z > 0.0f) << Points(path->GetPoints());
    }
}

TEST_F(NavigationTest, MovingANodeBehindAnEqualCostIsLoggedAndTheSearchGoesOn)
{
    // from target 0: node 1 (cost 1) queues 3 and 4 at the same cost
    // 1 + sqrt(26); node 2 (cost 2) then finds 3 cheaper at 5, while 4,
    // queued later, stands in front of it
    Ptr<Navigation::Map> map = MakeMap({{0, 0, 0}, {0, 0, 1}, {2, 0, 0}, {5, 0, 0}, {-5, 0, 0}},
                                       {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 3}});
    this->engine.Log().text.clear();
    EXPECT_EQ("2,0,0 0,0,0", Find(map, vector3(5, 0, 0), vector3(0, 0, 0)));
    EXPECT_EQ("looking for: node 3 with cost 6.099020\n"
              "but found:   node 4 with cost 6.099020 (at index 0)\n"
              "corrected to node 3 with cost 6.099020 (at index 1)\n",
              this->engine.Log().text);
}
