//------------------------------------------------------------------------------
//  20 animated characters per frame through their character entities: the
//  mix each one plays (two clips of the engine's benchmark character, 60
//  joints and 100 frames; the weights change every 30 frames, through the
//  animation table), the skin animator posing it, and its animation events
//  turned into sound and effect messages.
//
//  Beside it a raw program of our own does the same work straight on the
//  engine, as the engine's character benchmark (BM_EvaluateCharacterBlend,
//  bench_ostrel2_character) evaluates one character: 20 characters posed
//  with the same two clips and weights, their events handed to a plain
//  handler that places them. Counters: "us_per_frame" (the whole frame of
//  20 characters), "ratio" (entities over raw) and "raw_us".
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "support/characterscene.h"
#include "support/sidebyside.h"

#include "anim2/nanimeventhandler.h"
#include "anim2/nanimeventtrack.h"
#include "anim2/nanimstateinfo.h"
#include "character/ncharacter2.h"
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "gfx2/nd3d9server.h"
#include "graphics/animtable.h"
#include "graphics/celltreebuilder.h"
#include "graphics/charentity.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "mathlib/nmath.h"
#include "message/server.h"
#include "msg/playsound.h"
#include "platform/gfx/null/nulldevice.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/workbook.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int NumCharacters = 20;
const int FramesPerMix = 30;
const float FrameTime = 1.0f / 60.0f;

/// the script lines of the benchmark character's joints
struct JointScript
{
    void BeginJoints(int num) { this->text += ".beginjoints " + std::to_string(num) + "\n"; }
    void SetJoint(int index, int parent, const vector3& t, const quaternion& q, const vector3& s, const char* name)
    {
        char line[256];
        snprintf(line, sizeof(line), ".setjoint %d %d %g %g %g %g %g %g %g %g %g %g \"%s\"\n", index, parent, t.x, t.y,
                 t.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z, name);
        this->text += line;
    }
    std::string text;
};

/// the character's object file: a skin animator over the 60 joints with
/// three clips, each with an event track of a step every second, a
/// quarter second after each whole one: every mix (half a second long)
/// meets one
std::string CharacterBody()
{
    JointScript joints;
    characterscene::DefineJoints(joints);
    std::string body = ".setlocalbox 0 1 0 1 1 1\nnew nskinanimator anim\nsel anim\n.setchannel \"time\"\n"
                       ".setanim \"gfxlib:bench.oanim2\"\n" +
                       joints.text + ".endjoints\n.beginclips 3\n";
    for (int c = 0; c < 3; c++)
    {
        const std::string index = std::to_string(c);
        body += ".setclip " + index + " " + index + " \"clip" + index + "\"\n";
    }
    body += ".endclips\n";
    for (int c = 0; c < 3; c++)
    {
        const std::string index = std::to_string(c);
        body += ".beginanimeventtracks " + index + " 1\n.beginanimeventtrack " + index + " 0 \"Step\" 4\n";
        for (int e = 0; e < 4; e++)
        {
            body += ".setanimeevent " + index + " 0 " + std::to_string(e) + " " + std::to_string(e) +
                    ".25 0 0 -1 0 0 0 1 1 1 1\n";
        }
        body += ".endanimeventtrack " + index + " 0\n.endanimeventtracks " + index + "\n";
    }
    return body + "sel ..\n";
}

/// the weights of the two clips in a frame
float FirstWeight(int frame)
{
    return ((frame / FramesPerMix) % 2) ? 0.3f : 0.7f;
}

/// counts the sound messages broadcast to it, as the audio layer would
/// queue them
class SoundCounter : public Message::Port
{
    VL_DECLARE_CLASS(SoundCounter)
public:
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Message::PlaySound::Id); }
    void AddMessage(Message::Msg* /*msg*/) override { this->count++; }
    long count = 0;
};

