//------------------------------------------------------------------------------
//  The text window over any file: the bytes are the file, a text window
//  shows it and is hidden again. Whatever the bytes, no line is longer
//  than the window's 1,023-byte reader, the lines hold no more text than
//  the file, and the window's children go with the hide.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextview.h"
#include "gui/nguitextwindow.h"
#include "script/nscriptserver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void Check(bool ok)
{
    if (!ok)
    {
        abort();
    }
}

/// the GUI open with a skin of render-target brushes (no texture files)
nGuiServer* OpenGui()
{
    engineworld::World& world = fuzzenv::EngineWorld({nServerTable::Gui});
    nString result;
    static_cast<nScriptServer*>(world.Server(nServerTable::Script))
        ->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
    nGuiServer* gui = world.Get<nGuiServer>(nServerTable::Gui);
    gui->SetRootPath("/res/gui");
    gui->SetDisplaySize(1024, 768);
    if (!gui->Open())
    {
        abort();
    }
    nGuiSkin* skin = gui->NewSkin("fuzz");
    const char* brushes[] = {"titlebar",    "close_n",     "close_p",     "close_h",          "size_n",
                             "size_p",      "size_h",      "window",      "button_n",         "button_p",
                             "button_h",    "list_background", "arrowup_n", "arrowup_p",     "arrowup_h",
                             "arrowdown_n", "arrowdown_p", "arrowdown_h", "sliderknobvert_n", "sliderknobvert_p",
                             "sliderknobvert_h", "slidervert_bg"};
    for (const char* name : brushes)
    {
        skin->AddDynamicBrush(name, 16, 16);
    }
    gui->SetSkin(skin);
    return gui;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nGuiServer* gui = OpenGui();
    const std::string path = fuzzenv::WriteInput("text.txt", data, size);
    nGuiTextWindow* w = static_cast<nGuiTextWindow*>(gui->NewWindow("nguitextwindow", false));
    w->SetFilename(path.c_str());
    w->Show();
    gui->Trigger();
    const nGuiTextView* view = w->GetTextView();
    size_t total = 0;
    for (int i = 0; i < view->GetNumLines(); i++)
    {
        const size_t len = strlen(view->GetLineAt(i));
        Check(len <= 1023);
        total += len;
    }
    Check(total <= size);
    w->Hide();
    Check(nullptr == w->GetTextView());
    w->Release();
    // the listener slots of the hidden widgets go
    gui->Trigger();
    return 0;
}
