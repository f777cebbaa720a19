//------------------------------------------------------------------------------
//  nVideoPlayer
//------------------------------------------------------------------------------
#include "video/nvideoplayer.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nVideoPlayer, "nresource")

nVideoPlayer::nVideoPlayer() :
    isOpen(false),
    texturePtr(nullptr),
    width(0),
    height(0),
    fps(0.0f),
    updateTexture(true),
    loop(1)
{
}

// Destruction asserts that the player is closed, so each Open must be matched by a Close before
// the object goes away.
nVideoPlayer::~nVideoPlayer()
{
    n_assert(!this->isOpen);
}

// Open only flips the flag; a second Open without a Close in between trips the assert.
bool nVideoPlayer::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

void nVideoPlayer::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
}

void nVideoPlayer::Rewind()
{
}

void nVideoPlayer::DecodeNextFrame()
{
}

void nVideoPlayer::Decode(double /*timeSpan*/)
{
}

int nVideoPlayer::GetWidth() const
{
    return this->width;
}

int nVideoPlayer::GetHeight() const
{
    return this->height;
}

float nVideoPlayer::GetFps() const
{
    return this->fps;
}

// No frame position is tracked here, so the index is always -1.
int nVideoPlayer::GetFrameIndex() const
{
    return -1;
}

void nVideoPlayer::SetFilename(const nString& path)
{
    // The path is mangled through the file server before nResource stores it, so the stored
    // filename is the resolved form, not the one passed in.
    nResource::SetFilename(nFileServer2::Instance()->ManglePath(path));
}
