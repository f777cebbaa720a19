//------------------------------------------------------------------------------
//  The sound device's objects. Every call on a buffer takes the mixer's
//  lock, so the mixer never sees a buffer half changed.
//------------------------------------------------------------------------------
#include "platform/sound/dsound.h"
#include "platform/sound/soundmixer.h"

#include <cmath>
#include <cstring>
#include <new>

namespace platform
{
namespace
{
bool Finite(const DSVECTOR& v)
{
    // Any NaN or infinite coordinate fails the whole vector.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// the PCM formats secondary buffers take
bool IsPlayableFormat(const WAVEFORMATEX& f)
{
    // The block size must match the sample layout, so stereo 16-bit needs nBlockAlign 4. Rates
    // must lie within the secondary buffers' frequency limits.
    return WAVE_FORMAT_PCM == f.wFormatTag && (1 == f.nChannels || 2 == f.nChannels) &&
           (8 == f.wBitsPerSample || 16 == f.wBitsPerSample) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

uint32_t Release(std::atomic<unsigned long>& count)
{
    // The atomic decrement returns the new count, so concurrent releases each see their own value.
    return uint32_t(--count);
}
}

const char* DSResultString(HRESULT hr)
{
    switch (hr)
    {
    case DS_OK:
        return "DS_OK";
    case DS_NO_VIRTUALIZATION:
        return "DS_NO_VIRTUALIZATION";
    case E_FAIL:
        return "E_FAIL";
    case DSERR_INVALIDPARAM:
        return "DSERR_INVALIDPARAM";
    case DSERR_OUTOFMEMORY:
        return "DSERR_OUTOFMEMORY";
    case E_UNEXPECTED:
        return "E_UNEXPECTED";
    case DSERR_NOINTERFACE:
        return "DSERR_NOINTERFACE";
    case CO_E_NOTINITIALIZED:
        return "CO_E_NOTINITIALIZED";
    case DSERR_ALLOCATED:
        return "DSERR_ALLOCATED";
    case DSERR_CONTROLUNAVAIL:
        return "DSERR_CONTROLUNAVAIL";
    case DSERR_INVALIDCALL:
        return "DSERR_INVALIDCALL";
    case DSERR_PRIOLEVELNEEDED:
        return "DSERR_PRIOLEVELNEEDED";
    case DSERR_BADFORMAT:
        return "DSERR_BADFORMAT";
    case DSERR_NODRIVER:
        return "DSERR_NODRIVER";
    case DSERR_BUFFERLOST:
        return "DSERR_BUFFERLOST";
    case DSERR_UNINITIALIZED:
        return "DSERR_UNINITIALIZED";
    default:
        // Unlisted codes are told apart by the HRESULT sign; non-negative means success.
        return hr >= 0 ? "success" : "unknown error";
    }
}

//--- DirectSoundBuffer ---------------------------------------------------------

DirectSoundBuffer::DirectSoundBuffer(const std::shared_ptr<SoundMixer>& m, uint32_t f) :
    refCount(1),
    mixer(m),
    flags(f),
    isPrimary(0 != (f & DSBCAPS_PRIMARYBUFFER)),
    playing(false),
    looping(false),
    position(0),
    volume(0),
    pan(0),
    frequency(DSBFREQUENCY_ORIGINAL),
    params3D(SoundMixer::Default3DBuffer()),
    locked(false),
    lockOffset(0),
    lockBytes1(0),
    lockBytes2(0),
    controls3D(nullptr)
{
    // The format stays zeroed for primary buffers; their nBlockAlign of 0 makes FrameCountLocked
    // return 0.
    memset(&this->format, 0, sizeof(this->format));
}

DirectSoundBuffer::~DirectSoundBuffer()
{
    // no reference to the 3D controls is left: each would hold the buffer
    delete this->controls3D;
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    // Removal happens under the mixer's lock, like every other change to the mixer's buffers.
    this->mixer->RemoveBuffer(this);
}

unsigned long DirectSoundBuffer::AddRef()
{
    return ++this->refCount;
}

unsigned long DirectSoundBuffer::Release()
{
    const uint32_t left = platform::Release(this->refCount);
    if (0 == left)
    {
        // Deleting at 0 runs the destructor, which also deletes the 3D controls and takes the
        // buffer out of the mixer.
        delete this;
    }
    return left;
}

bool DirectSoundBuffer::IsLostLocked() const
{
    // Primary buffers have no memory, so they are never lost. Duplicates share one SoundMemory, so
    // losing it marks all of them lost.
    return this->memory && this->memory->lost;
}

uint32_t DirectSoundBuffer::FrameCountLocked() const
{
    // The check guards against a primary buffer's zero block size; 8820 bytes at 4 bytes a frame
    // give 2205 frames.
    return this->format.nBlockAlign ? this->memory->size / this->format.nBlockAlign : 0;
}

uint32_t DirectSoundBuffer::WriteLeadLocked() const
{
    // 10 ms of data at the buffer's own rate
    const uint32_t rate = this->frequency ? this->frequency : this->format.nSamplesPerSec;
    // A frequency of 0 means the format's own rate. 44100 Hz gives 441 frames, which is 1764 bytes
    // at 4 bytes a frame; rates below 100 still give one frame.
    const uint32_t frames = rate / 100 > 0 ? rate / 100 : 1;
    return frames * this->format.nBlockAlign;
}

HRESULT DirectSoundBuffer::GetCaps(DSBCAPS* caps)
{
    if (!caps || caps->dwSize != sizeof(DSBCAPS))
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    // Every buffer reports software location; a primary buffer has no memory and reports 0 bytes.
    caps->dwFlags = this->flags | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = this->memory ? this->memory->size : 0;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetFormat(WAVEFORMATEX* out)
{
    if (!out)
    {
        return DSERR_INVALIDPARAM;
    }
    if (this->isPrimary)
    {
        int freq, ch, bits;
        // A primary buffer reports the mixer's output format without taking the mixer lock. Block
        // size and byte rate are derived: 2 channels of 16 bits at 44100 Hz give 4 and 176400.
        this->mixer->GetFormat(&freq, &ch, &bits);
        out->wFormatTag = WAVE_FORMAT_PCM;
        out->nChannels = uint16_t(ch);
        out->nSamplesPerSec = uint32_t(freq);
        out->wBitsPerSample = uint16_t(bits);
        out->nBlockAlign = uint16_t(ch * bits / 8);
        out->nAvgBytesPerSec = out->nSamplesPerSec * out->nBlockAlign;
        out->cbSize = 0;
        return DS_OK;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    *out = this->format;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor)
{
    if (this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    const uint32_t size = this->memory->size;
    // position is fixed point, with the frame index in its upper 32 bits and the fraction below.
    // An index past the end reads as 0.
    const uint32_t frame = uint32_t(this->position >> 32);
    const uint32_t play = frame < this->FrameCountLocked() ? frame * this->format.nBlockAlign : 0;
    if (playCursor)
    {
        *playCursor = play;
    }
    // While playing, the write cursor leads the play cursor by WriteLeadLocked and wraps at the
    // end: size 8820, play 8000 and lead 1764 give 944. When stopped, both cursors match.
    if (writeCursor)
    {
        *writeCursor = this->playing ? uint32_t((uint64_t(play) + this->WriteLeadLocked()) % size) : play;
    }
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetCurrentPosition(uint32_t pos)
{
    if (this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    if (pos >= this->memory->size)
    {
        return DSERR_INVALIDPARAM;
    }
    // The offset is rounded down to a frame start and the fraction is cleared: 1003 with 4-byte
    // frames becomes frame 250, which is byte 1000.
    this->position = uint64_t(pos / this->format.nBlockAlign) << 32;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetStatus(uint32_t* status)
{
    if (!status)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    uint32_t s = 0;
    if (this->playing)
    {
        // LOCSOFTWARE and LOOPING are reported only while playing; the lost flag is reported
        // either way.
        s |= DSBSTATUS_PLAYING | DSBSTATUS_LOCSOFTWARE;
        if (this->looping)
        {
            s |= DSBSTATUS_LOOPING;
        }
    }
    if (this->IsLostLocked())
    {
        s |= DSBSTATUS_BUFFERLOST;
    }
    *status = s;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetVolume(long* v)
{
    if (!v)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    *v = this->volume;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetVolume(long v)
{
    // The control must have been requested at creation, and primary buffers take none; the range
    // is checked only after that.
    if (!(this->flags & DSBCAPS_CTRLVOLUME) || this->isPrimary)
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (v < DSBVOLUME_MIN || v > DSBVOLUME_MAX)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    this->volume = v;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetPan(long* p)
{
    if (!p)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    *p = this->pan;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetPan(long p)
{
    if (!(this->flags & DSBCAPS_CTRLPAN) || this->isPrimary)
    {
        return DSERR_CONTROLUNAVAIL;
    }
    if (p < DSBPAN_LEFT || p > DSBPAN_RIGHT)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    this->pan = p;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetFrequency(uint32_t* f)
{
    if (!f)
    {
        return DSERR_INVALIDPARAM;
    }
    if (this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    // A frequency of 0 is reported as the format's rate.
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    *f = this->frequency ? this->frequency : this->format.nSamplesPerSec;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetFrequency(uint32_t f)
{
    if (!(this->flags & DSBCAPS_CTRLFREQUENCY) || this->isPrimary)
    {
        return DSERR_CONTROLUNAVAIL;
    }
    // DSBFREQUENCY_ORIGINAL passes the range check and returns the buffer to its format's rate.
    if (DSBFREQUENCY_ORIGINAL != f && (f < DSBFREQUENCY_MIN || f > DSBFREQUENCY_MAX))
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    this->frequency = f;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** audioPtr1, uint32_t* audioBytes1,
                                void** audioPtr2, uint32_t* audioBytes2, uint32_t lockFlags)
{
    if (this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    if (!audioPtr1 || !audioBytes1)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    if (this->IsLostLocked())
    {
        return DSERR_BUFFERLOST;
    }
    if (this->locked)
    {
        // Only one lock at a time: the staging copy and the saved offsets serve a single lock.
        return DSERR_INVALIDCALL;
    }
    const uint32_t size = this->memory->size;
    if (lockFlags & DSBLOCK_FROMWRITECURSOR)
    {
        // The write cursor is worked out as in GetCurrentPosition and replaces the caller's
        // offset.
        uint32_t write = 0;
        const uint32_t frame = uint32_t(this->position >> 32);
        const uint32_t play = frame < this->FrameCountLocked() ? frame * this->format.nBlockAlign : 0;
        write = this->playing ? uint32_t((uint64_t(play) + this->WriteLeadLocked()) % size) : play;
        offset = write;
    }
    if (lockFlags & DSBLOCK_ENTIREBUFFER)
    {
        // An entire-buffer lock ignores the requested count and takes size bytes from the offset,
        // wrapping at the end.
        bytes = size;
    }
    if (offset >= size || 0 == bytes || bytes > size)
    {
        return DSERR_INVALIDPARAM;
    }
    // The first part runs to the buffer's end and the rest wraps to its start: size 1000, offset
    // 900 and bytes 300 give 100 and 200. Without a second pointer, the wrapped part is dropped
    // and only the first part is handed out.
    uint32_t first = bytes < size - offset ? bytes : size - offset;
    uint32_t second = bytes - first;
    if (!audioPtr2)
    {
        second = 0;
    }
    // the caller writes into a copy; Unlock() puts it in under the lock, so
    // the mixer never reads bytes while they are written
    this->lockStage.resize(size_t(first) + second);
    // The staging copy starts with the current bytes, so bytes the caller leaves alone go back
    // unchanged.
    memcpy(this->lockStage.data(), this->memory->bytes.get() + offset, first);
    if (second > 0)
    {
        memcpy(this->lockStage.data() + first, this->memory->bytes.get(), second);
    }
    this->locked = true;
    this->lockOffset = offset;
    this->lockBytes1 = first;
    this->lockBytes2 = second;
    *audioPtr1 = this->lockStage.data();
    *audioBytes1 = first;
    if (audioPtr2)
    {
        *audioPtr2 = second > 0 ? this->lockStage.data() + first : nullptr;
    }
    if (audioBytes2)
    {
        *audioBytes2 = second;
    }
    return DS_OK;
}

HRESULT DirectSoundBuffer::Unlock(void* audioPtr1, uint32_t audioBytes1, void* audioPtr2, uint32_t audioBytes2)
{
    if (this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    if (!this->locked)
    {
        return DSERR_INVALIDCALL;
    }
    uint8_t* stage = this->lockStage.data();
    // The pointers must be the ones Lock returned, and the counts no larger than the parts it
    // gave. The second pointer is checked only when bytes are passed for it.
    if (audioPtr1 != stage || audioBytes1 > this->lockBytes1 ||
        (audioBytes2 > 0 && (audioPtr2 != stage + this->lockBytes1 || audioBytes2 > this->lockBytes2)))
    {
        return DSERR_INVALIDPARAM;
    }
    // The lock is released before the lost check, so a buffer lost in the meantime can be locked
    // again once restored.
    this->locked = false;
    if (this->IsLostLocked())
    {
        // the memory went while the caller wrote: nothing to put back
        return DS_OK;
    }
    // Only the counts passed here are copied back; locked bytes beyond them keep their old
    // contents.
    memcpy(this->memory->bytes.get() + this->lockOffset, stage, audioBytes1);
    if (audioBytes2 > 0)
    {
        memcpy(this->memory->bytes.get(), stage + this->lockBytes1, audioBytes2);
    }
    return DS_OK;
}

HRESULT DirectSoundBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t playFlags)
{
    if (this->isPrimary)
    {
        // the output runs all the time
        return DS_OK;
    }
    if (0 != reserved)
    {
        return DSERR_INVALIDPARAM;
    }
    // Deferred buffers may take a priority and termination flags; others must pass priority 0 and
    // no termination flag.
    const bool deferred = 0 != (this->flags & DSBCAPS_LOCDEFER);
    const uint32_t termination = DSBPLAY_TERMINATEBY_TIME | DSBPLAY_TERMINATEBY_DISTANCE | DSBPLAY_TERMINATEBY_PRIORITY;
    // priorities and voice termination belong to voices placed at play time
    if (!deferred && (0 != priority || (playFlags & termination)))
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    if (this->IsLostLocked())
    {
        return DSERR_BUFFERLOST;
    }
    // Play does not move the position, and Stop only clears the flag, so a stopped buffer resumes
    // where it stopped. Each call sets looping from its own flags.
    this->playing = true;
    this->looping = 0 != (playFlags & DSBPLAY_LOOPING);
    return DS_OK;
}

HRESULT DirectSoundBuffer::Stop()
{
    if (this->isPrimary)
    {
        return DS_OK;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    this->playing = false;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Restore()
{
    if (this->isPrimary)
    {
        return DS_OK;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    if (!this->IsLostLocked())
    {
        return DS_OK;
    }
    // A lost buffer comes back only when the mixer allows it. Its data is reset to silence rather
    // than kept, and duplicates sharing the memory come back with it.
    if (!this->mixer->CanRestore())
    {
        return DSERR_BUFFERLOST;
    }
    memset(this->memory->bytes.get(), this->memory->silence, this->memory->size);
    this->memory->lost = false;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetFormat(const WAVEFORMATEX* f)
{
    if (!this->isPrimary)
    {
        return DSERR_INVALIDCALL;
    }
    if (!f)
    {
        return DSERR_INVALIDPARAM;
    }
    // Primary rates are checked against 8000..192000 Hz rather than the secondary buffers' limits.
    // The mixer's own result is returned.
    if (WAVE_FORMAT_PCM != f->wFormatTag || f->nChannels < 1 || f->nChannels > 2 ||
        (8 != f->wBitsPerSample && 16 != f->wBitsPerSample) || f->nSamplesPerSec < 8000 ||
        f->nSamplesPerSec > 192000 || f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8)
    {
        return DSERR_BADFORMAT;
    }
    return this->mixer->SetFormat(int(f->nSamplesPerSec), int(f->nChannels), int(f->wBitsPerSample));
}

HRESULT DirectSoundBuffer::Get3DBuffer(DirectSound3DBuffer** buffer3D)
{
    if (!buffer3D)
    {
        return DSERR_INVALIDPARAM;
    }
    *buffer3D = nullptr;
    if (this->isPrimary || !(this->flags & DSBCAPS_CTRL3D))
    {
        return DSERR_NOINTERFACE;
    }
    // The 3D controls are made once per buffer and shared by every caller, and each reference
    // handed out also holds the buffer.
    if (!this->controls3D)
    {
        this->controls3D = new (std::nothrow) DirectSound3DBuffer(this);
        if (!this->controls3D)
        {
            return DSERR_OUTOFMEMORY;
        }
    }
    // The controls start at count 0, so this AddRef gives the first caller a count of 1 and adds
    // one to the buffer's count.
    this->controls3D->AddRef();
    *buffer3D = this->controls3D;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Get3DListener(DirectSound3DListener** listener)
{
    if (!listener)
    {
        return DSERR_INVALIDPARAM;
    }
    *listener = nullptr;
    if (!this->isPrimary || !(this->flags & DSBCAPS_CTRL3D))
    {
        return DSERR_NOINTERFACE;
    }
    // Each call makes a new listener object, but all of them read and write the mixer's single set
    // of listener parameters.
    DirectSound3DListener* l = new (std::nothrow) DirectSound3DListener(this->mixer);
    if (!l)
    {
        return DSERR_OUTOFMEMORY;
    }
    *listener = l;
    return DS_OK;
}

//--- DirectSound3DBuffer -------------------------------------------------------

DirectSound3DBuffer::DirectSound3DBuffer(DirectSoundBuffer* b) : refCount(0), buffer(b)
{
}

DirectSound3DBuffer::~DirectSound3DBuffer() = default;

unsigned long DirectSound3DBuffer::AddRef()
{
    // Every reference to the controls also counts on the buffer, so the buffer stays alive while
    // the controls are held.
    this->buffer->AddRef();
    return ++this->refCount;
}

unsigned long DirectSound3DBuffer::Release()
{
    const uint32_t left = platform::Release(this->refCount);
    // the buffer's last reference deletes these controls too
    this->buffer->Release();
    return left;
}

HRESULT DirectSound3DBuffer::SetAllParameters(const DS3DBUFFER* p, uint32_t apply)
{
    // apply may only be immediate or deferred; either way, the parameters are stored at once.
    if (!p || p->dwSize != sizeof(DS3DBUFFER) || apply > DS3D_DEFERRED)
    {
        return DSERR_INVALIDPARAM;
    }
    // The inside cone angle must not exceed the outside one, and both distances must be positive
    // and finite. A rejected set leaves the old parameters in place.
    const bool valid = Finite(p->vPosition) && Finite(p->vVelocity) && Finite(p->vConeOrientation) &&
                       p->dwInsideConeAngle <= p->dwOutsideConeAngle && p->dwOutsideConeAngle <= DS3D_MAXCONEANGLE &&
                       p->lConeOutsideVolume >= DSBVOLUME_MIN && p->lConeOutsideVolume <= DSBVOLUME_MAX &&
                       std::isfinite(p->flMinDistance) && p->flMinDistance > 0.0f &&
                       std::isfinite(p->flMaxDistance) && p->flMaxDistance > 0.0f && p->dwMode <= DS3DMODE_DISABLE;
    if (!valid)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->buffer->mixer->Mutex());
    // The parameters are stored in the owning buffer, so the controls keep no copy of their own.
    this->buffer->params3D = *p;
    return DS_OK;
}

HRESULT DirectSound3DBuffer::GetAllParameters(DS3DBUFFER* p)
{
    if (!p || p->dwSize != sizeof(DS3DBUFFER))
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->buffer->mixer->Mutex());
    *p = this->buffer->params3D;
    return DS_OK;
}

//--- DirectSound3DListener -----------------------------------------------------

DirectSound3DListener::DirectSound3DListener(const std::shared_ptr<SoundMixer>& m) : refCount(1), mixer(m)
{
}

DirectSound3DListener::~DirectSound3DListener() = default;

unsigned long DirectSound3DListener::AddRef()
{
    return ++this->refCount;
}

unsigned long DirectSound3DListener::Release()
{
    const uint32_t left = platform::Release(this->refCount);
    if (0 == left)
    {
        delete this;
    }
    return left;
}

HRESULT DirectSound3DListener::SetAllParameters(const DS3DLISTENER* p, uint32_t apply)
{
    if (!p || p->dwSize != sizeof(DS3DLISTENER) || apply > DS3D_DEFERRED)
    {
        return DSERR_INVALIDPARAM;
    }
    // Positions and orientations must be finite and the distance factor positive. The rolloff and
    // Doppler factors must lie within their DS3D limits.
    const bool valid = Finite(p->vPosition) && Finite(p->vVelocity) && Finite(p->vOrientFront) &&
                       Finite(p->vOrientTop) && std::isfinite(p->flDistanceFactor) && p->flDistanceFactor > 0.0f &&
                       p->flRolloffFactor >= DS3D_MINROLLOFFFACTOR && p->flRolloffFactor <= DS3D_MAXROLLOFFFACTOR &&
                       p->flDopplerFactor >= DS3D_MINDOPPLERFACTOR && p->flDopplerFactor <= DS3D_MAXDOPPLERFACTOR;
    if (!valid)
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    // The listener lives in the mixer, so every listener object of this device shares it.
    this->mixer->ListenerLocked() = *p;
    return DS_OK;
}

HRESULT DirectSound3DListener::GetAllParameters(DS3DLISTENER* p)
{
    if (!p || p->dwSize != sizeof(DS3DLISTENER))
    {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    *p = this->mixer->ListenerLocked();
    return DS_OK;
}

//--- DirectSound ---------------------------------------------------------------

DirectSound::DirectSound(const std::shared_ptr<SoundMixer>& m) : refCount(1), mixer(m), cooperativeLevel(0)
{
}

DirectSound::~DirectSound()
{
    // buffers still alive keep the mixer, but play nothing from now on
    this->mixer->Shutdown();
}

unsigned long DirectSound::AddRef()
{
    return ++this->refCount;
}

unsigned long DirectSound::Release()
{
    const uint32_t left = platform::Release(this->refCount);
    if (0 == left)
    {
        delete this;
    }
    return left;
}

HRESULT DirectSound::SetCooperativeLevel(intptr_t /*window*/, uint32_t level)
{
    // The window is ignored, and any level from normal to write-primary is taken. Until a level is
    // set it stays 0, and buffer creation fails.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
    {
        return DSERR_INVALIDPARAM;
    }
    this->cooperativeLevel = level;
    return DS_OK;
}

HRESULT DirectSound::CreatePrimaryBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** out)
{
    // desc has already been checked by CreateSoundBuffer. A primary buffer gets no memory and is
    // not added to the mixer; its format and listener calls go to the mixer.
    if (0 != desc->dwBufferBytes || nullptr != desc->lpwfxFormat)
    {
        return DSERR_INVALIDPARAM;
    }
    DirectSoundBuffer* b = new (std::nothrow) DirectSoundBuffer(this->mixer, desc->dwFlags);
    if (!b)
    {
        return DSERR_OUTOFMEMORY;
    }
    *out = b;
    return DS_OK;
}

HRESULT DirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** out)
{
    if (!desc || !out || desc->dwSize != sizeof(DSBUFFERDESC))
    {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    // This check comes before the primary branch, so neither kind of buffer is made without a
    // cooperative level.
    if (0 == this->cooperativeLevel)
    {
        return DSERR_PRIOLEVELNEEDED;
    }
    // Primary descriptions are handled first because they carry no format to check.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER)
    {
        return this->CreatePrimaryBuffer(desc, out);
    }
    if (!desc->lpwfxFormat || !IsPlayableFormat(*desc->lpwfxFormat))
    {
        return DSERR_BADFORMAT;
    }
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
    {
        return DSERR_INVALIDPARAM;
    }
    const bool is3D = 0 != (desc->dwFlags & DSBCAPS_CTRL3D);
    // 3D sound is positioned mono; 3D buffers have no pan of their own
    if (is3D && (1 != desc->lpwfxFormat->nChannels || (desc->dwFlags & DSBCAPS_CTRLPAN)))
    {
        return DSERR_INVALIDPARAM;
    }
    std::shared_ptr<SoundMemory> memory = std::make_shared<SoundMemory>();
    memory->bytes.reset(new (std::nothrow) uint8_t[desc->dwBufferBytes]);
    if (!memory->bytes)
    {
        return DSERR_OUTOFMEMORY;
    }
    memory->size = desc->dwBufferBytes;
    // 8-bit PCM is unsigned, with its midpoint 128 as silence; 16-bit is signed, with 0 as
    // silence.
    memory->silence = (8 == desc->lpwfxFormat->wBitsPerSample) ? 128 : 0;
    memset(memory->bytes.get(), memory->silence, memory->size);

    DirectSoundBuffer* b = new (std::nothrow) DirectSoundBuffer(this->mixer, desc->dwFlags);
    if (!b)
    {
        return DSERR_OUTOFMEMORY;
    }
    b->memory = memory;
    b->format = *desc->lpwfxFormat;
    b->format.cbSize = 0;
    {
        std::lock_guard<std::mutex> lock(this->mixer->Mutex());
        // The buffer is registered under the mixer's lock only after it is fully set up.
        this->mixer->AddBuffer(b);
    }
    *out = b;
    const bool virtualising = DS3DALG_HRTF_FULL == desc->guid3DAlgorithm || DS3DALG_HRTF_LIGHT == desc->guid3DAlgorithm;
    // A 3D buffer that asks for an HRTF algorithm is still created, but the call returns the
    // success code DS_NO_VIRTUALIZATION.
    return (is3D && virtualising) ? DS_NO_VIRTUALIZATION : DS_OK;
}

HRESULT DirectSound::DuplicateSoundBuffer(DirectSoundBuffer* original, DirectSoundBuffer** out)
{
    if (!original || !out)
    {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    // Primary buffers, buffers of another device and effect buffers cannot be duplicated.
    if (original->isPrimary || original->mixer != this->mixer || (original->flags & DSBCAPS_CTRLFX))
    {
        return DSERR_INVALIDCALL;
    }
    DirectSoundBuffer* b = new (std::nothrow) DirectSoundBuffer(this->mixer, original->flags);
    if (!b)
    {
        return DSERR_OUTOFMEMORY;
    }
    std::lock_guard<std::mutex> lock(this->mixer->Mutex());
    // The duplicate shares the original's memory, so writes through either one are heard in both,
    // and a loss affects both. It copies volume, pan and frequency, but starts stopped at position
    // 0 with default 3D parameters.
    b->memory = original->memory;
    b->format = original->format;
    b->volume = original->volume;
    b->pan = original->pan;
    b->frequency = original->frequency;
    this->mixer->AddBuffer(b);
    *out = b;
    return DS_OK;
}

HRESULT DirectSoundCreate8(const char* device, DirectSound** ds)
{
    if (!ds)
    {
        return DSERR_INVALIDPARAM;
    }
    *ds = nullptr;
    // Only the default device, given as a null name, is accepted.
    if (device)
    {
        return DSERR_INVALIDPARAM;
    }
    std::unique_ptr<SoundOutput> output = NewDefaultSoundOutput();
    if (!output)
    {
        return DSERR_NODRIVER;
    }
    std::shared_ptr<SoundMixer> mixer = std::make_shared<SoundMixer>(std::move(output));
    // A missing output and a mixer that fails to open are both reported as DSERR_NODRIVER.
    if (!mixer->Open())
    {
        return DSERR_NODRIVER;
    }
    *ds = new DirectSound(mixer);
    return DS_OK;
}
}
