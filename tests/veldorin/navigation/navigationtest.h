#ifndef TESTS_VELDORIN_NAVIGATION_NAVIGATIONTEST_H
#define TESTS_VELDORIN_NAVIGATION_NAVIGATIONTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the navigation tests: a fixture with a kernel and the
//  assign "nav" on an empty temporary folder that the tests fill with mesh
//  files, and maps built node by node.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "navigation/map.h"
#include "support/ostrel2/engineworld.h"
#include "support/veldorin/navmeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace navigationtest
{
/// a map of these nodes and links (in this order), not opened from a file
Ptr<Navigation::Map> MakeMap(const std::vector<vector3>& positions, const std::vector<std::pair<int, int>>& links);
/// "x,y,z x,y,z ..." of the points, each coordinate rounded to 4 decimals
std::string Points(const nArray<vector3>& points);
}

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void StartEngine() { this->engine.Start({}); }

    /// writes the mesh in the format the name ends with; answers "nav:<name>"
    std::string WriteMesh(const std::string& name, const meshfiles::Mesh& mesh);

    engineworld::World engine;
    std::string navDir;
};

/// the same with the gfx double's display open, for the debug drawing
class NavigationDrawTest : public NavigationTest
{
protected:
    void StartEngine() override;
    /// the shape calls of the drawing inside one frame
    void Draw(const std::function<void()>& draw);
};

#endif
