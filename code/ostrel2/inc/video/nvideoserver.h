#ifndef N_VIDEOSERVER_H
#define N_VIDEOSERVER_H
//------------------------------------------------------------------------------
//  nVideoServer: the engine's entry point for moving pictures at
//  /sys/servers/video. It plays a file full-screen in the application window
//  until the file ends or the user skips it, and makes and drives the video
//  players of video textures. The base keeps the open and playing states;
//  nDShowServer is the implementation the program creates.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nstring.h"

class nVideoPlayer;

class nVideoServer : public nRoot
{
    N_DECLARE_SINGLETON(nVideoServer)
public:
    nVideoServer();

    virtual bool Open();
    virtual void Close();
    /// full-screen playback of the file
    virtual bool PlayFile(const char* filename);
    virtual void Stop();
    /// once per frame
    virtual bool Trigger();
    /// a player of the file, not opened; the base has none
    virtual nVideoPlayer* NewVideoPlayer(nString name);
    /// closes and releases a player of NewVideoPlayer()
    virtual void DeleteVideoPlayer(nVideoPlayer* player);

    bool IsOpen() const { return this->isOpen; }
    bool IsPlaying() const { return this->isPlaying; }
    /// full-screen videos stretch to the window instead of keeping their size
    void SetEnableScaling(bool b) { this->scalingEnabled = b; }
    bool GetEnableScaling() const { return this->scalingEnabled; }
    /// the players made and not deleted yet
    int GetNumPlayers() const { return this->players.Size(); }

protected:
    ~nVideoServer() override;

    nArray<nVideoPlayer*> players;
    bool isOpen;
    bool isPlaying;
    bool scalingEnabled;
};

#endif
