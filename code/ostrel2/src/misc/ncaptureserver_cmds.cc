//------------------------------------------------------------------------------
//  Script commands of nCaptureServer: base folder, frame time, starting and
//  stopping, tiled screenshots. The server saves no commands.
//------------------------------------------------------------------------------
#include "misc/ncaptureserver.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
// Script commands for nCaptureServer: each handler casts the object through Self, reads its inputs
// in signature order and forwards to one server method, and n_initcmds_nCaptureServer registers
// them under a signature string and a four-character code.
nCaptureServer* Self(nObject* obj)
{
    return static_cast<nCaptureServer*>(obj);
}

// A missing string argument becomes an empty base directory rather than null.
void n_setbasedirectory(nObject* self, nCmd* cmd)
{
    const char* dir = cmd->In()->GetS();
    Self(self)->SetBaseDirectory(dir ? dir : "");
}

void n_getbasedirectory(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetBaseDirectory().Get());
}

// The script's float is widened to the server's double, and n_getframetime narrows it back.
void n_setframetime(nObject* self, nCmd* cmd)
{
    Self(self)->SetFrameTime(double(cmd->In()->GetF()));
}

void n_getframetime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(float(Self(self)->GetFrameTime()));
}

// Start's result does not reach the script; b_iscapturing_v shows whether it took effect.
void n_start(nObject* self, nCmd*)
{
    Self(self)->Start();
}

// Stop asserts that a capture is running, so stop while idle trips it.
void n_stop(nObject* self, nCmd*)
{
    Self(self)->Stop();
}

void n_toggle(nObject* self, nCmd*)
{
    Self(self)->Toggle();
}

void n_iscapturing(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsCapturing());
}

// Tiles across are read first, then tiles down; both must be positive.
void n_savetiledscreenshot(nObject* self, nCmd* cmd)
{
    const int numX = cmd->In()->GetI();
    const int numY = cmd->In()->GetI();
    cmd->Out()->SetB(Self(self)->SaveTiledScreenshot(numX, numY));
}
}

void n_initcmds_nCaptureServer(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setbasedirectory_s", N_FOURCC('S', 'B', 'S', 'D'), n_setbasedirectory);
    cl->AddCmd("s_getbasedirectory_v", N_FOURCC('G', 'B', 'S', 'D'), n_getbasedirectory);
    cl->AddCmd("v_setframetime_f", N_FOURCC('S', 'F', 'R', 'T'), n_setframetime);
    cl->AddCmd("f_getframetime_v", N_FOURCC('G', 'F', 'R', 'T'), n_getframetime);
    cl->AddCmd("v_start_v", N_FOURCC('S', 'T', 'R', 'T'), n_start);
    cl->AddCmd("v_stop_v", N_FOURCC('S', 'T', 'O', 'P'), n_stop);
    cl->AddCmd("v_toggle_v", N_FOURCC('T', 'O', 'G', 'L'), n_toggle);
    cl->AddCmd("b_iscapturing_v", N_FOURCC('I', 'S', 'C', 'P'), n_iscapturing);
    cl->AddCmd("b_savetiledscreenshot_ii", N_FOURCC('S', 'T', 'L', 'S'), n_savetiledscreenshot);
    cl->EndCmds();
}
