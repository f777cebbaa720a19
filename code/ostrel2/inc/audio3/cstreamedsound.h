#ifndef C_STREAMEDSOUND_H
#define C_STREAMEDSOUND_H
//------------------------------------------------------------------------------
//  CStreamedSound: a sound played from one ring buffer of equal blocks that
//  is refilled from the file while it plays. The audio server asks for the
//  next block once the play cursor has entered the block written last.
//
//  Without looping, the blocks after the file's end are silence; the buffer
//  stops once as many bytes as the file holds have been played, and the
//  sound counts as ended after the second silent block at the latest. A
//  looping stream starts the file again; a file that gives nothing after a
//  rewind ends the stream as if it did not loop.
//------------------------------------------------------------------------------
#include "audio3/cbufferedsound.h"

class CStreamedSound : public CBufferedSound
{
public:
    /// takes the buffer (one reference) and the open reader
    CStreamedSound(platform::DirectSoundBuffer* pDSBuffer, uint32_t dwDSBufferSize, nAudioFile* pWaveFile,
                   uint32_t dwNotifySize, uint32_t dwCreationFlags);
    ~CStreamedSound() override;

    /// the streaming sound rewinds by starting over
    platform::HRESULT RewindAll() override;
    /// back to the file's start with nothing played and the ring's last
    /// block as the one written last
    platform::HRESULT Restart();
    /// the buffer plays and fewer than 2 silent blocks were written
    bool IsSoundPlaying() override;
    /// writes the next block (file data, or silence after its end)
    virtual platform::HRESULT Refill(bool bLoopedPlay);
    /// the play cursor has entered the block written last
    bool IsRefillDue();

    uint32_t GetBlockSize() const { return this->m_dwNotifySize; }
    uint32_t GetNextWriteOffset() const { return this->m_dwNextWriteOffset; }
    uint32_t GetLastBlockStart() const { return this->m_dwLastBlockStart; }
    /// bytes the play cursor has passed, seen at the refills
    uint64_t GetPlayProgress() const { return this->m_dwPlayProgress; }
    uint32_t GetSilentBlocks() const { return this->m_dwSilentBlocks; }
    bool IsFillingWithSilence() const { return this->m_bFillNextNotificationWithSilence; }

private:
    uint32_t m_dwLastPlayPos;
    uint64_t m_dwPlayProgress;
    uint32_t m_dwNotifySize;
    uint32_t m_dwNextWriteOffset;
    uint32_t m_dwLastBlockStart;
    bool m_bFillNextNotificationWithSilence;
    uint32_t m_dwSilentBlocks;
};

#endif
