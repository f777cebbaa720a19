//------------------------------------------------------------------------------
//  nResourceRead
//------------------------------------------------------------------------------
#include "resource/nresourceread.h"

nResourceRead::nResourceRead(const nString& name) : filename(name), succeeded(false)
{
}

nResourceRead::~nResourceRead()
{
}

void nResourceRead::Run()
{
    // Run stores Read's result, so succeeded stays false until a Run has finished; TakeRead checks
    // it through Succeeded.
    this->succeeded = this->Read();
}
