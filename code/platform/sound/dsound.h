#ifndef PLATFORM_SOUND_DSOUND_H
#define PLATFORM_SOUND_DSOUND_H
//------------------------------------------------------------------------------
//  The sound device: DirectSound-style buffers over our own software mixer.
//
//  A device (DirectSound) mixes its secondary buffers into one output: SDL's
//  audio output, or a manual clock that tests advance (manualsoundclock.h).
//  The primary buffer only carries the output format (SetFormat) and the
//  3D listener.
//
//  Secondary buffers hold PCM data (8-bit unsigned or 16-bit signed, one or
//  two channels) in a ring. Lock() hands out up to two regions of the ring
//  (two when the region wraps around the end); the bytes written there reach
//  the buffer at Unlock(). A duplicate shares its original's memory but has
//  its own cursors, volume, pan, frequency and 3D parameters.
//
//  Cursors are byte offsets: the play cursor is the next byte the mixer
//  reads; the write cursor lies a little ahead of it (writing behind the
//  play cursor or at or after the write cursor is safe).
//
//  Levels: volume in hundredths of a decibel (millibels), 0 is full level
//  and -10000 silence; the gain is 10^(mB / 2000), so -600 mB is about half
//  the amplitude. Pan attenuates the other side: -10000 is left only, 10000
//  right only, 0 both at full level.
//
//  3D (mono buffers made with DSBCAPS_CTRL3D): the gain is
//  minDistance / (minDistance + rolloff * (d - minDistance)) with d held
//  between the minimum and maximum distance, so twice the minimum distance
//  is half the level (rolloff 1). Beyond the maximum distance the level
//  stays at its value there, or is silence when the buffer was made with
//  DSBCAPS_MUTE3DATMAXDISTANCE. Sound cones attenuate outside the inside
//  angle, down to the cone outside volume at the outside angle; the side
//  the sound comes from is louder (up to 10 dB); velocities shift the pitch
//  (speed of sound 343 m/s, scaled by the distance factor).
//
//  Loss: a device can lose the memory of its buffers (the manual clock does
//  this on request). A lost buffer answers DSERR_BUFFERLOST to Lock and
//  Play until Restore() succeeds; its memory is then silence and must be
//  refilled. Duplicates lose and regain their shared memory together.
//
//  Objects are reference counted: the creator owns one reference and gives
//  it back with Release(). A buffer may outlive its device; it then plays
//  nothing.
//
//  Every call is safe from any thread; the SDL output mixes on SDL's audio
//  thread.
//------------------------------------------------------------------------------
#include "platform/sound/waveformat.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
typedef int32_t HRESULT;

// results: success is zero or positive
constexpr HRESULT S_OK = 0;
constexpr HRESULT DS_OK = 0;
/// success: a 3D buffer plays without the virtualisation it asked for
constexpr HRESULT DS_NO_VIRTUALIZATION = 0x0878000A;
constexpr HRESULT E_FAIL = -1;
constexpr HRESULT E_INVALIDARG = -2;
constexpr HRESULT E_OUTOFMEMORY = -3;
constexpr HRESULT E_UNEXPECTED = -4;
constexpr HRESULT E_NOINTERFACE = -5;
constexpr HRESULT CO_E_NOTINITIALIZED = -6;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DSERR_ALLOCATED = -10;
constexpr HRESULT DSERR_CONTROLUNAVAIL = -11;
constexpr HRESULT DSERR_INVALIDCALL = -12;
constexpr HRESULT DSERR_PRIOLEVELNEEDED = -13;
constexpr HRESULT DSERR_BADFORMAT = -14;
constexpr HRESULT DSERR_NODRIVER = -15;
constexpr HRESULT DSERR_BUFFERLOST = -16;
constexpr HRESULT DSERR_UNINITIALIZED = -17;

inline bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}

inline bool FAILED(HRESULT hr)
{
    return hr < 0;
}

