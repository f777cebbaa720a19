#ifndef N_SOUND3_H
#define N_SOUND3_H
//------------------------------------------------------------------------------
//  nSound3: one playing instance of a sound file, a resource in the
//  SoundInstance pool. It keeps the playback attributes; a device server's
//  subclass binds it to a shared sound resource when it loads and plays it.
//
//  Two flags tell the device what to re-apply: setting the volume marks the
//  volume changed; setting anything that enters the 3D parameters
//  (transform, velocity, distances, cone angles and cone volume) marks the
//  3D properties changed. The device clears them once applied.
//
//  The base plays nothing; loading it binds nothing and succeeds.
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"
#include "resource/nresource.h"

class nSound3 : public nResource
{
public:
    nSound3();

    virtual void Start();
    virtual void Stop();
    /// re-applies the volume to a playing sound
    virtual void Update();
    virtual bool IsPlaying();

    /// every attribute but the file name and the two flags; sets both flags
    void CopySoundAttrs(nSound3* other);

    /// how many buffers may play the sound at the same time
    void SetNumTracks(int n) { this->numTracks = n; }
    int GetNumTracks() const { return this->numTracks; }
    /// plays without 3D positioning
    void SetAmbient(bool b) { this->ambient = b; }
    bool GetAmbient() const { return this->ambient; }
    /// played from the file while it plays
    void SetStreaming(bool b) { this->streaming = b; }
    bool GetStreaming() const { return this->streaming; }
    void SetLooping(bool b) { this->looping = b; }
    bool GetLooping() const { return this->looping; }
    void SetPriority(int p) { this->priority = p; }
    int GetPriority() const { return this->priority; }
    void SetCategory(int c);
    int GetCategory() const { return this->category; }

    /// 0..1
    void SetVolume(float v);
    float GetVolume() const { return this->volume; }
    /// the position is row 3, the cone direction row 2
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    void SetVelocity(const vector3& v);
    const vector3& GetVelocity() const { return this->velocity; }
    void SetMinDist(float d);
    float GetMinDist() const { return this->minDist; }
    void SetMaxDist(float d);
    float GetMaxDist() const { return this->maxDist; }
    /// degrees
    void SetInsideConeAngle(int a);
    int GetInsideConeAngle() const { return this->insideConeAngle; }
    /// degrees
    void SetOutsideConeAngle(int a);
    int GetOutsideConeAngle() const { return this->outsideConeAngle; }
    /// 0..1
    void SetConeOutsideVolume(float v);
    float GetConeOutsideVolume() const { return this->coneOutsideVolume; }

    void SetVolumeDirty(bool b) { this->volumeDirty = b; }
    bool IsVolumeDirty() const { return this->volumeDirty; }
    void SetProps3DDirty(bool b) { this->props3DDirty = b; }
    bool AreProps3DDirty() const { return this->props3DDirty; }

protected:
    ~nSound3() override;

    bool LoadResource() override;
    void UnloadResource() override;

private:
    int numTracks;
    bool ambient;
    bool streaming;
    bool looping;
    int priority;
    float volume;
    matrix44 transform;
    vector3 velocity;
    float minDist;
    float maxDist;
    int insideConeAngle;
    int outsideConeAngle;
    float coneOutsideVolume;
    int category;
    bool volumeDirty;
    bool props3DDirty;
};

#endif
