//------------------------------------------------------------------------------
//  The GUI benchmarks' servers.
//------------------------------------------------------------------------------
#include "benchgui.h"

#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "script/nscriptserver.h"

namespace
{
// Only the display size is set, to 1024 x 768; every other option keeps its default from Options.
enginescene::Options GuiOptions()
{
    enginescene::Options options;
    options.width = 1024;
    options.height = 768;
    return options;
}
}

namespace benchgui
{
// The engine must be built before ks is bound to its kernel server; that works because engine is
// declared before ks in the struct.
Gui::Gui() : engine({nServerTable::Gui}, GuiOptions()), ks(*engine.ks)
{
    this->engine.File("gui.png", engineworld::TextureFile(256, 256));
    // Maps "tex:" to the world's folder with a trailing slash, so "tex:gui.png" names the file
    // written just above.
    nFileServer2::Instance()->SetAssign("tex", (this->engine.dir + "/").c_str());
    this->engine.OpenDisplay();
    this->gfx = this->engine.gfx;
    this->input = this->engine.world.Get<nInputServer>(nServerTable::Input);
    nScriptServer* script = this->engine.world.Get<nScriptServer>(nServerTable::Script);
    nString result;
    // Defines the two empty Tcl procedures the GUI server runs, before Open; the result text is
    // discarded.
    script->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
    this->gui = this->engine.world.Get<nGuiServer>(nServerTable::Gui);
    this->gui->Open();
}

Gui::~Gui()
{
    // This check lets a benchmark close the GUI itself, as BM_HudFrame does, without a second
    // Close here.
    if (this->gui->IsOpen())
    {
        this->gui->Close();
    }
}
}
