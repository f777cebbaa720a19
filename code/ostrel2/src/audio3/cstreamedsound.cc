//------------------------------------------------------------------------------
//  CStreamedSound
//------------------------------------------------------------------------------
#include "audio3/cstreamedsound.h"
#include "audio3/csoundmanager.h"
#include "audio3/naudiofile.h"

#include <cstring>

using namespace platform;

// The base receives the address of the single buffer pointer with a count of 1. The last block's
// start is set so that the first refill, at offset 0, is due once play reaches the final block:
// with 32768 bytes and 8192-byte blocks, that is 24576.
CStreamedSound::CStreamedSound(DirectSoundBuffer* pDSBuffer, uint32_t dwDSBufferSize, nAudioFile* pWaveFile,
                               uint32_t dwNotifySize, uint32_t dwCreationFlags) :
    CBufferedSound(&pDSBuffer, dwDSBufferSize, 1, pWaveFile, dwCreationFlags),
    m_dwLastPlayPos(0),
    m_dwPlayProgress(0),
    m_dwNotifySize(dwNotifySize),
    m_dwNextWriteOffset(0),
    m_dwLastBlockStart(dwDSBufferSize - dwNotifySize),
    m_bFillNextNotificationWithSilence(false),
    m_dwSilentBlocks(0)
{
}

CStreamedSound::~CStreamedSound() = default;

HRESULT CStreamedSound::RewindAll()
{
    return this->Restart();
}

HRESULT CStreamedSound::Restart()
{
    DirectSoundBuffer* pDSB = this->m_apDSBuffer[0];
    if (!pDSB)
    {
        return CO_E_NOTINITIALIZED;
    }
    // The block window is set back to its constructor values, so refills begin again at offset 0
    // behind the last block.
    this->m_dwLastBlockStart = this->m_dwDSBufferSize - this->m_dwNotifySize;
    this->m_dwLastPlayPos = 0;
    this->m_dwPlayProgress = 0;
    this->m_dwNextWriteOffset = 0;
    this->m_bFillNextNotificationWithSilence = false;
    this->m_dwSilentBlocks = 0;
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
    this->m_pWaveFile->Reset();
    return pDSB->SetCurrentPosition(0);
}

// A silence-only refill counts up m_dwSilentBlocks. After two of them the sound reports itself
// finished, even while the buffer is still running.
bool CStreamedSound::IsSoundPlaying()
{
    return this->IsBufferPlaying(0) && this->m_dwSilentBlocks < 2;
}

// The window runs from m_dwLastBlockStart up to the next write offset. It is the block just
// played, and the write offset trails the play cursor by one block. A refill is due while the
// cursor is inside the window, because by then the block at the write offset has been played. If
// the cursor cannot be read, this returns false.
bool CStreamedSound::IsRefillDue()
{
    uint32_t playPos = 0;
    if (FAILED(this->m_apDSBuffer[0]->GetCurrentPosition(&playPos, nullptr)))
    {
        return false;
    }
    const uint32_t start = this->m_dwLastBlockStart;
    const uint32_t end = this->m_dwNextWriteOffset;
    if (start < end)
    {
        return playPos >= start && playPos < end;
    }
    // the block reaches around the end of the ring
    return playPos >= start || playPos < end;
}

