//------------------------------------------------------------------------------
//  CBufferedSound
//------------------------------------------------------------------------------
#include "audio3/cbufferedsound.h"
#include "audio3/csoundmanager.h"
#include "audio3/naudiofile.h"

#include <cstring>

using namespace platform;

namespace
{
/// how long a lost buffer is waited for before its play fails
const int MaxRestoreTries = 20;
// Together with MaxRestoreTries this gives 19 sleeps, about 0.19 seconds, before a lost buffer is
// given up.
const double RestoreRetrySeconds = 0.01;
}

// The buffer pointers are copied into the vector, so the caller's array need not live on; the
// buffers and the wave file are released by the destructor.
CBufferedSound::CBufferedSound(DirectSoundBuffer** apDSBuffer, uint32_t dwDSBufferSize, uint32_t dwNumBuffers,
                               nAudioFile* pWaveFile, uint32_t dwCreationFlags) :
    m_apDSBuffer(apDSBuffer, apDSBuffer + dwNumBuffers),
    m_dwDSBufferSize(dwDSBufferSize),
    m_pWaveFile(pWaveFile),
    m_dwCreationFlags(dwCreationFlags)
{
}

CBufferedSound::~CBufferedSound()
{
    // Each buffer is released once and nulled; empty slots are skipped.
    for (DirectSoundBuffer*& b : this->m_apDSBuffer)
    {
        if (b)
        {
            b->Release();
            b = nullptr;
        }
    }
    delete this->m_pWaveFile;
    this->m_pWaveFile = nullptr;
}

uint8_t CBufferedSound::SilenceByte() const
{
    // 8-bit PCM is unsigned with silence at 128; wider samples are signed with silence at 0.
    return (8 == this->m_pWaveFile->GetFormat()->wBitsPerSample) ? 128 : 0;
}

uint32_t CBufferedSound::ReadData(uint8_t* dst, uint32_t dwBytes)
{
    uint32_t got = 0;
    while (got < dwBytes)
    {
        // Read may return fewer bytes than asked, so it is called again until the request is met
        // or it returns nothing.
        const int n = this->m_pWaveFile->Read(dst + got, int(dwBytes - got));
        if (n <= 0)
        {
            break;
        }
        got += uint32_t(n);
    }
    return got;
}

HRESULT CBufferedSound::RestoreBuffer(DirectSoundBuffer* pDSB, bool* pbWasRestored)
{
    if (!pDSB)
    {
        // Passing a null buffer is reported as uninitialized, and the flag is left untouched.
        return CO_E_NOTINITIALIZED;
    }
    if (pbWasRestored)
    {
        *pbWasRestored = false;
    }
    uint32_t status = 0;
    HRESULT hr = pDSB->GetStatus(&status);
    if (FAILED(hr))
    {
        return CSoundManager::Trace(hr, "CBufferedSound::RestoreBuffer(): GetStatus");
    }
    // A buffer that was never lost counts as success with pbWasRestored false, so callers do not
    // refill it.
    if (!(status & DSBSTATUS_BUFFERLOST))
    {
        return S_OK;
    }
    // the device may give the memory back a little later; it may not at all
    for (int tries = 1;; tries++)
    {
        hr = pDSB->Restore();
        // Stops on success, on any error other than still lost, or after the last try; only the
        // still-lost case sleeps.
        if (DSERR_BUFFERLOST != hr || tries >= MaxRestoreTries)
        {
            break;
        }
        n_sleep_seconds(RestoreRetrySeconds);
    }
    if (FAILED(hr))
    {
        return CSoundManager::Trace(hr, "CBufferedSound::RestoreBuffer(): a lost sound buffer could not be restored");
    }
    if (pbWasRestored)
    {
        *pbWasRestored = true;
    }
    return S_OK;
}

