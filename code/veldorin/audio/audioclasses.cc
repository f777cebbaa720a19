//------------------------------------------------------------------------------
//  AudioClasses
//------------------------------------------------------------------------------
#include "audio/audioclasses.h"
#include "foundation/factory.h"
#include "audio/server.h"

void AudioClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("audio"))
    {
        return;
    }
    Audio::Server::RegisterWithFactory(factory);
}
