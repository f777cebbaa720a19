#ifndef N_SOUNDRESOURCE_H
#define N_SOUNDRESOURCE_H
//------------------------------------------------------------------------------
//  nSoundResource: the data of one sound file, shared by every sound
//  instance that names the file (a resource in the SoundResource pool). A
//  device server's subclass builds its buffers when it loads; the first
//  instance to load it decides the attributes below for all.
//
//  The base loads nothing and succeeds.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nSoundResource : public nResource
{
public:
    nSoundResource();

    /// how many buffers may play the sound at the same time
    void SetNumTracks(int n) { this->numTracks = n; }
    int GetNumTracks() const { return this->numTracks; }
    void SetAmbient(bool b) { this->ambient = b; }
    bool GetAmbient() const { return this->ambient; }
    void SetStreaming(bool b) { this->streaming = b; }
    bool GetStreaming() const { return this->streaming; }
    void SetLooping(bool b) { this->looping = b; }
    bool GetLooping() const { return this->looping; }

protected:
    ~nSoundResource() override;

    bool LoadResource() override;
    void UnloadResource() override;

private:
    int numTracks;
    bool ambient;
    bool streaming;
    bool looping;
};

#endif
