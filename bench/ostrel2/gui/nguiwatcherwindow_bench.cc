//------------------------------------------------------------------------------
//  The watcher window's list rebuilt as every frame rebuilds it: 500
//  variables under /sys/var (ints, floats, bools, strings and four-float
//  vectors) matched by "*" and formatted into the window's text view,
//  beside a raw loop of our own over the same variables: the same wildcard
//  match and the window's own line format into a 512-byte buffer, the
//  lines kept in a vector of strings. "ratio" is the window's CPU time
//  over the raw loop's.
//------------------------------------------------------------------------------
#include "benchgui.h"
#include "support/sidebyside.h"

#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextview.h"
#include "gui/nguiwatcherwindow.h"
#include "kernel/nenv.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const int numVariables = 500;

void MakeVariables(nKernelServer& ks)
{
    for (int i = 0; i < numVariables; i++)
    {
        char path[64];
        snprintf(path, sizeof(path), "/sys/var/profVariable%03d", i);
        nEnv* env = static_cast<nEnv*>(ks.New("nenv", path));
        switch (i % 5)
        {
        case 0:
            env->SetI(i * 7);
            break;
        case 1:
            env->SetF(float(i) * 0.25f);
            break;
        case 2:
            env->SetB(0 == (i % 2));
            break;
        case 3:
            env->SetS("a watched text");
            break;
        default:
            env->SetF4(nFloat4{1.0f, 2.0f, float(i), 4.0f});
            break;
        }
    }
}

/// the same lines without the GUI
void RawWatch(nRoot* vars, nClass* envClass, const char* pattern, std::vector<std::string>& lines)
{
    lines.clear();
    char line[512];
    for (nRoot* obj = vars->GetHead(); obj; obj = obj->GetSucc())
    {
        if (!obj->IsA(envClass) || !n_wildcard_match(obj->GetName(), pattern))
        {
            continue;
        }
        nGuiWatcherWindow::FormatVariable(static_cast<nEnv*>(obj), line);
        lines.emplace_back(line);
    }
}

/// the brushes of a framed window with a pattern entry and a list
void AddBrushes(nGuiSkin* skin)
{
    const char* names[] = {"titlebar",     "close_n",     "close_p",     "close_h",          "size_n",
                           "size_p",       "size_h",      "window",      "textentry_n",      "textentry_p",
                           "textentry_h",  "textcursor",  "arrowup_n",   "arrowup_p",        "arrowup_h",
                           "arrowdown_n",  "arrowdown_p", "arrowdown_h", "sliderknobvert_n", "sliderknobvert_p",
                           "sliderknobvert_h", "slidervert_bg"};
    for (const char* name : names)
    {
        skin->AddBrush(name, "tex:gui.png", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f),
                       vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
}
}

static void BM_WatcherFrame(benchmark::State& state)
{
    benchgui::Gui servers;
    nKernelServer& ks = servers.ks;
    nGuiSkin* skin = servers.gui->NewSkin("system");
    AddBrushes(skin);
    servers.gui->SetSkin(skin);
    MakeVariables(ks);

    nGuiWatcherWindow* watcher = static_cast<nGuiWatcherWindow*>(servers.gui->NewWindow("nguiwatcherwindow", true));
    watcher->SetRect(rectangle(0.0f, 0.0f, 0.6f, 0.9f));
    for (auto _ : state)
    {
        watcher->UpdateText();
    }
    state.SetItemsProcessed(state.iterations() * numVariables);

    nRoot* vars = ks.Lookup("/sys/var");
    nClass* envClass = ks.FindClass("nenv");
    std::vector<std::string> raw;
    RawWatch(vars, envClass, "*", raw);
    const nGuiTextView* view = watcher->GetTextView();
    // the engine's own few variables are listed too
    bool same = (int(raw.size()) == view->GetNumLines()) && (view->GetNumLines() >= numVariables);
    for (int i = 0; same && (i < view->GetNumLines()); i++)
    {
        same = (raw[size_t(i)] == view->GetLineAt(i));
    }
    if (!same)
    {
        state.SkipWithError("the window and the raw loop do not list the same lines");
    }
    else
    {
        sidebyside::Report(
            state, [&] { watcher->UpdateText(); }, [&] { RawWatch(vars, envClass, "*", raw); }, 100);
    }
    watcher->Hide();
    servers.gui->Close();
}
BENCHMARK(BM_WatcherFrame)->Unit(benchmark::kMicrosecond);
