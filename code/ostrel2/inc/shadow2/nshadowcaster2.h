#ifndef N_SHADOWCASTER2_H
#define N_SHADOWCASTER2_H
//------------------------------------------------------------------------------
//  nShadowCaster2: a resource that turns one group of a mesh into a stencil
//  shadow volume for a light. Per light and draw the shadow server calls
//  SetupShadowVolume() (build the volume for the light, given in the
//  caster's model space, and bind it on the gfx server), then
//  RenderShadowVolume() inside each pass of the shadow effect.
//
//  Placeholder until its subsystem is built: the resource class with the
//  two calls, which build and draw nothing.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "mathlib/matrix44.h"
#include "resource/nresource.h"

class nShadowCaster2 : public nResource
{
public:
    nShadowCaster2();

    /// lightMatrix: the light's transform in the caster's model space (row
    /// 2 its z axis, row 3 its position)
    virtual void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix);
    virtual void RenderShadowVolume();

protected:
    ~nShadowCaster2() override;
};

#endif
