//------------------------------------------------------------------------------
//  CSoundManager
//------------------------------------------------------------------------------
#include "audio3/csoundmanager.h"
#include "audio3/cbufferedsound.h"
#include "audio3/coggfile.h"
#include "audio3/cstreamedsound.h"
#include "audio3/nwavfile.h"
#include "kernel/nkernelserver.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace platform;

namespace
{
/// the smallest static sound: a file without data still gets a buffer
const uint32_t MinStaticBytes = 150;

// Releases each buffer that was created and nulls its slot. This makes a partly filled vector fine
// to pass after a failure midway through creation.
void ReleaseBuffers(std::vector<DirectSoundBuffer*>& buffers)
{
    for (DirectSoundBuffer*& b : buffers)
    {
        if (b)
        {
            b->Release();
            b = nullptr;
        }
    }
}
}

CSoundManager::CSoundManager() : m_pDS(nullptr)
{
}

CSoundManager::~CSoundManager()
{
    if (this->m_pDS)
    {
        this->m_pDS->Release();
        this->m_pDS = nullptr;
    }
}

// Formats the message into 512 bytes (vsnprintf cuts longer text short) and logs it with the text
// for the result code. It returns hr unchanged so that callers can trace and return in one
// statement.
HRESULT CSoundManager::Trace(HRESULT hr, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    n_log_print("%s (%s)\n", text, DSResultString(hr));
    return hr;
}

// A device from an earlier call is released first, so calling again replaces it. If
// SetCooperativeLevel fails, the new device is still kept.
HRESULT CSoundManager::Initialize(intptr_t hWnd, uint32_t dwCoopLevel)
{
    if (this->m_pDS)
    {
        this->m_pDS->Release();
        this->m_pDS = nullptr;
    }
    HRESULT hr = DirectSoundCreate8(nullptr, &this->m_pDS);
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::Initialize(): DirectSoundCreate8");
    }
    hr = this->m_pDS->SetCooperativeLevel(hWnd, dwCoopLevel);
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::Initialize(): SetCooperativeLevel");
    }
    return S_OK;
}

// The primary buffer is created only so that its format can be set, and it is released before hr
// is checked so that both paths drop it. For 2 channels, 22050 Hz and 16 bits, the block align is
// 16 / 8 * 2 = 4 and the average is 88200 bytes per second.
HRESULT CSoundManager::SetPrimaryBufferFormat(uint32_t dwPrimaryChannels, uint32_t dwPrimaryFreq,
                                              uint32_t dwPrimaryBitRate)
{
    if (!this->m_pDS)
    {
        return CO_E_NOTINITIALIZED;
    }
    DSBUFFERDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    DirectSoundBuffer* primary = nullptr;
    HRESULT hr = this->m_pDS->CreateSoundBuffer(&desc, &primary);
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::SetPrimaryBufferFormat(): CreateSoundBuffer");
    }
    WAVEFORMATEX wfx;
    memset(&wfx, 0, sizeof(wfx));
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = uint16_t(dwPrimaryChannels);
    wfx.nSamplesPerSec = dwPrimaryFreq;
    wfx.wBitsPerSample = uint16_t(dwPrimaryBitRate);
    wfx.nBlockAlign = uint16_t(wfx.wBitsPerSample / 8 * wfx.nChannels);
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
    hr = primary->SetFormat(&wfx);
    primary->Release();
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::SetPrimaryBufferFormat(): SetFormat");
    }
    return S_OK;
}

// The listener comes from a primary buffer created with 3D control. The out pointer is nulled
// before any device call, so it stays null if the primary buffer cannot be created.
HRESULT CSoundManager::Get3DListenerInterface(DirectSound3DListener** ppDSListener)
{
    if (!ppDSListener)
    {
        return E_INVALIDARG;
    }
    if (!this->m_pDS)
    {
        return CO_E_NOTINITIALIZED;
    }
    *ppDSListener = nullptr;
    DSBUFFERDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_PRIMARYBUFFER;
    DirectSoundBuffer* primary = nullptr;
    HRESULT hr = this->m_pDS->CreateSoundBuffer(&desc, &primary);
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::Get3DListenerInterface(): CreateSoundBuffer");
    }
    hr = primary->Get3DListener(ppDSListener);
    primary->Release();
    if (FAILED(hr))
    {
        return Trace(hr, "CSoundManager::Get3DListenerInterface(): QueryInterface");
    }
    return S_OK;
}

// Chooses the reader from the extension after the last dot, lowercased, so "Music.OGG" gives
// ".ogg". The extension is copied only if it fits in 7 characters including the dot. A name
// without a dot, or with a longer or unknown extension, leaves no match and ends in a fatal error.
nAudioFile* CSoundManager::NewAudioFile(const char* filename)
{
    const char* dot = strrchr(filename, '.');
    char ext[8] = "";
    if (dot && strlen(dot) < sizeof(ext))
    {
        for (size_t i = 0; dot[i]; i++)
        {
            ext[i] = char(tolower(static_cast<unsigned char>(dot[i])));
        }
        ext[strlen(dot)] = 0;
    }
    if (0 == strcmp(ext, ".wav"))
    {
        return new nWavFile;
    }
    if (0 == strcmp(ext, ".ogg"))
    {
        return new COggFile;
    }
    n_fatal_error("Audio file format not supported: %s\n", filename);
}