/// the name of a result, for failure reports ("DSERR_BUFFERLOST"); the
/// codes the device shares with the general ones go by the device's names
const char* DSResultString(HRESULT hr);

// cooperative levels
enum : uint32_t
{
    DSSCL_NORMAL = 1,
    DSSCL_PRIORITY = 2,
    DSSCL_EXCLUSIVE = 3,
    DSSCL_WRITEPRIMARY = 4,
};

// buffer creation flags
enum : uint32_t
{
    DSBCAPS_PRIMARYBUFFER = 0x00000001,
    DSBCAPS_STATIC = 0x00000002,
    DSBCAPS_LOCHARDWARE = 0x00000004,
    DSBCAPS_LOCSOFTWARE = 0x00000008,
    DSBCAPS_CTRL3D = 0x00000010,
    DSBCAPS_CTRLFREQUENCY = 0x00000020,
    DSBCAPS_CTRLPAN = 0x00000040,
    DSBCAPS_CTRLVOLUME = 0x00000080,
    DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100,
    DSBCAPS_CTRLFX = 0x00000200,
    DSBCAPS_STICKYFOCUS = 0x00004000,
    DSBCAPS_GLOBALFOCUS = 0x00008000,
    DSBCAPS_GETCURRENTPOSITION2 = 0x00010000,
    DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000,
    DSBCAPS_LOCDEFER = 0x00040000,
};

// Play() flags
enum : uint32_t
{
    DSBPLAY_LOOPING = 0x00000001,
    DSBPLAY_LOCHARDWARE = 0x00000002,
    DSBPLAY_LOCSOFTWARE = 0x00000004,
    DSBPLAY_TERMINATEBY_TIME = 0x00000008,
    DSBPLAY_TERMINATEBY_DISTANCE = 0x00000010,
    DSBPLAY_TERMINATEBY_PRIORITY = 0x00000020,
};

// GetStatus() bits
enum : uint32_t
{
    DSBSTATUS_PLAYING = 0x00000001,
    DSBSTATUS_BUFFERLOST = 0x00000002,
    DSBSTATUS_LOOPING = 0x00000004,
    DSBSTATUS_LOCHARDWARE = 0x00000008,
    DSBSTATUS_LOCSOFTWARE = 0x00000010,
    DSBSTATUS_TERMINATED = 0x00000020,
};

// Lock() flags
enum : uint32_t
{
    DSBLOCK_FROMWRITECURSOR = 0x00000001,
    DSBLOCK_ENTIREBUFFER = 0x00000002,
};

// 3D modes and when 3D settings apply (only at once here)
enum : uint32_t
{
    DS3DMODE_NORMAL = 0,
    DS3DMODE_HEADRELATIVE = 1,
    DS3DMODE_DISABLE = 2,

    DS3D_IMMEDIATE = 0,
    DS3D_DEFERRED = 1,
};

/// the 3D algorithms a buffer may ask for; the mixer has only its own
/// panning, so the virtualising ones succeed with DS_NO_VIRTUALIZATION
enum DS3DALG : uint32_t
{
    DS3DALG_DEFAULT = 0,
    DS3DALG_NO_VIRTUALIZATION = 1,
    DS3DALG_HRTF_FULL = 2,
    DS3DALG_HRTF_LIGHT = 3,
};

const long DSBVOLUME_MIN = -10000;
const long DSBVOLUME_MAX = 0;
const long DSBPAN_LEFT = -10000;
const long DSBPAN_CENTER = 0;
const long DSBPAN_RIGHT = 10000;
/// SetFrequency(DSBFREQUENCY_ORIGINAL) plays at the format's own rate
const uint32_t DSBFREQUENCY_ORIGINAL = 0;
const uint32_t DSBFREQUENCY_MIN = 100;
const uint32_t DSBFREQUENCY_MAX = 200000;
const uint32_t DSBSIZE_MIN = 4;
const uint32_t DSBSIZE_MAX = 0x0FFFFFFF;
const float DS3D_DEFAULTMINDISTANCE = 1.0f;
const float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
const uint32_t DS3D_MAXCONEANGLE = 360;
const float DS3D_MINROLLOFFFACTOR = 0.0f;
const float DS3D_MAXROLLOFFFACTOR = 10.0f;
const float DS3D_MINDOPPLERFACTOR = 0.0f;
const float DS3D_MAXDOPPLERFACTOR = 10.0f;

