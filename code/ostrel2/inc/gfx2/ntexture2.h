#ifndef N_TEXTURE2_H
#define N_TEXTURE2_H
//------------------------------------------------------------------------------
//  nTexture2: a texture resource: image data, render targets and dynamic textures on the device.
//
//  Placeholder until its subsystem is built: the resource class only, so
//  that the gfx server can bind and hand out objects of it.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nTexture2 : public nResource
{
public:
    /// image file formats for saving
    enum FileFormat
    {
        BMP = 0,
        JPG = 1,
        TGA = 2,
        PNG = 3,
        DDS = 4,
        PPM = 5,
        DIB = 6,
        HDR = 7,
        PFM = 8,
    };

    nTexture2();

protected:
    ~nTexture2() override;
};

#endif