// Returns E_INVALIDARG for a null name or output or a zero count, before any file is opened. Every
// failure after the file is opened deletes the reader and releases the buffers created so far. On
// success the sound takes the buffers and the reader.
HRESULT CSoundManager::Create(CBufferedSound** ppSound, const char* strWaveFileName, uint32_t dwCreationFlags,
                              DS3DALG guid3DAlgorithm, uint32_t dwNumBuffers)
{
    if (!this->m_pDS)
    {
        return CO_E_NOTINITIALIZED;
    }
    if (!strWaveFileName || !ppSound || dwNumBuffers < 1)
    {
        return E_INVALIDARG;
    }
    nAudioFile* pWaveFile = NewAudioFile(strWaveFileName);
    if (!pWaveFile->Open(strWaveFileName))
    {
        delete pWaveFile;
        return Trace(E_FAIL, "CSoundManager::Create(): cannot read '%s'", strWaveFileName);
    }
    // A negative size is raised to 0 before the unsigned cast, and every buffer gets at least 150
    // bytes. A size of 0 or -1 therefore gives 150 bytes.
    const uint32_t dwDSBufferSize = n_max(uint32_t(n_max(pWaveFile->GetSize(), 0)), MinStaticBytes);

    DSBUFFERDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = dwCreationFlags;
    desc.dwBufferBytes = dwDSBufferSize;
    desc.lpwfxFormat = pWaveFile->GetFormat();
    desc.guid3DAlgorithm = guid3DAlgorithm;

    std::vector<DirectSoundBuffer*> buffers(dwNumBuffers, nullptr);
    const HRESULT hrFirst = this->m_pDS->CreateSoundBuffer(&desc, &buffers[0]);
    if (FAILED(hrFirst))
    {
        delete pWaveFile;
        return Trace(hrFirst,
                     "CSoundManager::Create(): CreateSoundBuffer for '%s' failed! Make sure you do not try to play a "
                     "stereo sound as 3D sound!",
                     strWaveFileName);
    }
    // With effect control, each further buffer is created on its own from the same description.
    // Without it, each one is a duplicate of the first.
    for (uint32_t i = 1; i < dwNumBuffers; i++)
    {
        HRESULT hr;
        if (dwCreationFlags & DSBCAPS_CTRLFX)
        {
            hr = this->m_pDS->CreateSoundBuffer(&desc, &buffers[i]);
            if (FAILED(hr))
            {
                Trace(hr, "CSoundManager::Create(): CreateSoundBuffer");
            }
        }
        else
        {
            hr = this->m_pDS->DuplicateSoundBuffer(buffers[0], &buffers[i]);
            if (FAILED(hr))
            {
                Trace(hr, "CSoundManager::Create(): DuplicateSoundBuffer");
            }
        }
        if (FAILED(hr))
        {
            ReleaseBuffers(buffers);
            delete pWaveFile;
            return hr;
        }
    }
    *ppSound = new CBufferedSound(buffers.data(), dwDSBufferSize, dwNumBuffers, pWaveFile, dwCreationFlags);
    // the duplicates share the first buffer's memory: one fill serves all
    (*ppSound)->FillBuffer(buffers[0], false);
    // This is the first creation's result, which can be a success code other than S_OK.
    return hrFirst;
}

// The ring holds dwNotifyCount blocks of dwNotifySize bytes, so 4 blocks of 8192 bytes make 32768.
// Position reporting is added to the flags because IsRefillDue and Refill read the play cursor. A
// failed buffer creation ends in a fatal error rather than a returned code.
HRESULT CSoundManager::CreateStreaming(CStreamedSound** ppStreamingSound, const char* strWaveFileName,
                                       uint32_t dwCreationFlags, DS3DALG guid3DAlgorithm, uint32_t dwNotifyCount,
                                       uint32_t dwNotifySize)
{
    n_assert2(m_pDS != NULL, "streaming sounds need the device");
    n_assert2(strWaveFileName != NULL, "a file to stream");
    n_assert2(ppStreamingSound != NULL, "where the sound goes");
    n_assert2(dwNotifyCount > 0 && dwNotifySize > 0, "a ring of at least one block");

    nAudioFile* pWaveFile = NewAudioFile(strWaveFileName);
    n_assert2(pWaveFile != NULL, "a reader for the file");
    if (!pWaveFile->Open(strWaveFileName))
    {
        Trace(E_FAIL, "CSoundManager::CreateStreaming(): cannot read '%s'", strWaveFileName);
    }
    const uint32_t dwDSBufferSize = dwNotifyCount * dwNotifySize;

    DSBUFFERDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = dwCreationFlags | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = dwDSBufferSize;
    desc.lpwfxFormat = pWaveFile->IsOpen() ? pWaveFile->GetFormat() : nullptr;
    desc.guid3DAlgorithm = guid3DAlgorithm;

    DirectSoundBuffer* pDSBuffer = nullptr;
    const HRESULT hr = this->m_pDS->CreateSoundBuffer(&desc, &pDSBuffer);
    if (FAILED(hr))
    {
        Trace(hr,
              "CSoundManager::CreateStreaming(): CreateSoundBuffer for '%s' failed! Make sure you do not try to play "
              "a stereo sound as 3D sound!",
              strWaveFileName);
        n_fatal_error("CreateSoundBuffer");
    }
    *ppStreamingSound = new CStreamedSound(pDSBuffer, dwDSBufferSize, pWaveFile, dwNotifySize, dwCreationFlags);
    (*ppStreamingSound)->FillBuffer(pDSBuffer, false);
    return hr;
}
