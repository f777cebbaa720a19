#ifndef N_DSHOWSERVER_H
#define N_DSHOWSERVER_H
//------------------------------------------------------------------------------
//  nDShowServer: the video server the program creates at /sys/servers/video.
//
//  Full-screen playback builds a filter graph for the file (the platform's
//  stand-in of the COM video graph), puts the gfx server into dialog-box
//  mode and lets the graph's video window cover the application window,
//  centred at the video's size or stretched to the window. Trigger() ends
//  the playback at the end of the file or at Escape or Space, never in the
//  frame in which it started.
//
//  Video players are Ogg Theora players made in the resource server's Other
//  pool; Trigger() advances every open one by the frame time and rewinds
//  them all when the clock runs backwards.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "video/nvideoserver.h"

class nEnv;
class nInputServer;

namespace platform
{
namespace video
{
class BasicVideo;
class GraphBuilder;
class MediaControl;
class MediaEvent;
class VideoWindow;
}
}

class nDShowServer : public nVideoServer
{
public:
    nDShowServer();

    bool Open() override;
    void Close() override;
    /// false with a message when the file cannot be rendered
    bool PlayFile(const char* filename) override;
    void Stop() override;
    bool Trigger() override;
    nVideoPlayer* NewVideoPlayer(nString name) override;
    void DeleteVideoPlayer(nVideoPlayer* player) override;

    /// the current playback's video window, null while nothing plays
    platform::video::VideoWindow* GetVideoWindow() const { return this->videoWindow; }

protected:
    ~nDShowServer() override;

private:
    /// drops every graph interface
    void ReleaseGraph();

    nAutoRef<nEnv> refHwnd;
    nAutoRef<nInputServer> refInputServer;
    platform::video::GraphBuilder* graphBuilder;
    platform::video::MediaControl* mediaControl;
    platform::video::MediaEvent* mediaEvent;
    platform::video::VideoWindow* videoWindow;
    platform::video::BasicVideo* basicVideo;
    /// the input of the frame in which playback started cannot stop it
    bool skipInputOnce;
    double lastTime;
    bool timeStarted;
};

#endif