struct DSVECTOR
{
    float x;
    float y;
    float z;
};

struct DSBUFFERDESC
{
    uint32_t dwSize;
    uint32_t dwFlags;
    /// 0 for the primary buffer
    uint32_t dwBufferBytes;
    uint32_t dwReserved;
    /// null for the primary buffer
    const WAVEFORMATEX* lpwfxFormat;
    DS3DALG guid3DAlgorithm;
};

struct DSBCAPS
{
    uint32_t dwSize;
    uint32_t dwFlags;
    uint32_t dwBufferBytes;
};

struct DS3DBUFFER
{
    uint32_t dwSize;
    DSVECTOR vPosition;
    DSVECTOR vVelocity;
    /// full cone angles in degrees, inside <= outside <= 360
    uint32_t dwInsideConeAngle;
    uint32_t dwOutsideConeAngle;
    DSVECTOR vConeOrientation;
    /// millibels, -10000..0
    long lConeOutsideVolume;
    float flMinDistance;
    float flMaxDistance;
    uint32_t dwMode;
};

struct DS3DLISTENER
{
    uint32_t dwSize;
    DSVECTOR vPosition;
    DSVECTOR vVelocity;
    DSVECTOR vOrientFront;
    DSVECTOR vOrientTop;
    /// metres per distance unit (for the speed of sound)
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};

class DirectSound;
class DirectSound3DBuffer;
class DirectSound3DListener;
class SoundMixer;
struct SoundMemory;

/// A primary or secondary buffer.
class DirectSoundBuffer
{
public:
    unsigned long AddRef();
    unsigned long Release();

    HRESULT GetCaps(DSBCAPS* caps);
    /// the format record (without extra bytes)
    HRESULT GetFormat(WAVEFORMATEX* format);
    HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor);
    HRESULT SetCurrentPosition(uint32_t position);
    HRESULT GetStatus(uint32_t* status);
    HRESULT GetVolume(long* volume);
    HRESULT SetVolume(long volume);
    HRESULT GetPan(long* pan);
    HRESULT SetPan(long pan);
    HRESULT GetFrequency(uint32_t* frequency);
    HRESULT SetFrequency(uint32_t frequency);
    /// Up to two regions: bytes at offset up to the end of the ring, then
    /// from its start. One lock at a time per buffer.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** audioPtr1, uint32_t* audioBytes1, void** audioPtr2,
                 uint32_t* audioBytes2, uint32_t flags);
    /// the pointers Lock() gave, with the bytes written to each
    HRESULT Unlock(void* audioPtr1, uint32_t audioBytes1, void* audioPtr2, uint32_t audioBytes2);
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    HRESULT Stop();
    HRESULT Restore();
    /// primary buffer only: the output's format (PCM, 1 or 2 channels)
    HRESULT SetFormat(const WAVEFORMATEX* format);
    /// secondary buffers made with DSBCAPS_CTRL3D
    HRESULT Get3DBuffer(DirectSound3DBuffer** buffer3D);
    /// the primary buffer made with DSBCAPS_CTRL3D
    HRESULT Get3DListener(DirectSound3DListener** listener);

