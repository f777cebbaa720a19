#ifndef N_VIDEOSERVER2_H
#define N_VIDEOSERVER2_H
//------------------------------------------------------------------------------
//  nVideoServer2: a second video server design, driven by video controllers.
//  The program registers the class but creates no object of it; nothing
//  makes controllers yet (NewVideoController() asserts).
//
//  Trigger() hands a skip key (Escape or Space, key down) to every running
//  interruptible controller as a stop request, triggers the running ones
//  and, while asked to, keeps the gfx server in dialog-box mode exactly as
//  long as some running controller plays in the window.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "util/narray.h"

class nInputServer;
class nVideoController;

class nVideoServer2 : public nRoot
{
public:
    nVideoServer2();

    virtual bool Open();
    virtual void Close();
    virtual void Trigger();
    /// no controller class exists: asserts
    virtual nVideoController* NewVideoController();

    bool IsOpen() const { return this->isOpen; }
    /// takes over the controller (Close() deletes it)
    void AddVideoController(nVideoController* controller);
    int CountVideos() const { return this->controllers.Size(); }
    /// let Trigger() switch the gfx server's dialog-box mode
    void SetUpdateDialogBoxMode(bool b) { this->updateDialogBoxMode = b; }
    bool GetUpdateDialogBoxMode() const { return this->updateDialogBoxMode; }

protected:
    ~nVideoServer2() override;

    nAutoRef<nInputServer> refInputServer;
    nArray<nVideoController*> controllers;
    bool isOpen;
    bool updateDialogBoxMode;
};

#endif
