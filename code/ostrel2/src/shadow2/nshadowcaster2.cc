//------------------------------------------------------------------------------
//  nShadowCaster2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "shadow2/nshadowcaster2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nShadowCaster2, "nresource")

nShadowCaster2::nShadowCaster2()
{
}

nShadowCaster2::~nShadowCaster2()
{
}

void nShadowCaster2::SetupShadowVolume(const nLight& /*light*/, const matrix44& /*lightMatrix*/)
{
}

void nShadowCaster2::RenderShadowVolume()
{
}