/// the 20 character entities of a level on the null device
class World
{
public:
    World()
    {
        testenv::EnsureHome();
        setenv("OSTREL_GFX_DEVICE", "null", 1);
        const std::string home = datatree::MakeRenderPathHome();
        const std::string gfxlib = testenv::MakeTempDir("gfxlib");
        testenv::WriteFile(gfxlib + "/bench.oanim2", characterscene::Clips(3));
        testenv::WriteFile(gfxlib + "/bench/character.o2", datatree::ObjectFile("ntransformnode", CharacterBody()));
        testenv::WriteFile(gfxlib + "/anims.xml",
                           workbook::Workbook({{"anims", {{"Animation", "bench"}, {"Walk", "clip0"}, {"Run", "clip1"}}}}));

        this->foundation = new Foundation::Server(datatree::kVendor, datatree::kApp, "Character Bench");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        nKernelServer::Instance()->SetLogHandler(&this->silent);
        nFileServer2::Instance()->SetAssign("gfxlib", gfxlib.c_str());
        nFileServer2::Instance()->SetAssign("data", testenv::MakeTempDir("data").c_str());

        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->sounds = SoundCounter::Create();
        this->msgServer->RegisterPort(this->sounds);
        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(
            nDisplayMode2("Character Bench", nDisplayMode2::Windowed, 0, 0, 64, 64, false, true, "Icon"));
        this->server->Open();
        platform::gfx::NullDevice* null =
            dynamic_cast<platform::gfx::NullDevice*>(nD3D9Server::Instance()->GetD3DDevice());
        if (null)
        {
            null->SetRecording(false);
        }
        this->table = Graphics::AnimTable::Create();
        this->table->SetFileName("gfxlib:anims.xml");
        this->table->Open();
        this->level = Graphics::Level::Create();
        Graphics::CellTreeBuilder builder;
        bbox3 box;
        box.minCorner.Set(-100.0f, -10.0f, -100.0f);
        box.maxCorner.Set(100.0f, 10.0f, 100.0f);
        builder.BuildQuadTreeCells(this->level, 3, box);
        this->server->SetLevel(this->level);
        this->poser = static_cast<nSkinShapeNode*>(nKernelServer::Instance()->New("nskinshapenode", "/usr/poser"));

        for (int i = 0; i < NumCharacters; i++)
        {
            Ptr<Graphics::CharEntity> entity = Graphics::CharEntity::Create();
            entity->SetResourceName("bench/character");
            entity->SetAnimSet("bench");
            matrix44 m;
            m.SetTranslation(vector3(float(i * 4 - 40), 0.0f, 0.0f));
            entity->SetTransform(m);
            this->level->AttachEntity(entity);
            this->entities.Append(entity);
        }
        this->names.Append("Walk");
        this->names.Append("Run");
        this->weights.Append(0.5f);
        this->weights.Append(0.5f);
    }

