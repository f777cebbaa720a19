//------------------------------------------------------------------------------
//  nSound3
//------------------------------------------------------------------------------
#include "audio3/nsound3.h"
#include "audio3/naudioserver3.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nSound3, "nresource")

nSound3::nSound3() :
    numTracks(5),
    ambient(false),
    streaming(false),
    looping(false),
    priority(0),
    volume(1.0f),
    minDist(10.0f),
    maxDist(100.0f),
    insideConeAngle(0),
    outsideConeAngle(360),
    coneOutsideVolume(1.0f),
    category(nAudioServer3::Effect),
    volumeDirty(true),
    props3DDirty(true)
{
}

nSound3::~nSound3()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSound3::LoadResource()
{
    this->SetState(Valid);
    return true;
}

void nSound3::UnloadResource()
{
    this->SetState(Unloaded);
}

void nSound3::Start()
{
}

void nSound3::Stop()
{
}

void nSound3::Update()
{
}

bool nSound3::IsPlaying()
{
    return false;
}

void nSound3::SetCategory(int c)
{
    n_assert2(c >= 0 && c < nAudioServer3::NumCategorys, "one of the four sound categories");
    this->category = c;
}

void nSound3::SetVolume(float v)
{
    this->volume = v;
    this->volumeDirty = true;
}

void nSound3::SetTransform(const matrix44& m)
{
    this->transform = m;
    this->props3DDirty = true;
}

void nSound3::SetVelocity(const vector3& v)
{
    this->velocity = v;
    this->props3DDirty = true;
}

void nSound3::SetMinDist(float d)
{
    this->minDist = d;
    this->props3DDirty = true;
}

void nSound3::SetMaxDist(float d)
{
    this->maxDist = d;
    this->props3DDirty = true;
}

void nSound3::SetInsideConeAngle(int a)
{
    this->insideConeAngle = a;
    this->props3DDirty = true;
}

void nSound3::SetOutsideConeAngle(int a)
{
    this->outsideConeAngle = a;
    this->props3DDirty = true;
}

void nSound3::SetConeOutsideVolume(float v)
{
    this->coneOutsideVolume = v;
    this->props3DDirty = true;
}

void nSound3::CopySoundAttrs(nSound3* other)
{
    n_assert2(other, "a sound to copy from");
    const int c = other->category;
    n_assert2(c >= 0 && c < nAudioServer3::NumCategorys, "one of the four sound categories");
    this->numTracks = other->numTracks;
    this->ambient = other->ambient;
    this->streaming = other->streaming;
    this->looping = other->looping;
    this->priority = other->priority;
    this->volume = other->volume;
    this->transform = other->transform;
    this->velocity = other->velocity;
    this->minDist = other->minDist;
    this->maxDist = other->maxDist;
    this->insideConeAngle = other->insideConeAngle;
    this->outsideConeAngle = other->outsideConeAngle;
    this->coneOutsideVolume = other->coneOutsideVolume;
    this->category = c;
    this->volumeDirty = true;
    this->props3DDirty = true;
}
