//------------------------------------------------------------------------------
//  AudioClasses
//------------------------------------------------------------------------------
#include "audio/audioclasses.h"
#include "audio/entity.h"
#include "audio/listener.h"
#include "audio/server.h"
#include "audio/soundfxhandler.h"
#include "audio/wavebank.h"
#include "audio/waveresource.h"
#include "foundation/factory.h"

// A false result from AddModule for "audio" skips every registration below, so the six classes are
// registered only on a call where the module is newly added.
void AudioClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("audio"))
    {
        return;
    }
    Audio::Server::RegisterWithFactory(factory);
    Audio::WaveBank::RegisterWithFactory(factory);
    Audio::WaveResource::RegisterWithFactory(factory);
    Audio::Entity::RegisterWithFactory(factory);
    Audio::Listener::RegisterWithFactory(factory);
    Audio::SoundFxHandler::RegisterWithFactory(factory);
}
