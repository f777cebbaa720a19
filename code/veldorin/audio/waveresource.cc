//------------------------------------------------------------------------------
//  audio/waveresource.cc
//------------------------------------------------------------------------------
#include "audio/waveresource.h"
#include "audio3/nsound3.h"
#include "mathlib/nmath.h"

VL_IMPLEMENT_FACTORY(Audio::WaveResource, Foundation::RefCounted)

namespace Audio
{
WaveResource::WaveResource() :
    volume(1.0f),
    sounds(0, 16)
{
}

WaveResource::~WaveResource()
{
    for (int i = 0; i < this->sounds.Size(); i++)
    {
        // the engine may have dropped it already when it shut down first
        if (this->sounds[i].isvalid())
        {
            this->sounds[i]->Release();
        }
    }
    this->sounds.Clear();
}

void WaveResource::SetName(const nString& n)
{
    n_assert(n.IsValid());
    this->name = n;
}

void WaveResource::AddSound(nSound3* obj)
{
    n_assert(obj);
    // Held through nRef so the destructor can tell whether the engine has dropped the sound.
    this->sounds.Append(nRef<nSound3>(obj));
}

nSound3* WaveResource::GetRandomSound() const
{
    n_assert2(this->sounds.Size() > 0, "a wave resource has at least its first recording");
    // Index is n_rand() modulo the count: with three recordings, 7 picks index 1; the assertion
    // below catches a sound the engine dropped.
    nSound3* sound = this->sounds[n_rand() % this->sounds.Size()].get_unsafe();
    n_assert(sound);
    return sound;
}
}
