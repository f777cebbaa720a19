//------------------------------------------------------------------------------
//  nVideoServer2
//------------------------------------------------------------------------------
#include "video/nvideoserver2.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nkernelserver.h"
#include "video/nvideocontroller.h"

N_IMPLEMENT_CLASS(nVideoServer2, "nroot")

nVideoServer2::nVideoServer2() :
    refInputServer("/sys/servers/input"),
    controllers(0, 16),
    isOpen(false),
    updateDialogBoxMode(false)
{
}

nVideoServer2::~nVideoServer2()
{
    // Destruction requires CountVideos() to report zero; Close is the method here that empties the
    // controller list.
    n_assert(this->CountVideos() == 0);
}

bool nVideoServer2::Open()
{
    n_assert(!this->IsOpen());
    this->isOpen = true;
    return true;
}

void nVideoServer2::Close()
{
    n_assert(this->IsOpen());
    // The server owns every controller it holds: each running one is stopped before it is deleted.
    for (int i = 0; i < this->controllers.Size(); i++)
    {
        if (this->controllers[i]->Running())
        {
            this->controllers[i]->Stop();
        }
        delete this->controllers[i];
    }
    this->controllers.Clear();
    this->isOpen = false;
}

nVideoController* nVideoServer2::NewVideoController()
{
    n_assert(false);
    return nullptr;
}

void nVideoServer2::AddVideoController(nVideoController* controller)
{
    n_assert2(controller, "a controller to add");
    // Ownership passes to the server, and Close later deletes the controller.
    this->controllers.Append(controller);
}

void nVideoServer2::Trigger()
{
    n_assert(this->IsOpen());
    nInputServer* input = this->refInputServer.get();
    // Any KeyDown of Esc or Space only requests a stop on each running, interruptible controller;
    // the controller acts on the request in its own Trigger below.
    for (nInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        if (nInputEvent::KeyDown != e->GetType() || (N_KEY_ESC != e->GetKey() && N_KEY_SPACE != e->GetKey()))
        {
            continue;
        }
        for (int i = 0; i < this->controllers.Size(); i++)
        {
            nVideoController* c = this->controllers[i];
            if (c->Running() && c->IsInterruptible())
            {
                c->SetStopRequested(true);
            }
        }
    }
    bool inWindow = false;
    for (int i = 0; i < this->controllers.Size(); i++)
    {
        nVideoController* c = this->controllers[i];
        // Only running controllers are triggered.
        if (c->Running())
        {
            c->Trigger();
            // Running() is asked again after Trigger because Trigger may end the video; only one
            // still running in a window keeps inWindow true.
            inWindow = inWindow || (c->Running() && c->PlaysInWindow());
        }
    }
    // While the flag is set, the graphics server enters dialog box mode as soon as a windowed
    // video runs. Once none runs, it leaves that mode and the flag is cleared. Nothing in Trigger
    // sets the flag again, so later frames leave the mode alone.
    if (this->updateDialogBoxMode)
    {
        nGfxServer2* gfx = nGfxServer2::Instance();
        if (inWindow && !gfx->InDialogBoxMode())
        {
            gfx->EnterDialogBoxMode();
        }
        else if (!inWindow)
        {
            if (gfx->InDialogBoxMode())
            {
                gfx->LeaveDialogBoxMode();
            }
            this->updateDialogBoxMode = false;
        }
    }
}
