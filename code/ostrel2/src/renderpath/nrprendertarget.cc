//------------------------------------------------------------------------------
//  nRpRenderTarget
//------------------------------------------------------------------------------
#include "renderpath/nrprendertarget.h"
#include "gfx2/ngfxserver2.h"

// Zero width and height mean the target takes its size from the display mode scaled by relSize.
// The default relSize of 1 gives the full display size.
nRpRenderTarget::nRpRenderTarget() :
    format(nTexture2::NOFORMAT),
    relSize(1.0f),
    width(0),
    height(0)
{
}

void nRpRenderTarget::CreateTexture()
{
    // A target is created once: later calls keep the first texture, even if the display mode or
    // relSize has changed since.
    if (this->refTexture.IsValid())
    {
        return;
    }
    nGfxServer2* gfx = nGfxServer2::Instance();
    // in float first: a relative size from a file may be anything
    float w = float(this->width);
    float h = float(this->height);
    // If either side is below 1, both sides come from the display. For example, a 1280x720 mode
    // with relSize 0.5 gives 640 x 360, even when one of width or height was set.
    if ((this->width < 1) || (this->height < 1))
    {
        const nDisplayMode2& mode = gfx->GetDisplayMode();
        w = float(mode.GetWidth()) * this->relSize;
        h = float(mode.GetHeight()) * this->relSize;
    }
    // The test is written as a negation, so a NaN from relSize fails every comparison and still
    // reaches the fatal error. Comparing against MaxSize + 1 in float accepts fractional sides
    // such as 640.7.
    if (!((w >= 1.0f) && (h >= 1.0f) && (w < float(MaxSize + 1)) && (h < float(MaxSize + 1))))
    {
        n_fatal_error("nRpRenderTarget: render target '%s' would be %g x %g pixels; sides lie in 1..%d!\n",
                      this->name.Get(), double(w), double(h), int(MaxSize));
    }
    // The int casts truncate, so 640.7 x 360.2 becomes a 640 x 360 texture.
    nTexture2* tex = gfx->NewRenderTarget(this->name, int(w), int(h), this->format, nTexture2::RenderTargetColor);
    if (!tex)
    {
        n_fatal_error("nRpRenderTarget: could not create render target '%s'!\n", this->name.Get());
    }
    this->refTexture.Adopt(tex);
}
