//------------------------------------------------------------------------------
//  A HUD frame: 62 widgets in the user root window (40 labels on two
//  textures in three colours, 20 text labels whose texts change every
//  frame, two colour labels whose colours change every frame), one mouse
//  move and a click; the GUI's Trigger and Render inside a scene of the
//  Direct3D 9 server over the null device, whose draws of the brushes and
//  the texts are counted, and the heap allocations of a frame.
//------------------------------------------------------------------------------
#include "benchgui.h"

#include "gui/nguicolorlabel.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextlabel.h"
#include "input/ninputserver.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The HUD is built once; then each iteration queues a mouse move and a press, changes the texts
// and colours, and runs Trigger, flush and Render inside one open scene.
static void BM_HudFrame(benchmark::State& state)
{
    benchgui::Gui servers;
    nKernelServer& ks = servers.ks;
    // These textures are written into the "tex:" folder before any brush or colour label names
    // them.
    servers.engine.File("hud_a.png", engineworld::TextureFile(64, 16));
    servers.engine.File("hud_b.png", engineworld::TextureFile(32, 32));
    servers.engine.File("playerHealth.png", engineworld::TextureFile(16, 16));
    servers.engine.File("enemyHealth.png", engineworld::TextureFile(16, 16));
    nGfxServer2* gfx = servers.gfx;
    nInputServer* input = servers.input;
    nGuiServer* gui = servers.gui;

    // The "hud" skin gets six brushes: for colour i, the 16 x 16 slice of hud_a at x = 16 * i, and
    // the whole of hud_b under the name with "_b" added.
    nGuiSkin* skin = gui->NewSkin("hud");
    const char* colours[] = {"white", "red", "green"};
    for (int i = 0; i < 3; i++)
    {
        // Only index 1 raises red to 1 and only index 2 raises green to 1; every other channel
        // stays at 0.5, so "red" is (1, 0.5, 0.5, 1).
        const vector4 c(i == 1 ? 1.0f : 0.5f, i == 2 ? 1.0f : 0.5f, 0.5f, 1.0f);
        skin->AddBrush(colours[i], "tex:hud_a.png", vector2(16.0f * float(i), 0.0f), vector2(16.0f, 16.0f), c);
        skin->AddBrush((std::string(colours[i]) + "_b").c_str(), "tex:hud_b.png", vector2(0.0f, 0.0f),
                       vector2(32.0f, 32.0f), c);
    }
    gui->SetSkin(skin);

    std::vector<nGuiTextLabel*> texts;
    // The 60 widgets sit on a 10 x 6 grid, 0.1 apart across and 0.15 apart down, each 0.09 x 0.1
    // in size; for example, i = 23 starts at (0.3, 0.3). Every i with i % 3 == 2 becomes one of
    // the 20 text labels.
    for (int i = 0; i < 60; i++)
    {
        const std::string path = "/res/gui/UserRootWindow/w" + std::to_string(i);
        const float x = float(i % 10) * 0.1f;
        const float y = float(i / 10) * 0.15f;
        const rectangle r(x, y, x + 0.09f, y + 0.1f);
        if (i % 3 == 2)
        {
            nGuiTextLabel* t = static_cast<nGuiTextLabel*>(ks.New("nguitextlabel", path.c_str()));
            t->SetRect(r);
            texts.push_back(t);
        }
        else
        {
            nGuiLabel* l = static_cast<nGuiLabel*>(ks.New("nguilabel", path.c_str()));
            l->SetRect(r);
            // Plain labels have i % 3 of 0 or 1, so they take "white" or "red", with "_b" on odd
            // rows; for example, i = 13 gets "red_b".
            const std::string brush = std::string(colours[i % 3]) + ((i / 10) % 2 ? "_b" : "");
            l->SetDefaultBrush(brush.c_str());
        }
    }

    std::vector<nGuiColorLabel*> health;
    for (const char* name : {"playerHealth", "enemyHealth"})
    {
        const std::string path = std::string("/res/gui/UserRootWindow/") + name;
        nGuiColorLabel* label = static_cast<nGuiColorLabel*>(ks.New("nguicolorlabel", path.c_str()));
        // Both health labels share this one rectangle near the bottom of the window.
        label->SetRect(rectangle(0.1f, 0.9f, 0.4f, 0.95f));
        label->SetTextureName(("tex:" + std::string(name) + ".png").c_str());
        label->Show();
        health.push_back(label);
    }

    // The time starts at 10.0 and is pre-incremented by 0.016 each frame, so the first frame sees
    // 10.016.
    double time = 10.0;
    int frame = 0;
    long allocations = 0;
    // One frame and one scene stay open across all iterations. The draw count is taken after
    // BeginScene, so only the draws of the loop are counted.
    gfx->BeginFrame();
    gfx->BeginScene();
    const uint32_t drawsBefore = servers.engine.NullDevice()->NumDrawCalls();
    for (auto _ : state)
    {
        // the input server's events are the harness's, not the GUI's
        nInputEvent* move = input->NewEvent();
        move->SetType(nInputEvent::MouseMove);
        move->SetDeviceId(nInputEvent::Mouse);
        // The move's x steps by 0.01 and wraps every 100 frames. The press always lands at (0.55,
        // 0.5).
        move->SetRelPos(float(frame % 100) * 0.01f, 0.5f);
        input->LinkEvent(move);
        nInputEvent* press = input->NewEvent();
        press->SetType(nInputEvent::ButtonDown);
        press->SetDeviceId(nInputEvent::Mouse);
        press->SetRelPos(0.55f, 0.5f);
        input->LinkEvent(press);

        // The count starts after the events are queued, so the allocations of NewEvent fall
        // outside the per-frame figure.
        const long allocationsBefore = heapcount::Allocations().load();
        for (size_t i = 0; i < texts.size(); i++)
        {
            nString text;
            // Each text is (frame * 7 + i) % 1000, so it changes every frame; for example, frame 3
            // and label 5 give "26".
            text.Format("%d", (frame * 7 + int(i)) % 1000);
            texts[i]->SetText(text.Get());
        }
        for (nGuiColorLabel* label : health)
        {
            label->SetColor(vector4(1.0f, float(frame % 100) * 0.01f, 0.0f, 1.0f));
        }
        gui->SetTime(time += 0.016);
        gui->Trigger();
        // Flushing after Trigger and before Render drops the events the GUI has consumed, so they
        // do not pile up across frames.
        input->FlushEvents();
        gui->Render();
        allocations += heapcount::Allocations().load() - allocationsBefore;
        frame++;
    }
    // The count is read before EndScene and PresentScene, so draws made by those calls are not
    // included.
    const uint32_t draws = servers.engine.NullDevice()->NumDrawCalls() - drawsBefore;
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["draws/frame"] = double(draws) / double(state.iterations());
    // 62 is the 60 grid widgets plus the two colour labels.
    state.SetItemsProcessed(state.iterations() * 62);
    // Closing the GUI here means the destructor of Gui finds it closed and skips its own Close.
    gui->Close();
}
BENCHMARK(BM_HudFrame);
