#ifndef TESTS_SUPPORT_OSTREL2_NTESTTEXTURE_H
#define TESTS_SUPPORT_OSTREL2_NTESTTEXTURE_H
//------------------------------------------------------------------------------
//  nTestTexture ("ntesttexture"): the real Direct3D 9 texture of the gfx
//  double (ntestgfxserver.h), noting "Load <file>" when it has loaded and
//  "Unload <file>" when it unloads.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9texture.h"

class nTestTexture : public nD3D9Texture
{
protected:
    ~nTestTexture() override;
    bool LoadResource() override;
    void UnloadResource() override;
};
#endif
