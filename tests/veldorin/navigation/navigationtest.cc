//------------------------------------------------------------------------------
//  Support for the navigation tests.
//------------------------------------------------------------------------------
#include "veldorin/navigation/navigationtest.h"
#include "file/nfileserver2.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"

#include <cmath>
#include <cstdio>

namespace navigationtest
{
// Nodes are added in vector order, so a node's index is its place in positions. Links are made
// only after all nodes exist, so they may name any node.
Ptr<Navigation::Map> MakeMap(const std::vector<vector3>& positions, const std::vector<std::pair<int, int>>& links)
{
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    for (const vector3& p : positions)
    {
        map->AddNode(p);
    }
    for (const auto& link : links)
    {
        map->Link(link.first, link.second);
    }
    return map;
}

// %.4g keeps four significant digits, not decimals. For example, 0.8660254 prints as 0.866 and
// 3.04878 prints as 3.049.
std::string Points(const nArray<vector3>& points)
{
    std::string text;
    for (int i = 0; i < points.Size(); i++)
    {
        char buf[128];
        // rounded, and no "-0"
        auto r = [](float v) { return std::fabs(v) < 5e-5f ? 0.0f : v; };
        snprintf(buf, sizeof(buf), "%s%.4g,%.4g,%.4g", i ? " " : "", r(points[i].x), r(points[i].y), r(points[i].z));
        text += buf;
    }
    return text;
}
}

void NavigationTest::SetUp()
{
    this->StartEngine();
    this->navDir = testenv::MakeTempDir("nav");
    // "nav:<name>" now resolves into this test's empty temporary folder.
    nFileServer2::Instance()->SetAssign("nav", this->navDir.c_str());
}

void NavigationTest::TearDown()
{
    this->engine.Stop();
}

std::string NavigationTest::WriteMesh(const std::string& name, const meshfiles::Mesh& mesh)
{
    // Only a name ending in ".o3d2" gets the O3d2 writer. Any other name, including one of five
    // characters or fewer, is written as Ovx2.
    const bool text = name.size() > 5 && name.substr(name.size() - 5) == ".o3d2";
    testenv::WriteFile(this->navDir + "/" + name, text ? meshfiles::O3d2(mesh) : meshfiles::Ovx2(mesh));
    return "nav:" + name;
}

void NavigationDrawTest::StartEngine()
{
    this->engine.UseGfxDouble();
    this->engine.Start({nServerTable::Gfx});
    // ASSERT here returns only from StartEngine. The test still runs if the display fails to open,
    // but it is marked failed.
    ASSERT_TRUE(this->engine.OpenDisplay());
}

void NavigationDrawTest::Draw(const std::function<void()>& draw)
{
    nTestGfxServer* gfx = this->engine.Get<nTestGfxServer>(nServerTable::Gfx);
    ASSERT_TRUE(gfx->BeginFrame());
    ASSERT_TRUE(gfx->BeginScene());
    // Cleared after the frame and scene begin, so only the calls made by draw are left to inspect.
    nTestGfxServer::Log().clear();
    gfx->shapes.clear();
    draw();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
}
