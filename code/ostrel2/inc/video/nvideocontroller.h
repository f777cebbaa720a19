#ifndef N_VIDEOCONTROLLER_H
#define N_VIDEOCONTROLLER_H
//------------------------------------------------------------------------------
//  nVideoController: one video driven by nVideoServer2 (running, whether a
//  skip key may stop it, the stop request, whether it plays in the window).
//  No controller class exists yet; the interface is what the server needs.
//------------------------------------------------------------------------------
class nVideoController
{
public:
    virtual ~nVideoController() = default;

    virtual bool Running() const = 0;
    /// a skip key may stop it
    virtual bool IsInterruptible() const = 0;
    /// asks it to stop at its next trigger
    virtual void SetStopRequested(bool b) = 0;
    /// it plays in the application window (the gfx server must then be in
    /// dialog-box mode)
    virtual bool PlaysInWindow() const = 0;
    virtual void Trigger() = 0;
    virtual void Stop() = 0;
};

#endif