    ~World()
    {
        for (int i = 0; i < this->entities.Size(); i++)
        {
            this->level->RemoveEntity(this->entities[i]);
        }
        this->entities.Clear();
        this->poser->Release();
        this->table = 0;
        this->level = 0;
        this->server->Close();
        this->server = 0;
        this->msgServer->UnregisterPort(this->sounds);
        this->sounds = 0;
        this->msgServer->Close();
        this->msgServer = 0;
        nKernelServer::Instance()->SetLogHandler(nullptr);
        this->foundation->Close();
        delete this->foundation;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    nSkinAnimator* Animator() const
    {
        return static_cast<nSkinAnimator*>(this->entities[0]->GetResourceNode()->Find("anim"));
    }

    /// one frame: a new mix when due, then every character's events and pose
    void Frame()
    {
        this->server->SetTime(double(this->frame) * FrameTime);
        this->server->SetFrameTime(FrameTime);
        if (0 == this->frame % FramesPerMix)
        {
            this->weights[0] = FirstWeight(this->frame);
            this->weights[1] = 1.0f - this->weights[0];
            for (int i = 0; i < this->entities.Size(); i++)
            {
                this->entities[i]->SetBaseAnimationMix(this->names, this->weights, 0.2, 0.0);
            }
        }
        nSkinAnimator* animator = this->Animator();
        for (int i = 0; i < this->entities.Size(); i++)
        {
            Graphics::CharEntity* entity = this->entities[i];
            entity->OnRenderBefore();
            entity->UpdateRenderContextVariables();
            nRenderContext& ctx = entity->GetRenderContext();
            ctx.SetFrameId(uint(this->frame));
            animator->Animate(this->poser, &ctx);
        }
        this->frame++;
    }

    Foundation::Server* foundation = nullptr;
    Ptr<Message::Server> msgServer;
    Ptr<SoundCounter> sounds;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::AnimTable> table;
    Ptr<Graphics::Level> level;
    nArray<Ptr<Graphics::CharEntity>> entities;
    nSkinShapeNode* poser = nullptr;
    nArray<nString> names;
    nArray<float> weights;
    int frame = 0;

private:
    nLogHandler silent;
};

/// places each event as the entities' handler does and keeps the last one
class RawHandler : public nAnimEventHandler
{
public:
    void HandleEvent(const nAnimEventTrack& track, int eventIndex) override
    {
        const nAnimEvent& event = track.GetEvent(eventIndex);
        matrix44 m(event.GetQuatRotation());
        m.Translate(event.GetTranslation());
        m.RotateY(N_PI);
        m *= this->transform;
        this->last = m;
        this->count++;
    }
    matrix44 transform;
    matrix44 last;
    long count = 0;
};

/// the same characters straight on the engine
class RawCharacters
{
public:
    explicit RawCharacters(nSkinAnimator* animator) : animator(animator)
    {
        for (int i = 0; i < NumCharacters; i++)
        {
            nCharacter2* character = new nCharacter2(*animator->GetPrototype());
            character->SetAnimation(animator->GetAnimation());
            RawHandler* handler = new RawHandler;
            handler->transform.SetTranslation(vector3(float(i * 4 - 40), 0.0f, 0.0f));
            character->SetAnimEventHandler(handler);
            handler->Release();
            this->characters.push_back(character);
            this->handlers.push_back(handler);
        }
    }
    ~RawCharacters()
    {
        for (nCharacter2* character : this->characters)
        {
            character->SetAnimEventHandler(nullptr);
            character->Release();
        }
    }
    RawCharacters(const RawCharacters&) = delete;
    RawCharacters& operator=(const RawCharacters&) = delete;

    void Frame()
    {
        const float time = float(this->frame) * FrameTime;
        if (0 == this->frame % FramesPerMix)
        {
            nAnimStateInfo state;
            state.SetFadeInTime(0.2f);
            state.SetStateStarted(time);
            state.BeginClips(2);
            const float first = FirstWeight(this->frame);
            state.SetClip(0, this->animator->GetClipAt(0), first);
            state.SetClip(1, this->animator->GetClipAt(1), 1.0f - first);
            state.EndClips();
            for (nCharacter2* character : this->characters)
            {
                character->SetActiveState(state);
            }
        }
        for (nCharacter2* character : this->characters)
        {
            character->EmitAnimEvents(time - FrameTime, time);
            character->EvaluateSkeleton(time);
        }
        this->frame++;
    }

    nSkinAnimator* animator;
    std::vector<nCharacter2*> characters;
    std::vector<RawHandler*> handlers;
    int frame = 0;
};
}

VL_IMPLEMENT_CLASS(SoundCounter, Message::Port)

static void BM_TwentyCharacterEntitiesMixingAndEmittingEvents(benchmark::State& state)
{
    World world;
    for (auto _ : state)
    {
        world.Frame();
    }
    const int frames = 600;
    state.counters["us_per_frame"] = 1e6 * sidebyside::Time([&] { world.Frame(); }, frames) / frames;
    RawCharacters raw(world.Animator());
    // a second of frames, so that both sides have met events, even when
    // the comparison itself runs only a call of each
    for (int i = 0; i < 60; i++)
    {
        raw.Frame();
    }
    sidebyside::Report(state, [&] { world.Frame(); }, [&] { raw.Frame(); }, frames);
    if (0 == raw.handlers[0]->count || 0 == world.sounds->count)
    {
        state.SkipWithError("the characters emitted no events");
    }
}
BENCHMARK(BM_TwentyCharacterEntitiesMixingAndEmittingEvents)->Unit(benchmark::kMicrosecond);
