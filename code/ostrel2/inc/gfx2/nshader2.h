#ifndef N_SHADER2_H
#define N_SHADER2_H
//------------------------------------------------------------------------------
//  nShader2: an effect resource with its techniques and named parameters.
//
//  Placeholder until its subsystem is built: the resource class only, so
//  that the gfx server can bind and hand out objects of it.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nShader2 : public nResource
{
public:
    nShader2();

protected:
    ~nShader2() override;
};

#endif
