#ifndef AUDIO_SERVER_H
#define AUDIO_SERVER_H
//------------------------------------------------------------------------------
//  Audio::Server
//
//  Placeholder until the audio layer is built: the singleton with its clock
//  and the name of its wave bank; it sets the "audio" assign and plays
//  nothing.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Audio
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    virtual bool Open();
    /// closes the wave bank too
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// a bank must not be open yet
    virtual bool OpenWaveBank(const nString& fileName);
    void CloseWaveBank();
    /// the table of the open bank, empty when none is open
    const nString& GetWaveBankFileName() const { return this->waveBankFileName; }

    /// seconds; the system time source sets it every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    /// begins the frame's audio scene
    virtual void BeginScene();
    /// sound messages, audio entities and listener, then the engine's update
    virtual void OnFrame();

private:

    bool isOpen;
    double time;
    nString waveBankFileName;
};
}
#endif
