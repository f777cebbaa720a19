//------------------------------------------------------------------------------
//  The stages as the game runs them, on the program's own data.
//
//  BM_StageFrame/N: one frame of stage N with its first wave flying, as the
//  game's frame runs it without rendering: the time sources, then every
//  manager (the entity passes with the physics steps, the HUD with its
//  target ray, the level manager), at 1/64 s. Counters "ms_per_frame" (goal
//  under 4 ms), "bodies" and "static_shapes" of the physics level, and
//  "ratio": beside a plain ODE program of our own doing the same work - the
//  same number of bodies driven to their velocities every step among as
//  many static boxes, a chain-gun ray 10 times a second from each ship, the
//  HUD's ray and each enemy's aim (a matrix inverse and a turn) every frame.
//
//  BM_LoadStage/N: loading stage N from the menu (the state change: the old
//  world cleaned up, a fresh copy of the world database, the level's
//  entities and resources, the level manager's set-up). Counters "ms" (goal
//  under 200 ms) and "ratio": beside a plain program copying the world
//  database, reading the level's rows with SQLite, reading the object files
//  and composites they name and the meshes those name, and decoding their
//  textures, each once.
//
//  BM_StageOneFrameGL: a whole frame of stage 1 (its first wave flying) on
//  the GL device, headless at 1024 x 768 (llvmpipe, two threads): "fps",
//  and "ratio" beside a raw GL program of our own drawing as many lit cubes
//  as the camera saw shapes, into a framebuffer of the same size.
//
//  BM_StageFrameGL/N: stage N (1, 5, 10) on the GL device, headless at
//  1024 x 768 (llvmpipe, two threads unless LP_NUM_THREADS is set), in
//  process CPU time (the rasteriser's threads included): "load_cpu_ms"
//  loading the stage from the menu (its loading frames included),
//  "frame_cpu_ms" a whole frame with its first wave flying (after three
//  frames that compile the stage's shader variants), and "ratio" that
//  frame beside a raw GL program of our own drawing the same frame
//  (rawstageframe.h): after each of the game's frames the draws its render
//  path made are described (shader, mesh file and group, textures, matrix,
//  material values, light, the post pass's technique and values) and the
//  raw side draws them from the same files of the export tree,
//  "raw_cpu_ms" a frame. The game's HUD (the GUI pass) is the game's
//  alone. "draws" counts the raw side's draws a frame; "picture_diff" is
//  the mean difference (0..255 a channel) of the two last pictures: near 0
//  while both draw the same frame, the HUD and rounding apart.
//------------------------------------------------------------------------------
#include "support/benchhome.h"
#include "support/physicsscene.h"
#include "support/rawcubes.h"
#include "support/rawstageframe.h"
#include "support/sidebyside.h"
#include "support/stagegame.h"

#include "application/gamestatehandler.h"
#include "attr/attributes.h"
#include "game/server.h"
#include "graphics/cameraentity.h"
#include "graphics/level.h"
#include "graphics/lightentity.h"
#include "graphics/server.h"
#include "kernel/ntimeserver.h"
#include "ky/gameapp.h"
#include "ky/levelmanager.h"
#include "ky/stagetable.h"
#include "managers/entitymanager.h"
#include "managers/timemanager.h"
#include "mathlib/nmath.h"
#include "physics/composite.h"
#include "physics/level.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nlight.h"
#include "gfx2/nshaderparams.h"
#include "gfx2/ntexture2.h"
#include "renderpath/nrenderpath2.h"
#include "renderpath/nrppass.h"
#include "renderpath/nrpphase.h"
#include "renderpath/nrpsection.h"
#include "renderpath/nrpsequence.h"
#include "renderpath/nrpshader.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using stagegame::FrameTime;
using stagegame::SourceDir;
using stagegame::StageGame;

/// the plain program of a stage frame, with the running stage's numbers
class RawStage
{
public:
    RawStage(int numBodies, int numStatic, int numShips) : numShips(numShips), raw(Describe(numBodies, numStatic))
    {
        this->raw.Reset();
        for (dBodyID body : this->raw.GetBodies())
        {
            dBodySetData(body, &this->target);
        }
        this->shotTimers.resize(size_t(numShips), 0.0);
    }

