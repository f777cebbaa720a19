#ifndef N_INSTANCESTREAM_H
#define N_INSTANCESTREAM_H
//------------------------------------------------------------------------------
//  nInstanceStream: per-instance shader parameter values for instanced drawing.
//
//  Placeholder until its subsystem is built: the resource class and the
//  declaration type that shaders and material nodes fill, so that the gfx
//  server can bind and hand out objects of it.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "resource/nresource.h"
#include "util/narray.h"

class nInstanceStream : public nResource
{
public:
    /// one parameter each instance carries
    class Component
    {
    public:
        Component() : type(nShaderState::Void), param(nShaderState::InvalidParameter), offset(0) {}
        Component(nShaderState::Type t, nShaderState::Param p) : type(t), param(p), offset(0) {}

        nShaderState::Type GetType() const { return this->type; }
        nShaderState::Param GetParam() const { return this->param; }
        void SetOffset(int o) { this->offset = ushort(o); }
        int GetOffset() const { return this->offset; }

    private:
        nShaderState::Type type;
        nShaderState::Param param;
        /// in floats from the start of an instance
        ushort offset;
    };
    typedef nArray<Component> Declaration;

    nInstanceStream();

protected:
    ~nInstanceStream() override;
};

#endif