HRESULT CBufferedSound::FillBuffer(DirectSoundBuffer* pDSB, bool bRepeatWavIfBufferLarger)
{
    if (!pDSB)
    {
        return CO_E_NOTINITIALIZED;
    }
    // Restored first, because locking a lost DirectSound buffer fails.
    HRESULT hr = this->RestoreBuffer(pDSB, nullptr);
    if (FAILED(hr))
    {
        return hr;
    }
    void* pDSLockedBuffer = nullptr;
    uint32_t dwDSLockedBufferSize = 0;
    hr = pDSB->Lock(0, this->m_dwDSBufferSize, &pDSLockedBuffer, &dwDSLockedBufferSize, nullptr, nullptr, 0);
    if (FAILED(hr))
    {
        return CSoundManager::Trace(hr, "CBufferedSound::FillBuffer(): Lock");
    }
    uint8_t* dst = static_cast<uint8_t*>(pDSLockedBuffer);
    const uint8_t silence = this->SilenceByte();
    // Always filled from the start of the file, whatever was read before.
    this->m_pWaveFile->Reset();
    uint32_t got = this->ReadData(dst, dwDSLockedBufferSize);
    // Repeating only starts if the first read gave data. For example, a 300-byte file in a
    // 1000-byte buffer is copied three times and then 100 bytes of it.
    if (bRepeatWavIfBufferLarger && got > 0)
    {
        while (got < dwDSLockedBufferSize)
        {
            this->m_pWaveFile->Reset();
            const uint32_t more = this->ReadData(dst + got, dwDSLockedBufferSize - got);
            if (0 == more)
            {
                // a file that gives nothing after a rewind would repeat forever
                break;
            }
            got += more;
        }
    }
    if (got < dwDSLockedBufferSize)
    {
        // Without repetition, or when the file runs dry, the rest of the buffer is filled with
        // silence rather than left with old data.
        memset(dst + got, silence, dwDSLockedBufferSize - got);
    }
    pDSB->Unlock(pDSLockedBuffer, dwDSLockedBufferSize, nullptr, 0);
    return S_OK;
}

DirectSoundBuffer* CBufferedSound::PickFreeBuffer(uint32_t* pdwIndex)
{
    const uint32_t count = this->GetNumBuffers();
    uint32_t index = 0;
    for (; index < count; index++)
    {
        if (!this->IsBufferPlaying(index))
        {
            break;
        }
    }
    if (index == count)
    {
        // When every buffer is playing, a random one is reused and its sound is cut off. Callers
        // ensure count is not zero.
        index = uint32_t(this->random() % count);
    }
    if (pdwIndex)
    {
        *pdwIndex = index;
    }
    return this->m_apDSBuffer[index];
}

DirectSoundBuffer* CBufferedSound::GetBuffer(uint32_t dwIndex)
{
    return dwIndex < this->GetNumBuffers() ? this->m_apDSBuffer[dwIndex] : nullptr;
}

HRESULT CBufferedSound::Get3DBuffer(uint32_t dwIndex, DirectSound3DBuffer** ppDS3DBuffer)
{
    if (!ppDS3DBuffer || dwIndex >= this->GetNumBuffers())
    {
        return E_INVALIDARG;
    }
    return this->m_apDSBuffer[dwIndex]->Get3DBuffer(ppDS3DBuffer);
}

HRESULT CBufferedSound::Play(uint32_t dwPriority, uint32_t dwFlags, long lVolume, long lFrequency, long lPan,
                             uint32_t* pdwIndex)
{
    if (this->m_apDSBuffer.empty() || !this->m_apDSBuffer[0])
    {
        return CO_E_NOTINITIALIZED;
    }
    DirectSoundBuffer* pDSB = this->PickFreeBuffer(pdwIndex);
    bool restored = false;
    HRESULT hr = this->RestoreBuffer(pDSB, &restored);
    if (FAILED(hr))
    {
        return hr;
    }
    if (restored)
    {
        // A restored buffer's memory is lost, so it is refilled once without repeating before it
        // plays; a failed refill does not stop playback.
        this->FillBuffer(pDSB, false);
    }
    if (this->m_dwCreationFlags & DSBCAPS_CTRLVOLUME)
    {
        pDSB->SetVolume(lVolume);
    }
    // A frequency of -1 keeps the buffer's current frequency.
    if (-1 != lFrequency && (this->m_dwCreationFlags & DSBCAPS_CTRLFREQUENCY))
    {
        pDSB->SetFrequency(uint32_t(lFrequency));
    }
    if (this->m_dwCreationFlags & DSBCAPS_CTRLPAN)
    {
        pDSB->SetPan(lPan);
    }
    // The chosen buffer may be one that was cut off or had finished, so it is rewound before
    // playing.
    pDSB->SetCurrentPosition(0);
    return pDSB->Play(0, dwPriority, dwFlags);
}

