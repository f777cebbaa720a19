//------------------------------------------------------------------------------
//  nGuiFadeIn
//------------------------------------------------------------------------------
#include "gui/nguifadein.h"
#include "mathlib/nmath.h"

namespace
{
/// fades shorter than this are not run
const double minFadeTime = 0.01;
}

// Starts idle, so Alpha answers 1 until Start is called.
nGuiFadeIn::nGuiFadeIn() :
    firstFrame(false),
    fading(false),
    fadeStart(0.0)
{
}

// Only arms the fade. The start time is taken by the next FrameDrawn, so the ramp counts from the
// first drawn frame and not from this call.
void nGuiFadeIn::Start()
{
    this->firstFrame = true;
    this->fading = true;
}

// Before the first frame is drawn the answer is 0, so the widget starts fully transparent. After
// that the alpha rises linearly: with fadeTime 0.5, a call 0.25 after fadeStart gives 0.5. Once
// the time is up, or if fadeTime is at most minFadeTime, fading is switched off and every later
// call returns 1.
float nGuiFadeIn::Alpha(double fadeTime, double now)
{
    // A zero or negative fadeTime skips even the transparent first frame.
    if (this->firstFrame && (fadeTime > 0.0))
    {
        return 0.0f;
    }
    if (this->fading)
    {
        if ((fadeTime > minFadeTime) && (now < (this->fadeStart + fadeTime)))
        {
            return n_clamp(float((now - this->fadeStart) / fadeTime), 0.0f, 1.0f);
        }
        this->fading = false;
    }
    return 1.0f;
}

// Must be called after each drawn frame. Only the first call after Start records the time.
void nGuiFadeIn::FrameDrawn(double now)
{
    if (this->firstFrame)
    {
        this->fadeStart = now;
        this->firstFrame = false;
    }
}
