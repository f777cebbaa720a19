#ifndef N_INSTANCESTREAM_H
#define N_INSTANCESTREAM_H
//------------------------------------------------------------------------------
//  nInstanceStream: per-instance shader parameter values for instanced
//  drawing.
//
//  The declaration (set while unloaded) lists the parameters each instance
//  carries; loading gives each component its offset and the stream its
//  stride. Instances lie one after the other, `stride` floats each, in
//  declaration order:
//
//      Lock(Write); WriteFloat4(...); WriteMatrix44(...); ... Unlock();
//      float* p = Lock(Read); ... Unlock();   (the gfx server draws this way)
//
//  A write lock starts an empty set of instances.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector4.h"
#include "resource/nresource.h"
#include "util/narray.h"

class nInstanceStream : public nResource
{
public:
    enum LockFlags
    {
        Read = (1 << 0),
        Write = (1 << 1),
        Append = (1 << 2),
    };

    /// one parameter each instance carries
    class Component
    {
    public:
        Component() : type(nShaderState::Void), param(nShaderState::InvalidParameter), offset(0) {}
        Component(nShaderState::Type t, nShaderState::Param p) : type(t), param(p), offset(0) {}

        nShaderState::Type GetType() const { return this->type; }
        nShaderState::Param GetParam() const { return this->param; }
        void SetOffset(int o) { this->offset = ushort(o); }
        /// in floats from the start of an instance
        int GetOffset() const { return this->offset; }
        /// floats of the component: Float 1, Float4 4, Matrix44 16; 0 for
        /// the types an instance cannot carry
        int GetSize() const;

    private:
        nShaderState::Type type;
        nShaderState::Param param;
        ushort offset;
    };
    typedef nArray<Component> Declaration;

    nInstanceStream();

    bool CanLoadAsync() const override;
    /// the floats reserved while Valid, in bytes
    int GetByteSize() override;

    /// only while unloaded
    void SetDeclaration(const Declaration& decl);
    const Declaration& GetDeclaration() const { return this->streamDecl; }
    /// floats per instance
    int GetStride() const { return this->streamStride; }
    /// the instances written so far
    int GetCurNumInstances() const;

    /// Write: no pointer, the stream starts empty; Read: the first float
    float* Lock(int flags);
    void Unlock();
    bool IsLocked() const { return 0 != this->lockFlags; }

    /// values appended at the end (under a write or append lock)
    void WriteFloat(float f);
    void WriteFloat4(const nFloat4& v);
    void WriteVector4(const vector4& v);
    void WriteMatrix44(const matrix44& m);

protected:
    ~nInstanceStream() override;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    Declaration streamDecl;
    ushort lockFlags;
    int streamStride;
    float* readPtr;
    nArray<float> streamArray;
};

#endif
