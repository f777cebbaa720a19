//------------------------------------------------------------------------------
//  Navigation::Server: straight paths without a map, the path finder's
//  with one, the frame's path-making time, the map's debug drawing, and
//  misuse.
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "navigation/server.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"
#include "veldorin/navigation/navigationtest.h"

using navigationtest::Points;

namespace
{
// Each test gets a server that is already open, on top of the draw fixture's display.
class NavigationServerTest : public NavigationDrawTest
{
protected:
    void SetUp() override
    {
        NavigationDrawTest::SetUp();
        this->server = Navigation::Server::Create();
        this->server->Open();
    }
    void TearDown() override
    {
        // MisuseIsFatal closes the server itself, so a second Close here would be fatal.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        // Releases the server before the engine stops.
        this->server = nullptr;
        NavigationDrawTest::TearDown();
    }
    // EXPECT instead of ASSERT, so a failed open still returns the unopened map.
    Ptr<Navigation::Map> OpenMap(const char* name, const meshfiles::Mesh& mesh)
    {
        Ptr<Navigation::Map> map = Navigation::Map::Create();
        EXPECT_TRUE(map->Open(this->WriteMesh(name, mesh).c_str()));
        return map;
    }

    Ptr<Navigation::Server> server;
};
}

TEST_F(NavigationServerTest, PathsAreStraightWithoutAMapAndFoundWithOne)
{
    const vector3 from(0.1f, 0.0f, 0.2f);
    const vector3 to(3.5f, 0.0f, 2.5f);
    // Without a map, the path is just the start and the target.
    EXPECT_EQ("0.1,0,0.2 3.5,0,2.5", Points(this->server->MakePath(from, to)->GetPoints()));

    this->server->SetMap(this->OpenMap("grid.ovx2", navmeshes::Grid(4, 3)));
    Ptr<Navigation::Path3D> path = this->server->MakePath(from, to);
    ASSERT_GT(path->GetNumPoints(), 1);
    EXPECT_EQ(to, path->GetPoints().Back());
    // With a map, the first point comes from the route through the nodes rather than from the
    // start.
    EXPECT_NE(from, path->GetPoint(0));

    // closing lets the map go
    Ptr<Navigation::Map> map = this->server->GetMap();
    this->server->Close();
    // After Close, this local pointer is the map's only holder.
    EXPECT_EQ(1, map->GetRefCount());
    EXPECT_EQ(nullptr, this->server->GetMap());
}

TEST_F(NavigationServerTest, TheProfilerShowsTheFramesPathMakingTime)
{
    this->server->SetMap(this->OpenMap("grid.ovx2", navmeshes::Grid(40, 40)));
    nEnv* var = static_cast<nEnv*>(nKernelServer::Instance()->Lookup("/sys/var/profVeldoNavMakePath"));
    ASSERT_NE(nullptr, var);

    this->server->BeginFrame();
    // BeginFrame resets the value to 0 for the new frame.
    EXPECT_EQ(0.0f, var->GetF());
    float last = 0.0f;
    for (int i = 0; i < 3; i++)
    {
        this->server->MakePath(vector3(0.1f, 0, 0.1f), vector3(39.9f, 0, 39.9f - float(i)));
        // Each call within a frame adds its time, so the value must rise after every call.
        EXPECT_GT(var->GetF(), last) << "the calls of a frame add up";
        last = var->GetF();
    }
    // a frame without calls shows 0
    this->server->BeginFrame();
    EXPECT_EQ(0.0f, var->GetF());
}

TEST_F(NavigationServerTest, DebugDrawingShowsTheMapWhenThereIsOne)
{
    nTestGfxServer* gfx = this->engine.Get<nTestGfxServer>(nServerTable::Gfx);
    this->Draw([&] { this->server->RenderDebug(); });
    // Without a map, RenderDebug draws nothing.
    EXPECT_TRUE(gfx->shapes.empty());
    this->server->SetMap(this->OpenMap("fan.o3d2", navmeshes::Fan(5)));
    this->Draw([&] { this->server->RenderDebug(); });
    // Fan(5) has 6 nodes, and each gets one sphere.
    EXPECT_EQ(6u, gfx->shapes.size());
}

TEST_F(NavigationServerTest, MisuseIsFatal)
{
    EXPECT_OSTREL_FATAL(this->server->Open(), "!IsOpen\\(\\)");
    // A second server while one exists is fatal.
    EXPECT_OSTREL_FATAL(Navigation::Server::Create(), "Navigation::Server exists already.*expression: Singleton == 0\n");
    // Releasing the open server through the fixture's pointer is fatal.
    EXPECT_OSTREL_FATAL(this->server = nullptr, "!this->isOpen");
    this->server->Close();
    // Closing an already closed server is fatal.
    EXPECT_OSTREL_FATAL(this->server->Close(), "IsOpen\\(\\)");
}
