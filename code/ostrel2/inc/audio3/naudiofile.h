#ifndef N_AUDIOFILE_H
#define N_AUDIOFILE_H
//------------------------------------------------------------------------------
//  nAudioFile: a reader that turns a sound file into PCM bytes for the sound
//  buffers. Use: Open(), GetSize() and GetFormat(), then any number of
//  Read() and Reset(), then Close() (or delete it).
//
//  The base only keeps the open flag; a reader calls the base Open() once
//  its own opening succeeded and the base Close() when it closes.
//------------------------------------------------------------------------------
#include "platform/sound/waveformat.h"
#include "util/nstring.h"

class nAudioFile
{
public:
    nAudioFile();
    /// the reader must be closed by now
    virtual ~nAudioFile();

    virtual bool Open(const nString& filename);
    virtual void Close();
    /// the bytes delivered into buffer, at most bytesToRead
    virtual int Read(void* buffer, int bytesToRead);
    /// back to the first sample
    virtual bool Reset();
    /// bytes of decoded data
    virtual int GetSize() const;
    virtual platform::WAVEFORMATEX* GetFormat();

    bool IsOpen() const { return this->isOpen; }

private:
    nAudioFile(const nAudioFile&) = delete;
    nAudioFile& operator=(const nAudioFile&) = delete;

    bool isOpen;
};

#endif
