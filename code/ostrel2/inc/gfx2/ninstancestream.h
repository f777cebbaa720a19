#ifndef N_INSTANCESTREAM_H
#define N_INSTANCESTREAM_H
//------------------------------------------------------------------------------
//  nInstanceStream: per-instance shader parameter values for instanced drawing.
//
//  Placeholder until its subsystem is built: the resource class only, so
//  that the gfx server can bind and hand out objects of it.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nInstanceStream : public nResource
{
public:
    nInstanceStream();

protected:
    ~nInstanceStream() override;
};

#endif