// Writes one block at the next write offset. If the buffer had been lost and was restored, the
// whole ring is filled instead and the offsets are left as they are. Once the file is used up
// (and, when looping, a rewind yields nothing), the rest of the block and every later block are
// filled with silence.
HRESULT CStreamedSound::Refill(bool bLoopedPlay)
{
    DirectSoundBuffer* pDSB = this->m_apDSBuffer[0];
    if (!pDSB)
    {
        return CO_E_NOTINITIALIZED;
    }
    bool restored = false;
    HRESULT hr = this->RestoreBuffer(pDSB, &restored);
    if (FAILED(hr))
    {
        return hr;
    }
    if (restored)
    {
        return this->FillBuffer(pDSB, false);
    }

    void* pDSLockedBuffer = nullptr;
    void* pDSLockedBuffer2 = nullptr;
    uint32_t dwDSLockedBufferSize = 0;
    uint32_t dwDSLockedBufferSize2 = 0;
    hr = pDSB->Lock(this->m_dwNextWriteOffset, this->m_dwNotifySize, &pDSLockedBuffer, &dwDSLockedBufferSize,
                    &pDSLockedBuffer2, &dwDSLockedBufferSize2, 0);
    if (FAILED(hr))
    {
        return CSoundManager::Trace(hr, "CStreamedSound::Refill(): Lock");
    }
    if (nullptr != pDSLockedBuffer2)
    {
        // blocks divide the ring: a block that wraps means the offsets broke
        pDSB->Unlock(pDSLockedBuffer, 0, pDSLockedBuffer2, 0);
        return E_UNEXPECTED;
    }

    uint8_t* dst = static_cast<uint8_t*>(pDSLockedBuffer);
    const uint8_t silence = this->SilenceByte();
    if (this->m_bFillNextNotificationWithSilence)
    {
        this->m_dwSilentBlocks++;
        memset(dst, silence, dwDSLockedBufferSize);
    }
    else
    {
        uint32_t got = this->ReadData(dst, dwDSLockedBufferSize);
        if (got < dwDSLockedBufferSize)
        {
            // Without looping, a short read ends the data at once. With looping, the file is
            // rewound and read again until the block is full.
            bool ended = !bLoopedPlay;
            while (!ended && got < dwDSLockedBufferSize)
            {
                this->m_pWaveFile->Reset();
                const uint32_t more = this->ReadData(dst + got, dwDSLockedBufferSize - got);
                // nothing after a rewind: looping would never fill the block
                ended = (0 == more);
                got += more;
            }
            if (ended)
            {
                memset(dst + got, silence, dwDSLockedBufferSize - got);
                this->m_bFillNextNotificationWithSilence = true;
            }
        }
    }
    pDSB->Unlock(pDSLockedBuffer, dwDSLockedBufferSize, nullptr, 0);

    uint32_t playPos = 0;
    hr = pDSB->GetCurrentPosition(&playPos, nullptr);
    if (FAILED(hr))
    {
        return CSoundManager::Trace(hr, "CStreamedSound::Refill(): GetCurrentPosition");
    }
    // Adds how far the cursor moved since the last refill, allowing for the wrap. For example,
    // going from 30000 to 2000 in a 32768-byte ring adds 32768 - 30000 + 2000 = 4768.
    if (playPos >= this->m_dwLastPlayPos)
    {
        this->m_dwPlayProgress += playPos - this->m_dwLastPlayPos;
    }
    else
    {
        this->m_dwPlayProgress += this->m_dwDSBufferSize - this->m_dwLastPlayPos + playPos;
    }
    this->m_dwLastPlayPos = playPos;

    // Once silence has started, play stops after the cursor has covered at least the decoded size.
    // A negative size counts as 0.
    if (this->m_bFillNextNotificationWithSilence &&
        this->m_dwPlayProgress >= uint64_t(n_max(this->m_pWaveFile->GetSize(), 0)))
    {
        pDSB->Stop();
    }

    const uint32_t size = this->m_dwDSBufferSize;
    // Both offsets move forward by one block modulo the ring size. With a write offset of 24576,
    // 8192-byte blocks and a 32768-byte ring, the window start becomes 24576 and the write offset
    // 0.
    this->m_dwLastBlockStart =
        uint32_t((uint64_t(this->m_dwNextWriteOffset) + dwDSLockedBufferSize + size - this->m_dwNotifySize) % size);
    this->m_dwNextWriteOffset = uint32_t((uint64_t(this->m_dwNextWriteOffset) + dwDSLockedBufferSize) % size);
    return S_OK;
}
