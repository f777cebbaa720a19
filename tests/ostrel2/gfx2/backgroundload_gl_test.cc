// Background loading on the GL device: meshes and textures read on the
// resource server's loader thread while the main thread draws the ones that
// are ready and releases others, loaded, queued or in the middle of their
// read. Run under the thread sanitizer (with tests/support/tsan-mesa.supp
// for the driver's own threads) it shows no race; anywhere it shows no
// hang, no crash and every mesh whole.
#include "d3d9test.h"
#include "gfx2/nd3d9mesh.h"
#include "gfx2/nd3d9texture.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "meshfiles.h"
#include "platform/gfx/vertexdeclaration.h"

#include <chrono>
#include <deque>
#include <string>
#include <thread>

namespace
{
class BackgroundLoadGLTest : public D3D9GLTest
{
protected:
    void SetUp() override
    {
        D3D9GLTest::SetUp();
        this->gfx->SetDisplayMode(Mode(nDisplayMode2::Windowed, 32, 32));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        this->dir = testenv::MakeTempDir("background");
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9GLTest::TearDown();
    }

    /// a resource of its own file, queued for the loader thread
    template <class T> T* Queue(T* res, const std::string& file)
    {
        res->SetFilename(file.c_str());
        res->SetAsyncEnabled(true);
        EXPECT_TRUE(res->Load());
        return res;
    }

    /// frames of per-frame steps until no resource of the list waits for
    /// the loader thread (10 s at most)
    bool FinishAll(const std::deque<nResource*>& list)
    {
        for (int i = 0; i < 10000; i++)
        {
            this->gfx->Trigger();
            bool waiting = false;
            for (nResource* res : list)
            {
                waiting = waiting || res->IsPending();
            }
            if (!waiting)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string dir;
};
}

TEST_F(BackgroundLoadGLTest, LoadsDrawsAndReleasesRaceWithTheLoaderThread)
{
    const meshfiles::Mesh cube = meshfiles::Cube();
    const std::string meshFile = this->dir + "/cube.ovx2";
    ASSERT_TRUE(testenv::WriteFile(meshFile, meshfiles::Ovx2(cube)));
    const std::string textureFile = testenv::SourceDir() + "/tests/ostrel2/gfx2/fixtures/shapecube.png";
    nShader2* shape = this->gfx->GetShapeShader();

    const int rounds = 1000;
    std::deque<nResource*> live;
    int numDrawn = 0;
    for (int round = 0; round < rounds; round++)
    {
        // new names each round: every resource loads from its file
        const std::string name = "bg" + std::to_string(round);
        live.push_back(this->Queue(this->gfx->NewMesh(name.c_str()), meshFile));
        live.push_back(this->Queue(this->gfx->NewTexture(name.c_str()), textureFile));
        if (round % 3 == 0)
        {
            // dropped while queued or while its read runs
            this->Queue(this->gfx->NewMesh((name + "x").c_str()), meshFile)->Release();
        }

        // the frame: finished reads become device objects, then draws; now
        // and then the main thread waits for the loader to catch up
        if (round % 10 == 9)
        {
            ASSERT_TRUE(this->FinishAll(live)) << "the loader thread hangs";
        }
        this->gfx->Trigger();
        ASSERT_TRUE(this->gfx->BeginFrame());
        ASSERT_TRUE(this->gfx->BeginScene());
        this->gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        for (nResource* res : live)
        {
            nD3D9Mesh* mesh = res->IsA("nd3d9mesh") ? static_cast<nD3D9Mesh*>(res) : nullptr;
            if (mesh && mesh->GetState() == nResource::Valid)
            {
                ASSERT_NE(nullptr, mesh->GetVertexDeclaration()) << "valid only once drawable";
                ASSERT_EQ(cube.NumVertices(), mesh->GetNumVertices());
                this->gfx->SetMesh(mesh, mesh);
                this->gfx->SetShader(shape);
                this->gfx->SetVertexRange(0, mesh->GetNumVertices());
                this->gfx->SetIndexRange(0, mesh->GetNumIndices());
                this->gfx->DrawIndexed(nGfxServer2::TriangleList);
                numDrawn++;
            }
            else if (!mesh && res->GetState() == nResource::Valid)
            {
                ASSERT_NE(nullptr, static_cast<nD3D9Texture*>(res)->GetBaseTexture());
            }
        }
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();

        // the oldest go, whatever their state
        while (live.size() > 6)
        {
            live.front()->Release();
            live.pop_front();
        }
    }

    // what is left finishes
    EXPECT_TRUE(this->FinishAll(live));
    for (nResource* res : live)
    {
        EXPECT_EQ(nResource::Valid, res->GetState()) << res->GetName();
        res->Release();
    }
    EXPECT_GE(numDrawn, rounds / 10);
    EXPECT_EQ(std::string::npos, this->log->text.find("failed")) << this->log->text;
}
