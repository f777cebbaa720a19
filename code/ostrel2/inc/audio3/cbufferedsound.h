#ifndef C_BUFFEREDSOUND_H
#define C_BUFFEREDSOUND_H
//------------------------------------------------------------------------------
//  CBufferedSound: a static sound. One audio file decoded into one or more
//  device buffers that share its memory, so the same sound can play several
//  times at once. A play takes the first buffer that is not playing, or a
//  random one when all play (restarting it).
//
//  The sound owns its buffers and its reader for its whole life: a buffer
//  whose memory was lost is refilled from the reader.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "platform/sound/dsound.h"

#include <random>
#include <vector>

class nAudioFile;

class CBufferedSound
{
public:
    /// takes the buffers (one reference each) and the open reader
    CBufferedSound(platform::DirectSoundBuffer** apDSBuffer, uint32_t dwDSBufferSize, uint32_t dwNumBuffers,
                   nAudioFile* pWaveFile, uint32_t dwCreationFlags);
    virtual ~CBufferedSound();

    /// the 3D controls of a buffer (the caller releases them)
    virtual platform::HRESULT Get3DBuffer(uint32_t dwIndex, platform::DirectSound3DBuffer** ppDS3DBuffer);
    /// the whole buffer from the file's start; when the file is shorter, it
    /// repeats or the rest is silence
    virtual platform::HRESULT FillBuffer(platform::DirectSoundBuffer* pDSB, bool bRepeatWavIfBufferLarger);
    /// the first buffer not playing, else a random one; its index goes to
    /// pdwIndex
    virtual platform::DirectSoundBuffer* PickFreeBuffer(uint32_t* pdwIndex);
    /// null for an index out of range
    virtual platform::DirectSoundBuffer* GetBuffer(uint32_t dwIndex);
    /// plays a free buffer from its start; lFrequency -1 keeps the frequency
    virtual platform::HRESULT Play(uint32_t dwPriority, uint32_t dwFlags, long lVolume, long lFrequency, long lPan,
                                   uint32_t* pdwIndex);
    /// plays a free buffer from its start at the 3D parameters;
    /// lFrequencyChange is added to its current frequency
    virtual platform::HRESULT Play3D(const platform::DS3DBUFFER* p3DBuffer, uint32_t dwPriority, uint32_t dwFlags,
                                     long lVolume, long lFrequencyChange, uint32_t* pdwIndex);
    virtual platform::HRESULT Stop(uint32_t dwIndex);
    virtual platform::HRESULT StopAll();
    virtual platform::HRESULT Rewind(uint32_t dwIndex);
    virtual platform::HRESULT RewindAll();
    virtual bool IsBufferPlaying(uint32_t dwIndex);
    virtual bool IsSoundPlaying();

    uint32_t GetNumBuffers() const { return uint32_t(this->m_apDSBuffer.size()); }
    /// bytes of each buffer
    uint32_t GetBufferSize() const { return this->m_dwDSBufferSize; }
    uint32_t GetCreationFlags() const { return this->m_dwCreationFlags; }
    nAudioFile* GetAudioFile() const { return this->m_pWaveFile; }

protected:
    /// Gets back the memory of a lost buffer, retrying every 10 ms for a
    /// while; *pbWasRestored tells whether it had been lost (and so needs
    /// refilling).
    platform::HRESULT RestoreBuffer(platform::DirectSoundBuffer* pDSB, bool* pbWasRestored);
    /// up to dwBytes from the reader's position; fewer only at its end
    uint32_t ReadData(uint8_t* dst, uint32_t dwBytes);
    /// the byte of silence in the file's format
    uint8_t SilenceByte() const;

    std::vector<platform::DirectSoundBuffer*> m_apDSBuffer;
    uint32_t m_dwDSBufferSize;
    nAudioFile* m_pWaveFile;
    uint32_t m_dwCreationFlags;

private:
    CBufferedSound(const CBufferedSound&) = delete;
    CBufferedSound& operator=(const CBufferedSound&) = delete;

    std::minstd_rand random;
};

#endif
