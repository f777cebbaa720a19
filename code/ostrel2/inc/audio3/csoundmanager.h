#ifndef C_SOUNDMANAGER_H
#define C_SOUNDMANAGER_H
//------------------------------------------------------------------------------
//  CSoundManager: owns the sound device and makes the sounds the audio
//  classes play: static sounds (one file decoded once into buffers that
//  share its memory) and streaming sounds (one ring buffer refilled from
//  the file while it plays). Results are the device's result codes; a
//  missing device gives CO_E_NOTINITIALIZED, a missing argument
//  E_INVALIDARG.
//
//  The file reader is chosen by the extension (".wav", ".ogg", in any
//  letter case); any other extension is fatal.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "platform/sound/dsound.h"

class CBufferedSound;
class CStreamedSound;
class nAudioFile;

class CSoundManager
{
public:
    CSoundManager();
    /// releases the device
    ~CSoundManager();

    /// a new default device at the cooperative level (an earlier one goes)
    platform::HRESULT Initialize(intptr_t hWnd, uint32_t dwCoopLevel);
    platform::DirectSound* GetDirectSound() const { return this->m_pDS; }
    /// the format the device mixes and plays in
    platform::HRESULT SetPrimaryBufferFormat(uint32_t dwPrimaryChannels, uint32_t dwPrimaryFreq,
                                             uint32_t dwPrimaryBitRate);
    platform::HRESULT Get3DListenerInterface(platform::DirectSound3DListener** ppDSListener);
    /// a static sound of dwNumBuffers buffers, filled from the file
    platform::HRESULT Create(CBufferedSound** ppSound, const char* strWaveFileName, uint32_t dwCreationFlags,
                             platform::DS3DALG guid3DAlgorithm, uint32_t dwNumBuffers);
    /// a streaming sound of dwNotifyCount blocks of dwNotifySize bytes,
    /// filled from the file's start; a refused buffer is fatal
    platform::HRESULT CreateStreaming(CStreamedSound** ppStreamingSound, const char* strWaveFileName,
                                      uint32_t dwCreationFlags, platform::DS3DALG guid3DAlgorithm,
                                      uint32_t dwNotifyCount, uint32_t dwNotifySize);

    /// the reader for the file's extension, not yet open
    static nAudioFile* NewAudioFile(const char* filename);
    /// logs a failed device call with the result's name; returns hr
    static platform::HRESULT Trace(platform::HRESULT hr, const char* format, ...) N_PRINTF_FORMAT(2, 3);

private:
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    platform::DirectSound* m_pDS;
};

#endif