    void Frame()
    {
        this->time += FrameTime;
        this->raw.StepTo(this->time);
        const std::vector<dBodyID>& bodies = this->raw.GetBodies();
        for (int i = 0; i < this->numShips && i < int(bodies.size()); i++)
        {
            const dReal* p = dBodyGetPosition(bodies[size_t(i)]);
            const dReal* r = dBodyGetRotation(bodies[size_t(i)]);
            matrix44 m;
            m.Set(float(r[0]), float(r[4]), float(r[8]), 0.0f, float(r[1]), float(r[5]), float(r[9]), 0.0f,
                  float(r[2]), float(r[6]), float(r[10]), 0.0f, float(p[0]), float(p[1]), float(p[2]), 1.0f);
            // the aim: the player in the ship's frame, the turn toward it
            matrix44 toShip = m;
            toShip.InvertAffine();
            vector3 l = toShip.TransformPoint(vector3(0.0f, 0.0f, 0.0f));
            l.Norm();
            this->turn = this->turn * 0.9f + vector3(l.y, -l.x, 0.0f);
            const vector3 spin = m.TransformDirection(this->turn);
            dBodySetAngularVel(bodies[size_t(i)], spin.x, spin.y, spin.z);
            const vector3 forward = m.TransformDirection(vector3(0.0f, 0.0f, -1.0f));
            this->shotTimers[size_t(i)] += FrameTime;
            if (this->shotTimers[size_t(i)] >= 0.1)
            {
                this->shotTimers[size_t(i)] = 0.0;
                this->hits += this->raw.ClosestHit(m.Translation() + forward * 5.0f, forward * 2000.0f) >= 0.0f;
            }
            // the HUD's ray, once a frame from the first
            if (0 == i)
            {
                this->hits += this->raw.ClosestHit(m.Translation() + forward * 5.0f, forward * 2000.0f) >= 0.0f;
            }
        }
    }

    int hits = 0;

private:
    static physicsscene::Description Describe(int numBodies, int numStatic)
    {
        physicsscene::Description d;
        d.radius = 2.0f;
        for (int i = 0; i < numBodies; i++)
        {
            physicsscene::Body b;
            b.start = vector3(30.0f * float(i), 0.0f, -100.0f);
            b.velocity = vector3(0.0f, 0.0f, -20.0f);
            d.bodies.push_back(b);
        }
        for (int i = 0; i < numStatic; i++)
        {
            d.boxes.push_back({vector3(200.0f * float(i % 10), 100.0f, -200.0f * float(i / 10)),
                               vector3(10.0f, 10.0f, 10.0f)});
        }
        d.rawDrive = &physicsscene::ServoToTarget;
        return d;
    }

    int numShips;
    physicsscene::RawSide raw;
    vector3 target = vector3(0.0f, 0.0f, -20.0f);
    vector3 turn;
    std::vector<double> shotTimers;
    double time = 0.0;
};

/// the physics level's moving bodies and static shapes
void CountPhysics(int& bodies, int& statics)
{
    bodies = 0;
    statics = 0;
    Physics::Level* level = Physics::Server::Instance()->GetLevel();
    for (int i = 0; i < level->GetNumEntities(); i++)
    {
        const Ptr<Physics::Composite>& composite = level->GetEntityAt(i)->GetComposite();
        if (composite.isvalid())
        {
            bodies += composite->GetNumBodies();
            statics += composite->GetNumShapes();
        }
    }
}

int CountShips()
{
    int ships = 0;
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    for (int i = 0; i < entities->GetNumEntities(); i++)
    {
        const Ptr<Game::Entity>& e = entities->GetEntityAt(i);
        if (e.isvalid() && e->HasAttr(Attr::Name) &&
            (e->GetString(Attr::Name) == "EnemyChRl" || e->GetString(Attr::Name) == "Player"))
        {
            ships++;
        }
    }
    return ships;
}

