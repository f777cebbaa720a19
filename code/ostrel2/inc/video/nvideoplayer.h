#ifndef N_VIDEOPLAYER_H
#define N_VIDEOPLAYER_H
//------------------------------------------------------------------------------
//  nVideoPlayer: decodes one video file into a texture, so that a video plays
//  on every surface that uses the texture. The video server makes players
//  for video textures and advances every open one by the frame time.
//
//  Players live in the resource server's Other pool, so the class is a
//  resource; its resource state stays Unloaded: a player is open or closed,
//  and the pool operations pass over it.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nTexture2;

class nVideoPlayer : public nResource
{
public:
    nVideoPlayer();

    /// false when the file cannot be played (the reason is logged)
    virtual bool Open();
    virtual void Close();
    /// back to the first frame
    virtual void Rewind();
    /// the next frame, written to the texture while updateTexture is set
    virtual void DecodeNextFrame();
    /// advances the video by that many seconds
    virtual void Decode(double timeSpan);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual float GetFps() const;
    /// frames decoded since the file was opened, minus one: -1 before the
    /// first
    virtual int GetFrameIndex() const;

    bool IsOpen() const { return this->isOpen; }
    /// expands the path's assigns and keeps the result
    void SetFilename(const nString& path);
    /// the texture that receives the frames; not counted
    void SetTexture(nTexture2* tex) { this->texturePtr = tex; }
    nTexture2* GetTexture() const { return this->texturePtr; }
    void SetUpdateTexture(bool b) { this->updateTexture = b; }
    bool GetUpdateTexture() const { return this->updateTexture; }
    /// 1 starts the video again at the end of the file; else it stops there
    void SetLoop(int l) { this->loop = l; }
    int GetLoop() const { return this->loop; }

protected:
    ~nVideoPlayer() override;

    bool isOpen;
    nTexture2* texturePtr;
    int width;
    int height;
    float fps;
    bool updateTexture;
    int loop;
};

#endif