HRESULT CBufferedSound::Play3D(const DS3DBUFFER* p3DBuffer, uint32_t dwPriority, uint32_t dwFlags, long lVolume,
                               long lFrequencyChange, uint32_t* pdwIndex)
{
    if (this->m_apDSBuffer.empty() || !this->m_apDSBuffer[0])
    {
        return CO_E_NOTINITIALIZED;
    }
    if (!p3DBuffer)
    {
        return E_INVALIDARG;
    }
    uint32_t index = 0;
    DirectSoundBuffer* pDSB = this->PickFreeBuffer(&index);
    if (pdwIndex)
    {
        *pdwIndex = index;
    }
    bool restored = false;
    HRESULT hr = this->RestoreBuffer(pDSB, &restored);
    if (FAILED(hr))
    {
        return hr;
    }
    if (restored)
    {
        this->FillBuffer(pDSB, false);
    }
    if (this->m_dwCreationFlags & DSBCAPS_CTRLFREQUENCY)
    {
        uint32_t frequency = 0;
        pDSB->GetFrequency(&frequency);
        // Here the frequency is a change added to the buffer's current rate, not an absolute
        // value.
        pDSB->SetFrequency(uint32_t(long(frequency) + lFrequencyChange));
    }
    if (this->m_dwCreationFlags & DSBCAPS_CTRLVOLUME)
    {
        pDSB->SetVolume(lVolume);
    }
    DirectSound3DBuffer* pDS3DBuffer = nullptr;
    hr = this->Get3DBuffer(index, &pDS3DBuffer);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = pDS3DBuffer->SetAllParameters(p3DBuffer, DS3D_IMMEDIATE);
    if (SUCCEEDED(hr))
    {
        pDSB->SetCurrentPosition(0);
        hr = pDSB->Play(0, dwPriority, dwFlags);
    }
    // The 3D interface from Get3DBuffer is released on both the success and the failure path.
    pDS3DBuffer->Release();
    return hr;
}

HRESULT CBufferedSound::Stop(uint32_t dwIndex)
{
    DirectSoundBuffer* pDSB = this->GetBuffer(dwIndex);
    return pDSB ? pDSB->Stop() : E_INVALIDARG;
}

HRESULT CBufferedSound::StopAll()
{
    HRESULT hr = S_OK;
    for (DirectSoundBuffer* b : this->m_apDSBuffer)
    {
        const HRESULT r = b->Stop();
        // Every buffer is stopped even after a failure; the last failing result is returned.
        hr = FAILED(r) ? r : hr;
    }
    return hr;
}

HRESULT CBufferedSound::Rewind(uint32_t dwIndex)
{
    DirectSoundBuffer* pDSB = this->GetBuffer(dwIndex);
    return pDSB ? pDSB->SetCurrentPosition(0) : E_INVALIDARG;
}

HRESULT CBufferedSound::RewindAll()
{
    HRESULT hr = S_OK;
    for (DirectSoundBuffer* b : this->m_apDSBuffer)
    {
        const HRESULT r = b->SetCurrentPosition(0);
        hr = FAILED(r) ? r : hr;
    }
    return hr;
}

bool CBufferedSound::IsBufferPlaying(uint32_t dwIndex)
{
    DirectSoundBuffer* pDSB = this->GetBuffer(dwIndex);
    uint32_t status = 0;
    // An index out of range, or a status that cannot be read, counts as not playing.
    return pDSB && SUCCEEDED(pDSB->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CBufferedSound::IsSoundPlaying()
{
    for (uint32_t i = 0; i < this->GetNumBuffers(); i++)
    {
        if (this->IsBufferPlaying(i))
        {
            return true;
        }
    }
    return false;
}
