#ifndef N_PARTICLEVERTEXSINK_H
#define N_PARTICLEVERTEXSINK_H
//------------------------------------------------------------------------------
//  nParticleVertexSink: where the emitters' vertex writers hand a full
//  buffer. Render() passes one that draws through the dynamic mesh; a
//  caller that wants the vertices themselves passes its own.
//------------------------------------------------------------------------------

class nParticleVertexSink
{
public:
    virtual ~nParticleVertexSink() {}
    /// takes the numVertices written so far; answers where writing goes on
    virtual float* Flush(float* vertices, int numVertices) = 0;
};

#endif
