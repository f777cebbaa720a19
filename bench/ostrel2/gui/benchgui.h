#ifndef BENCH_OSTREL2_GUI_BENCHGUI_H
#define BENCH_OSTREL2_GUI_BENCHGUI_H
//------------------------------------------------------------------------------
//  The GUI the GUI benchmarks run: the engine world (support/enginescene.h)
//  with the GUI server and what it needs, the real Direct3D 9 server over
//  the null device at 1024 x 768 (no record of calls; it counts its draws)
//  with the display open, the Tcl procedures the GUI server runs, and the
//  GUI server open. "tex:" is the world's folder, holding a blank
//  "gui.png"; a benchmark writes its other textures there with File().
//------------------------------------------------------------------------------
#include "support/enginescene.h"

class nGuiServer;
class nInputServer;

namespace benchgui
{
struct Gui
{
    Gui();
    /// closes the GUI server when the benchmark did not
    ~Gui();

    enginescene::World engine;
    nKernelServer& ks;
    nD3D9Server* gfx = nullptr;
    nInputServer* input = nullptr;
    nGuiServer* gui = nullptr;
};
}

#endif