void BM_StageFrame(benchmark::State& state)
{
    const StageTable::Stage& stage = StageTable::At(int(state.range(0)) - 1);
    StageGame game("null", 1024, 768);
    if (!game.IsOpen())
    {
        state.SkipWithError("the game did not open");
        return;
    }
    n_srand(1);
    game.Load(stage.level);
    if (!game.FirstWave())
    {
        state.SkipWithError("no wave came");
        return;
    }
    for (auto _ : state)
    {
        game.LogicFrame();
    }
    int bodies = 0;
    int statics = 0;
    CountPhysics(bodies, statics);
    state.counters["bodies"] = bodies;
    state.counters["static_shapes"] = statics;
    const int frames = sidebyside::Smoke() ? 1 : 200;
    state.counters["ms_per_frame"] = 1e3 * sidebyside::Time([&] { game.LogicFrame(); }, frames) / double(frames);
    RawStage raw(bodies, statics, CountShips());
    sidebyside::Report(
        state, [&] { game.LogicFrame(); }, [&] { raw.Frame(); }, 64, 5);
}
BENCHMARK(BM_StageFrame)->DenseRange(1, StageTable::NumStages)->Unit(benchmark::kMillisecond)->Iterations(64);

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// the quoted paths after the prefix in an object file's text
void QuotedPaths(const std::string& text, const std::string& prefix, std::set<std::string>& paths)
{
    size_t at = 0;
    while (std::string::npos != (at = text.find("\"" + prefix, at)))
    {
        const size_t end = text.find('"', at + 1);
        if (std::string::npos == end)
        {
            break;
        }
        paths.insert(text.substr(at + 1 + prefix.size(), end - at - 1 - prefix.size()));
        at = end + 1;
    }
}

