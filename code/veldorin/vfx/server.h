#ifndef VFX_SERVER_H
#define VFX_SERVER_H
//------------------------------------------------------------------------------
//  VFX::Server
//
//  Placeholder until the visual-effects layer is built: the singleton with
//  its clock and the name of its effect bank; it shows no effects.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace VFX
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    virtual bool Open();
    /// closes the effect bank too
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    virtual bool OpenEffectBank(const nString& fileName);
    /// the table of the open bank, empty when none is open
    const nString& GetEffectBankFileName() const { return this->effectBankFileName; }

    /// seconds; the system time source sets it every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// turns the effect messages queued since the last frame into effects
    virtual void HandlePendingMessages();
    /// advances the effects and drops finished ones
    virtual void OnFrame();

private:

    bool isOpen;
    double time;
    nString effectBankFileName;
};
}
#endif