private:
    friend class DirectSound;
    friend class DirectSound3DBuffer;
    friend class SoundMixer;

    DirectSoundBuffer(const std::shared_ptr<SoundMixer>& mixer, uint32_t flags);
    ~DirectSoundBuffer();
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    /// in the mixer's lock
    bool IsLostLocked() const;
    uint32_t FrameCountLocked() const;
    uint32_t WriteLeadLocked() const;

    std::atomic<unsigned long> refCount;
    std::shared_ptr<SoundMixer> mixer;
    const uint32_t flags;
    bool isPrimary;
    // secondary buffers; guarded by the mixer's lock
    std::shared_ptr<SoundMemory> memory;
    WAVEFORMATEX format;
    bool playing;
    bool looping;
    /// frames in 32.32 fixed point
    uint64_t position;
    long volume;
    long pan;
    uint32_t frequency;
    DS3DBUFFER params3D;
    // the open lock: its regions are copied in at Unlock()
    bool locked;
    uint32_t lockOffset;
    uint32_t lockBytes1;
    uint32_t lockBytes2;
    std::vector<uint8_t> lockStage;
    /// made at the first Get3DBuffer() and kept, so a sound's start does
    /// not allocate
    DirectSound3DBuffer* controls3D;
};

/// The 3D controls of a secondary buffer, one object per buffer; every
/// reference to them holds one to the buffer.
class DirectSound3DBuffer
{
public:
    unsigned long AddRef();
    unsigned long Release();

    /// every parameter at once; dwSize must be sizeof(DS3DBUFFER)
    HRESULT SetAllParameters(const DS3DBUFFER* params, uint32_t apply);
    HRESULT GetAllParameters(DS3DBUFFER* params);

private:
    friend class DirectSoundBuffer;

    explicit DirectSound3DBuffer(DirectSoundBuffer* buffer);
    ~DirectSound3DBuffer();
    DirectSound3DBuffer(const DirectSound3DBuffer&) = delete;
    DirectSound3DBuffer& operator=(const DirectSound3DBuffer&) = delete;

    std::atomic<unsigned long> refCount;
    DirectSoundBuffer* buffer;
};

/// The ear of the 3D buffers, one per device.
class DirectSound3DListener
{
public:
    unsigned long AddRef();
    unsigned long Release();

    /// every parameter at once; dwSize must be sizeof(DS3DLISTENER)
    HRESULT SetAllParameters(const DS3DLISTENER* params, uint32_t apply);
    HRESULT GetAllParameters(DS3DLISTENER* params);

private:
    friend class DirectSoundBuffer;

    explicit DirectSound3DListener(const std::shared_ptr<SoundMixer>& mixer);
    ~DirectSound3DListener();
    DirectSound3DListener(const DirectSound3DListener&) = delete;
    DirectSound3DListener& operator=(const DirectSound3DListener&) = delete;

    std::atomic<unsigned long> refCount;
    std::shared_ptr<SoundMixer> mixer;
};

/// The device.
class DirectSound
{
public:
    unsigned long AddRef();
    unsigned long Release();

    /// the window is not needed here; DSSCL_PRIORITY or above lets the
    /// primary buffer's format be set
    HRESULT SetCooperativeLevel(intptr_t window, uint32_t level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** buffer);
    /// a secondary buffer sharing the original's memory, stopped, with the
    /// original's format, volume, pan and frequency
    HRESULT DuplicateSoundBuffer(DirectSoundBuffer* original, DirectSoundBuffer** duplicate);

private:
    friend HRESULT DirectSoundCreate8(const char* device, DirectSound** ds);

    explicit DirectSound(const std::shared_ptr<SoundMixer>& mixer);
    ~DirectSound();
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    HRESULT CreatePrimaryBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** buffer);

    std::atomic<unsigned long> refCount;
    std::shared_ptr<SoundMixer> mixer;
    uint32_t cooperativeLevel;
};

/// Opens the default output (a null device name): the installed manual
/// clock when there is one, else SDL's audio output. DSERR_NODRIVER when it
/// does not open, E_INVALIDARG without an out pointer or for another name.
HRESULT DirectSoundCreate8(const char* device, DirectSound** ds);
}
#endif
