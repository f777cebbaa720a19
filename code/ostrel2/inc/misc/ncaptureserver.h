#ifndef N_CAPTURESERVER_H
#define N_CAPTURESERVER_H
//------------------------------------------------------------------------------
//  nCaptureServer: records the rendered frames as numbered JPEG files and
//  renders one large screenshot as a grid of PNG tiles (/sys/servers/capture).
//
//  Every capture goes into a new folder "<base>/NNNN" whose number is the
//  first after the last one used that does not exist yet. While capturing,
//  the time server advances by a locked frame time per frame, so every
//  captured frame moves the game on by the same time however long the
//  capture takes. A frame that cannot be written ends the capture with a
//  message.
//
//  A tiled screenshot renders the scene server's scene once per tile with
//  an off-centre projection and the shared shader's render-target offset
//  set to the tile's part of the screen; tile "Yrr_Xcc.png" counts rows
//  from the bottom and columns from the left.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

class nCaptureServer : public nRoot
{
    N_DECLARE_SINGLETON(nCaptureServer)
public:
    nCaptureServer();

    /// starts capturing into a new folder; false when it cannot be made
    bool Start();
    void Stop();
    void Toggle();
    bool IsCapturing() const { return this->capturing; }
    /// per frame: the next frame while capturing
    bool Trigger();
    /// writes the back buffer as the next frame file
    bool CaptureFrame();
    /// renders the scene tile by tile into PNG files of a new folder
    bool SaveTiledScreenshot(int numTilesX, int numTilesY);

    void SetBaseDirectory(const nString& dir) { this->baseDirectory = dir; }
    const nString& GetBaseDirectory() const { return this->baseDirectory; }
    /// seconds per captured frame; takes effect at the next Start()
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }
    /// the folder of the current or last capture
    const nString& GetCaptureFolder() const { return this->captureFolder; }

protected:
    ~nCaptureServer() override;

private:
    /// the next free folder number's folder, made with its parents; false
    /// when it cannot be made
    bool NextCaptureFolder();

    bool capturing;
    double frameTime;
    nString baseDirectory;
    int folderCounter;
    int frameCounter;
    nString captureFolder;
};

#endif
