#ifndef N_TIMESERVER_H
#define N_TIMESERVER_H
//------------------------------------------------------------------------------
//  nTimeServer: the engine's clock.
//  Placeholder until the time server is built: seconds since construction
//  from the monotonic clock, nothing else.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

#include <chrono>

class nTimeServer : public nRoot
{
public:
    nTimeServer();
    static nTimeServer* Instance();
    double GetTime() const;

protected:
    ~nTimeServer() override;

private:
    static nTimeServer* Singleton;
    std::chrono::steady_clock::time_point baseTime;
};

#endif
