//------------------------------------------------------------------------------
//  nAudioFile
//------------------------------------------------------------------------------
#include "audio3/naudiofile.h"
#include "kernel/ntypes.h"

// Keeps only the open flag. A derived reader calls the base Open after its own setup succeeds, and
// the base Close after its own cleanup.
nAudioFile::nAudioFile() : isOpen(false)
{
}

// A derived reader must have closed itself before this runs.
nAudioFile::~nAudioFile()
{
    n_assert2(!this->IsOpen(), "a reader closes its file before it goes");
}

bool nAudioFile::Open(const nString& /*filename*/)
{
    n_assert2(!this->IsOpen(), "the reader is open already");
    this->isOpen = true;
    return true;
}

void nAudioFile::Close()
{
    n_assert2(this->IsOpen(), "only an open reader closes");
    this->isOpen = false;
}

// The base Read, Reset and GetSize only check the open flag and report no data.
int nAudioFile::Read(void* /*buffer*/, int /*bytesToRead*/)
{
    n_assert2(this->IsOpen(), "reading needs an open file");
    return 0;
}

bool nAudioFile::Reset()
{
    n_assert2(this->IsOpen(), "resetting needs an open file");
    return true;
}

int nAudioFile::GetSize() const
{
    n_assert2(this->IsOpen(), "the size needs an open file");
    return 0;
}

// Every concrete reader must supply its own format, because the base has none to give.
platform::WAVEFORMATEX* nAudioFile::GetFormat()
{
    n_fatal_error("nAudioFile::GetFormat(): not implemented!");
}
