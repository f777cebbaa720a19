//------------------------------------------------------------------------------
//  nVideoServer
//------------------------------------------------------------------------------
#include "video/nvideoserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nVideoServer, "nroot")

N_IMPLEMENT_SINGLETON(nVideoServer)

nVideoServer::nVideoServer() :
    players(0, 16),
    isOpen(false),
    isPlaying(false),
    scalingEnabled(false)
{
    N_SINGLETON_CONSTRUCT(nVideoServer);
}

nVideoServer::~nVideoServer()
{
    // Destruction requires both Close and Stop to have been called first.
    n_assert(!this->isOpen);
    n_assert(!this->isPlaying);
    N_SINGLETON_DESTRUCT(nVideoServer);
}

bool nVideoServer::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

void nVideoServer::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
}

// Only the playing flag changes and the result is always true; a second PlayFile without a Stop in
// between trips the assert.
bool nVideoServer::PlayFile(const char* filename)
{
    // A null name trips this assert, which is why the script command passes an empty string
    // instead.
    n_assert(filename);
    n_assert(!this->isPlaying);
    this->isPlaying = true;
    return true;
}

void nVideoServer::Stop()
{
    n_assert(this->isPlaying);
    this->isPlaying = false;
}

// Trigger may only run between Open and Close, and it always reports true.
bool nVideoServer::Trigger()
{
    n_assert(this->isOpen);
    return true;
}

nVideoPlayer* nVideoServer::NewVideoPlayer(nString /*name*/)
{
    // Always null, so callers of NewVideoPlayer get no player object to use.
    return nullptr;
}

void nVideoServer::DeleteVideoPlayer(nVideoPlayer* /*player*/)
{
}
