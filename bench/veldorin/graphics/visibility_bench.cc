//------------------------------------------------------------------------------
//  The visibility search of one frame on the null device: the 50 movers step
//  to their next place (changing cells), then the graphics server begins the
//  frame: the links of the last frame are dropped, the cell tree finds the
//  light, the shapes it lights and the shapes the camera sees. Beside it a
//  raw program of our own tests every entity's box against the same camera
//  with no cells at all, keeping the same findings per entity and the same
//  two lists (plain indices where the layer keeps counted links both ways).
//
//  Counters: the cells visited, found outside and found visible for the
//  camera in the last frame, the boxes the camera tested in it (a cell found
//  inside hands that down: its subtree is visited, but neither it nor its
//  entities are tested), the shapes seen and lit, "ratio" (server / raw),
//  "raw_us", and "allocs/frame": the heap allocations of a turn of whole
//  frames (visibility, attaching, the scene drawn on the null device,
//  presenting), which must be 0.
//------------------------------------------------------------------------------
#include "benchlevel.h"
#include "support/heapcount.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
/// the level's camera, counting the boxes it is asked about
class CountingCamera : public Graphics::CameraEntity
{
public:
    ClipStatus GetBoxClipStatus(const bbox3& box) override
    {
        this->numTests++;
        return Graphics::CameraEntity::GetBoxClipStatus(box);
    }
    int numTests = 0;
};

/// every entity's box against the camera, one by one, keeping per entity
/// what the frame found (the camera's link, the sun's link, the visibility
/// flags) and the two lists of the observers
class RawVisibility
{
public:
    explicit RawVisibility(benchlevel::Scene& scene)
    {
        Graphics::CameraEntity* camera = scene.level->GetCamera();
        this->viewProjection = camera->GetViewProjection();
        this->eye = camera->GetTransform().Translation();
        for (int i = 0; i < scene.statics.Size(); i++)
        {
            Record r;
            r.box = scene.statics[i]->GetBox();
            r.position = scene.statics[i]->GetTransform().Translation();
            this->records.push_back(r);
        }
        this->firstMover = this->records.size();
        this->records.resize(this->records.size() + benchlevel::NumMoving);
        this->visible.reserve(this->records.size());
        this->lit.reserve(this->records.size());
    }

    void Frame(int frame)
    {
        const float half = benchlevel::CubeScale * 0.5f;
        for (int i = 0; i < benchlevel::NumMoving; i++)
        {
            const float angle = 6.2831853f * float((frame + i) % benchlevel::FramesPerTurn) /
                                float(benchlevel::FramesPerTurn);
            const float radius = 150.0f + 10.0f * float(i);
            Record& r = this->records[this->firstMover + i];
            r.position = vector3(radius * std::cos(angle), 10.0f, radius * std::sin(angle));
            r.box = bbox3(r.position, vector3(half, half, half));
        }
        // last frame's findings go
        this->visible.clear();
        this->lit.clear();
        for (Record& r : this->records)
        {
            r.seenBy = -1;
            r.litBy = -1;
        }
        for (size_t i = 0; i < this->records.size(); i++)
        {
            Record& r = this->records[i];
            if ((r.position - this->eye).Len() > 10000.0f)
            {
                continue;
            }
            // the sun reaches everything
            this->lit.push_back(int(i));
            r.litBy = 0;
            r.flags |= 3;
            if (bbox3::Outside != r.box.ClipStatus(this->viewProjection))
            {
                this->visible.push_back(int(i));
                r.seenBy = 0;
            }
        }
        benchmark::DoNotOptimize(this->records.data());
    }

private:
    struct Record
    {
        bbox3 box;
        vector3 position;
        int seenBy = -1;
        int litBy = -1;
        int flags = 0;
    };

    matrix44 viewProjection;
    vector3 eye;
    std::vector<Record> records;
    size_t firstMover = 0;
    std::vector<int> visible;
    std::vector<int> lit;
};

void FinishFrame(Graphics::Server* server)
{
    server->Render();
    server->EndRender();
}

void BM_VisibilityOfAThousandStaticAndFiftyMoving(benchmark::State& state)
{
    benchlevel::Scene scene("null", 1024, 768);
    Graphics::Server* server = scene.server;
    Ptr<CountingCamera> camera = new CountingCamera;
    camera->SetCamera(scene.level->GetCamera()->GetCamera());
    camera->SetTransform(scene.level->GetCamera()->GetTransform());
    scene.level->SetCamera(camera);
    int frame = 0;
    // a whole turn first: every cell meets the movers once and keeps the room
    for (; frame < benchlevel::FramesPerTurn; frame++)
    {
        scene.Move(frame);
        server->BeginRender();
        FinishFrame(server);
    }
    for (auto _ : state)
    {
        scene.Move(frame++);
        server->BeginRender();
        state.PauseTiming();
        FinishFrame(server);
        state.ResumeTiming();
    }
    // whole frames, a whole turn: the movers pass through every cell again
    const long allocationsBefore = heapcount::Allocations().load();
    for (int i = 0; i < benchlevel::FramesPerTurn; i++)
    {
        scene.Move(frame++);
        server->BeginRender();
        FinishFrame(server);
    }
    state.counters["allocs/frame"] =
        double(heapcount::Allocations().load() - allocationsBefore) / double(benchlevel::FramesPerTurn);
    camera->numTests = 0;
    scene.Move(frame++);
    server->BeginRender();
    FinishFrame(server);
    state.counters["box_tests"] = camera->numTests;
    state.counters["cells"] = 341;
    state.counters["cells_visited"] = benchlevel::Scene::Watched("veldoCellsVisitedCamera");
    state.counters["cells_outside"] = benchlevel::Scene::Watched("veldoCellsOutsideCamera");
    state.counters["cells_visible"] = benchlevel::Scene::Watched("veldoCellsVisibleCamera");
    state.counters["shapes_seen"] = benchlevel::Scene::Watched("veldoShapesVisible");
    state.counters["shapes_lit"] = benchlevel::Scene::Watched("veldoShapesLit");

    RawVisibility raw(scene);
    int rawFrame = 0;
    sidebyside::Report(
        state,
        [&] {
            scene.Move(frame++);
            server->BeginRender();
        },
        [&] { raw.Frame(rawFrame++); }, benchlevel::FramesPerTurn, 5, [&] { FinishFrame(server); });
}
BENCHMARK(BM_VisibilityOfAThousandStaticAndFiftyMoving)->Unit(benchmark::kMicrosecond);
}
