#ifndef N_STARTUPCHECKER_H
#define N_STARTUPCHECKER_H
//------------------------------------------------------------------------------
//  nStartupChecker: the checks an application makes before it sets anything
//  up: no other instance may run, and a rendering context and a sound device
//  must be available. A failed check tells the user in a message box.
//
//  The single-instance lock is held from CheckAlreadyRunning() until the
//  checker is destroyed; the system drops it when the process ends, so a
//  crashed instance never blocks the next start. The lock's place depends
//  on the home folder alone, so two starts of one user meet whatever their
//  environments. The log tells in one line which folders the lock passed
//  over and why, and when no folder could hold it and the program runs
//  without one. While it holds the lock the checker answers later starts
//  through the lock's channel, in the lock's folder: one that finds this
//  instance's window (class WindowClassName, its title) has it restored
//  and raised and shows no box.
//------------------------------------------------------------------------------
#include "util/nstring.h"

namespace platform
{
class InstanceLock;
class InstanceChannel;
}

class nStartupChecker
{
public:
    /// the class of the window the engine's window handler opens: a later
    /// start looks for it
    static constexpr const char* WindowClassName = "Ostrel2 window class";

    nStartupChecker();
    /// gives the single-instance lock up
    ~nStartupChecker();

    /// true when another instance runs (its window then comes forward, or
    /// the box with the error text shows); the lock is named vendor + "_" +
    /// app
    bool CheckAlreadyRunning(const nString& vendorName, const nString& appName, const nString& windowTitle,
                             const nString& errorTitle, const nString& errorMsg);
    /// false (after the message box) when no rendering context can be opened
    bool CheckDirect3D9(const nString& errorTitle, const nString& errorMsg);
    /// false (after the message box) when no sound device can be opened
    bool CheckDirectSound8(const nString& errorTitle, const nString& errorMsg);

private:
    nStartupChecker(const nStartupChecker&) = delete;
    nStartupChecker& operator=(const nStartupChecker&) = delete;

    static void ShowError(const nString& errorTitle, const nString& errorMsg);

    /// null until CheckAlreadyRunning() ran
    platform::InstanceLock* globalMutex;
    /// where later starts ask for the window, null unless the lock is ours
    platform::InstanceChannel* channel;
};

#endif