/// the plain program of a load: the database copied, the level's rows read,
/// their object files and composites read, each mesh they name read and
/// each texture decoded once, as the game decodes it
void RawLoad(const std::string& scratch, const char* level)
{
    const std::string exportDir = SourceDir() + "/export/";
    const std::string copy = scratch + "/world.db3";
    fs::copy_file(exportDir + "db/world.db3", copy, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT Graphics, Physics FROM _Entities WHERE _Level = ?", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, level, -1, SQLITE_STATIC);
    std::set<std::string> objects;
    std::set<std::string> meshes;
    std::set<std::string> textures;
    size_t bytes = 0;
    while (select && SQLITE_ROW == sqlite3_step(select))
    {
        const char* graphics = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const char* physics = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        if (graphics && graphics[0] && objects.insert(graphics).second)
        {
            const std::string text = ReadFile(exportDir + "gfxlib/" + graphics + ".o2");
            QuotedPaths(text, "meshes:", meshes);
            QuotedPaths(text, "textures:", textures);
        }
        if (physics && physics[0])
        {
            bytes += ReadFile(exportDir + "physics/" + physics + ".xml").size();
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    for (const std::string& mesh : meshes)
    {
        bytes += ReadFile(exportDir + "meshes/" + mesh).size();
    }
    for (const std::string& texture : textures)
    {
        const std::string file = ReadFile(exportDir + "textures/" + texture);
        platform::d3dx::Image image;
        std::string error;
        platform::d3dx::TextureLoadOptions options;
        // as the game loads them: a cube map keeps the levels it has
        platform::d3dx::ImageInfo info;
        if (platform::d3dx::GetImageInfoFromFileInMemory(file.data(), file.size(), &info, &error) &&
            platform::d3dx::ResourceType::CubeTexture == info.resourceType)
        {
            options.generateMips = false;
        }
        if (platform::d3dx::LoadImageFromFileInMemory(file.data(), file.size(), options, &image, &error))
        {
            bytes += image.Width() * image.Height();
        }
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_LoadStage(benchmark::State& state)
{
    const StageTable::Stage& stage = StageTable::At(int(state.range(0)) - 1);
    StageGame game("null", 1024, 768);
    if (!game.IsOpen())
    {
        state.SkipWithError("the game did not open");
        return;
    }
    const std::string scratch = std::string(getenv("HOME")) + "/raw";
    fs::create_directories(scratch);
    for (auto _ : state)
    {
        game.Load(stage.level);
        state.PauseTiming();
        game.Load("stageMenu");
        state.ResumeTiming();
    }
    const int rounds = sidebyside::Smoke() ? 1 : 5;
    double bestGame = 1e30;
    double bestRaw = 1e30;
    for (int round = 0; round < rounds; round++)
    {
        bestGame = std::min(bestGame, sidebyside::Time([&] { game.Load(stage.level); }, 1));
        game.Load("stageMenu");
        bestRaw = std::min(bestRaw, sidebyside::Time([&] { RawLoad(scratch, stage.level); }, 1));
    }
    state.counters["ms"] = 1e3 * bestGame;
    state.counters["raw_ms"] = 1e3 * bestRaw;
    state.counters["ratio"] = bestGame / bestRaw;
}
/// the smoke run (a CTest test with a time limit) loads each stage once
BENCHMARK(BM_LoadStage)
    ->DenseRange(1, StageTable::NumStages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sidebyside::Smoke() ? 1 : 3);

/// the game's GL device, or none (the run skipped) when it did not open on GL
platform::gfx::GLDevice* GLDeviceOf(const StageGame& game, benchmark::State& state)
{
    auto* device =
        game.IsOpen() ? dynamic_cast<platform::gfx::GLDevice*>(nD3D9Server::Instance()->GetD3DDevice()) : nullptr;
    if (!device)
    {
        state.SkipWithError("no GL device");
    }
    return device;
}

/// the models of the shapes the camera saw in the last frame
void SeenModels(std::vector<matrix44>& models)
{
    models.clear();
    Graphics::CameraEntity* camera = Graphics::Server::Instance()->GetLevel()->GetCamera();
    for (int i = 0; i < camera->GetNumLinks(Graphics::Entity::CameraLink); i++)
    {
        Graphics::Entity* entity = camera->GetLinkAt(Graphics::Entity::CameraLink, i);
        if (Graphics::Entity::Shape == entity->GetType())
        {
            models.push_back(entity->GetTransform());
        }
    }
}

void BM_StageOneFrameGL(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 1);
    const int width = 1024;
    const int height = 768;
    StageGame game("gl", width, height);
    platform::gfx::GLDevice* device = GLDeviceOf(game, state);
    if (!device)
    {
        return;
    }
    n_srand(1);
    game.Load("stage1");
    if (!game.FirstWave())
    {
        state.SkipWithError("no wave came");
        return;
    }
    double gameSeconds = 0.0;
    double rawSeconds = 0.0;
    double shapes = 0.0;
    std::vector<matrix44> models;
    {
        rawcubes::Scene raw(width, height);
        for (auto _ : state)
        {
            const auto t0 = std::chrono::steady_clock::now();
            game.WholeFrame();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            SeenModels(models);
            const matrix44 viewProjection = Graphics::Server::Instance()->GetLevel()->GetCamera()->GetViewProjection();
            const auto t2 = std::chrono::steady_clock::now();
            raw.Frame(models.data(), int(models.size()), viewProjection, vector3(0.0f, 1.0f, 0.0f));
            const auto t3 = std::chrono::steady_clock::now();
            // the raw frame moved GL's bindings behind the device's back
            device->InvalidateGLState();
            gameSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t3 - t2).count();
            shapes += double(models.size());
        }
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = gameSeconds > 0.0 ? frames / gameSeconds : 0.0;
    state.counters["shapes"] = shapes / frames;
    state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_StageOneFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
}

namespace
{
/// CPU time of the whole process: the rasteriser's threads count too
double ProcessSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/// a shape's shader value: its instance's own, else its node's; null with
/// neither (the shader's default then holds)
const nShaderArg* ShaderValue(const nSceneServer::Group& group, nShaderState::Param param)
{
    const nShaderParams& overrides = group.renderContext->GetShaderOverrides();
    if (overrides.IsParameterValid(param))
    {
        return &overrides.GetArg(param);
    }
    const nShaderParams& own = static_cast<nMaterialNode*>(group.sceneNode)->GetShaderParams();
    return own.IsParameterValid(param) ? &own.GetArg(param) : nullptr;
}

void Take(const nShaderArg* value, vector4& into)
{
    if (value)
    {
        into = value->GetVector4();
    }
}

void Take(const nShaderArg* value, float& into)
{
    if (value)
    {
        into = value->GetFloat();
    }
}

void Take(const nShaderArg* value, std::string& into)
{
    if (value && value->GetTexture())
    {
        into = value->GetTexture()->GetFilename().Get();
    }
}

/// one shape drawn with the render path's shader of that alias
void DescribeDraw(const nSceneServer::Group& group, const char* shader, int light, bool addsLight,
                  rawstageframe::Scene& scene)
{
    const nShapeNode* shape = dynamic_cast<const nShapeNode*>(group.sceneNode);
    rawstageframe::Draw draw;
    draw.shader = shader;
    draw.mesh = shape && shape->GetMesh() ? shape->GetMesh() : "";
    draw.group = shape ? shape->GetGroupIndex() : 0;
    draw.model = group.modelTransform;
    draw.light = light;
    draw.addsLight = addsLight;
    Take(ShaderValue(group, nShaderState::DiffMap0), draw.textures[0]);
    Take(ShaderValue(group, nShaderState::CubeMap0), draw.textures[0]);
    Take(ShaderValue(group, nShaderState::CubeMap1), draw.textures[1]);
    Take(ShaderValue(group, nShaderState::MatDiffuse), draw.matDiffuse);
    Take(ShaderValue(group, nShaderState::MatSpecular), draw.matSpecular);
    Take(ShaderValue(group, nShaderState::MatEmissive), draw.matEmissive);
    Take(ShaderValue(group, nShaderState::Color0), draw.color0);
    Take(ShaderValue(group, nShaderState::MatSpecularPower), draw.matSpecularPower);
    Take(ShaderValue(group, nShaderState::Intensity0), draw.intensity0);
    if (const nShaderArg* cull = ShaderValue(group, nShaderState::CullMode))
    {
        draw.cullMode = cull->GetInt();
    }
    scene.draws.push_back(draw);
}

/// the post pass's technique and the values its render variables gave it
void DescribePost(nRpPass& pass, rawstageframe::Post& post)
{
    const nString& technique = pass.GetTechnique();
    post.drawn = true;
    post.bloom = technique == "tPost" || technique == "tPostNoGrain";
    post.grain = technique == "tPost" || technique == "tPostNoBloom";
    const nShaderParams& values = pass.GetShaderParams();
    auto value = [&values](nShaderState::Param p) { return values.IsParameterValid(p) ? &values.GetArg(p) : nullptr; };
    Take(value(nShaderState::Saturation), post.saturation);
    Take(value(nShaderState::Color0), post.balance);
    Take(value(nShaderState::Color1), post.luminance);
    Take(value(nShaderState::Intensity0), post.bloomScale);
    Take(value(nShaderState::Intensity1), post.brightPassThreshold);
    Take(value(nShaderState::Intensity2), post.brightPassOffset);
    Take(value(nShaderState::Intensity3), post.noiseIntensity);
    Take(value(nShaderState::Scale), post.noiseScale);
    Take(value(nShaderState::Frequency), post.noiseFrequency);
    Take(value(nShaderState::FogColor), post.fogColor);
    Take(value(nShaderState::NoiseMap0), post.grainMap);
}

/// whether the shape's instance is linked to the light's
bool LitBy(const nSceneServer::Group& shape, const nSceneServer::Group& light)
{
    for (int i = 0; i < shape.renderContext->GetNumLinks(); i++)
    {
        if (shape.renderContext->GetLinkAt(i) == light.renderContext)
        {
            return true;
        }
    }
    return false;
}

/// what the game drew in its last frame, in the order the render path's
/// default section drew it: the camera, the lights, each phase's
/// sequences' shapes (a lit phase once per light, each shape with the
/// lights linked to it), the post pass
void DescribeFrame(rawstageframe::Scene& scene)
{
    scene.draws.clear();
    scene.lights.clear();
    scene.post = rawstageframe::Post();
    nGfxServer2* gfx = nGfxServer2::Instance();
    scene.view = gfx->GetTransform(nGfxServer2::View);
    scene.projection = gfx->GetTransform(nGfxServer2::Projection);
    scene.eye = gfx->GetTransform(nGfxServer2::InvView).Translation();
    scene.time = float(nTimeServer::Instance()->GetTime());
    nSceneServer* sceneServer = nSceneServer::Instance();
    std::vector<const nSceneServer::Group*> lightGroups;
    for (int i = 0; i < sceneServer->GetNumLights(); i++)
    {
        const nSceneServer::Group& group = sceneServer->GetGroupAt(sceneServer->GetLightAt(i).groupIndex);
        const nLight& applied = static_cast<nLightNode*>(group.sceneNode)->GetLight();
        rawstageframe::Light light;
        light.directional = nLight::Directional == applied.GetType();
        const vector4 row = applied.GetTransform().GetRow(light.directional ? 2 : 3);
        light.position = vector3(row.x, row.y, row.z);
        light.range = applied.GetRange();
        light.diffuse = applied.GetDiffuse();
        light.specular = applied.GetSpecular();
        light.ambient = applied.GetAmbient();
        scene.lights.push_back(light);
        lightGroups.push_back(group.renderContext->GetFlag(nRenderContext::Occluded) ? nullptr : &group);
    }
    nRenderPath2* path = sceneServer->GetRenderPath();
    nRpSection& section = path->GetSection(path->FindSectionIndex("default"));
    for (int p = 0; p < section.GetNumPasses(); p++)
    {
        nRpPass& pass = section.GetPass(p);
        if (pass.GetDrawFullscreenQuad() && pass.GetShader())
        {
            DescribePost(pass, scene.post);
        }
        for (int ph = 0; ph < pass.GetNumPhases(); ph++)
        {
            nRpPhase& phase = pass.GetPhase(ph);
            const bool lit = nRpPhase::Shader == phase.GetLightMode();
            std::set<int> litOnce;
            for (int l = 0; l < (lit ? int(lightGroups.size()) : 1); l++)
            {
                if (lit && !lightGroups[size_t(l)])
                {
                    continue;
                }
                for (int sq = 0; sq < phase.GetNumSequences(); sq++)
                {
                    const nRpSequence& sequence = phase.GetSequence(sq);
                    const char* shader = path->GetShader(sequence.GetShaderIndex()).GetName().Get();
                    const nArray<ushort>& bucket = sceneServer->GetBucket(sequence.GetShaderBucketIndex());
                    for (int i = 0; i < bucket.Size(); i++)
                    {
                        const nSceneServer::Group& group = sceneServer->GetGroupAt(bucket[i]);
                        if (group.renderContext->GetFlag(nRenderContext::Occluded) ||
                            (lit && sceneServer->GetObeyLightLinks() && !LitBy(group, *lightGroups[size_t(l)])))
                        {
                            continue;
                        }
                        DescribeDraw(group, shader, lit ? l : -1, lit && !litOnce.insert(bucket[i]).second, scene);
                    }
                }
            }
        }
    }
}

/// the mean difference of two BGRA pictures per channel (0..255)
double PictureDifference(const uint32_t* a, const uint32_t* b, size_t pixels)
{
    double sum = 0.0;
    for (size_t i = 0; i < pixels; i++)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            sum += std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
        }
    }
    return pixels ? sum / double(3 * pixels) : 0.0;
}

/// the game's last frame as the GL device presented it, BGRA
std::vector<uint32_t> GamePicture(platform::gfx::GLDevice* device)
{
    platform::gfx::Surface* back = device->GetBackBuffer();
    std::unique_ptr<platform::gfx::Surface> copy;
    std::vector<uint32_t> pixels;
    if (platform::gfx::Result::Ok == device->CreateOffscreenPlainSurface(back->Width(), back->Height(), back->GetFormat(),
                                                                        platform::gfx::Pool::SystemMem, &copy) &&
        platform::gfx::Result::Ok == device->GetRenderTargetData(back, copy.get()))
    {
        const uint32_t* data = reinterpret_cast<const uint32_t*>(copy->MemoryData());
        pixels.assign(data, data + size_t(back->Width()) * back->Height());
    }
    return pixels;
}

void BM_StageFrameGL(benchmark::State& state)
{
    // two rasteriser threads unless the run names its own (0 for a count of
    // instructions under callgrind)
    setenv("LP_NUM_THREADS", "2", 0);
    const int width = 1024;
    const int height = 768;
    const StageTable::Stage& stage = StageTable::At(int(state.range(0)) - 1);
    StageGame game("gl", width, height);
    platform::gfx::GLDevice* device = GLDeviceOf(game, state);
    if (!device)
    {
        return;
    }
    n_srand(1);
    const double loadStart = ProcessSeconds();
    game.Load(stage.level);
    const double loadSeconds = ProcessSeconds() - loadStart;
    if (!game.FirstWave())
    {
        state.SkipWithError("no wave came");
        return;
    }
    // the first frames compile the stage's shader variants: not timed
    for (int i = 0; i < 3; i++)
    {
        game.WholeFrame();
    }
    double gameSeconds = 0.0;
    double rawSeconds = 0.0;
    double draws = 0.0;
    double difference = 0.0;
    {
        rawstageframe::Frame raw(SourceDir() + "/export/", width, height);
        rawstageframe::Scene scene;
        std::string error;
        // the raw side reads its files and compiles its programs untimed too
        DescribeFrame(scene);
        if (!raw.Load(scene, &error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        raw.Draw(scene);
        device->InvalidateGLState();
        for (auto _ : state)
        {
            const double t0 = ProcessSeconds();
            game.WholeFrame();
            glFinish();
            const double t1 = ProcessSeconds();
            DescribeFrame(scene);
            if (!raw.Load(scene, &error))
            {
                state.SkipWithError(error.c_str());
                break;
            }
            const double t2 = ProcessSeconds();
            raw.Draw(scene);
            const double t3 = ProcessSeconds();
            // the raw frame moved GL's bindings behind the device's back
            device->InvalidateGLState();
            gameSeconds += t1 - t0;
            rawSeconds += t3 - t2;
            draws += double(scene.draws.size());
        }
        // the last frame's two pictures
        const std::vector<uint32_t> gamePicture = GamePicture(device);
        const std::vector<uint32_t> rawPicture = raw.Picture();
        device->InvalidateGLState();
        difference = gamePicture.size() == rawPicture.size()
                         ? PictureDifference(gamePicture.data(), rawPicture.data(), rawPicture.size())
                         : 255.0;
    }
    const double frames = double(state.iterations());
    state.counters["load_cpu_ms"] = 1e3 * loadSeconds;
    state.counters["frame_cpu_ms"] = 1e3 * gameSeconds / frames;
    state.counters["raw_cpu_ms"] = 1e3 * rawSeconds / frames;
    state.counters["draws"] = draws / frames;
    state.counters["picture_diff"] = difference;
    state.counters["ratio"] = rawSeconds > 0.0 ? gameSeconds / rawSeconds : 0.0;
}
/// stages 1, 5 and 10; the smoke run (a CTest test with a time limit) loads
/// stage 1 only and draws two frames
void StageFrameArgs(benchmark::internal::Benchmark* b)
{
    b->Arg(1);
    if (!sidebyside::Smoke())
    {
        b->Arg(5)->Arg(10);
    }
    b->Iterations(sidebyside::Smoke() ? 2 : 20);
}
BENCHMARK(BM_StageFrameGL)->Apply(StageFrameArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
}
