#ifndef N_FONT2_H
#define N_FONT2_H
//------------------------------------------------------------------------------
//  nFont2: a font resource built from a font description.
//
//  Placeholder until its subsystem is built: the description only; the
//  device font comes with the device.
//------------------------------------------------------------------------------
#include "gfx2/nfontdesc.h"
#include "resource/nresource.h"

class nFont2 : public nResource
{
public:
    nFont2();

    void SetFontDesc(const nFontDesc& desc) { this->fontDesc = desc; }
    const nFontDesc& GetFontDesc() const { return this->fontDesc; }

protected:
    ~nFont2() override;

    nFontDesc fontDesc;
};

#endif
