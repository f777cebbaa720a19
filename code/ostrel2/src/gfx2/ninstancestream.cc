//------------------------------------------------------------------------------
//  nInstanceStream
//------------------------------------------------------------------------------
#include "gfx2/ninstancestream.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"

// A resource that holds per-instance shader values as one flat float array. A declaration of
// Float, Float4 and Matrix44 components is set while the stream is unloaded. LoadResource gives
// each component its float offset and sums them into the per-instance stride. Data is written
// under a Write lock, which empties the array first, by calling the Write methods once per
// component in declaration order. Under a Read lock it is read through a pointer to the first
// float. Unloading empties the array and detaches the stream from the graphics server if the
// server is using it.
N_IMPLEMENT_CLASS(nInstanceStream, "nresource")

int nInstanceStream::Component::GetSize() const
{
    // Size in floats. An unknown type gives 0, which LoadResource treats as fatal.
    switch (this->type)
    {
    case nShaderState::Float: return 1;
    case nShaderState::Float4: return 4;
    case nShaderState::Matrix44: return 16;
    default: return 0;
    }
}

nInstanceStream::nInstanceStream() :
    streamDecl(0, 4),
    lockFlags(0),
    streamStride(0),
    readPtr(nullptr),
    streamArray(0, 128)
{
    // Doubling growth keeps the number of reallocations low as instances are appended one float at
    // a time.
    this->streamArray.SetFlags(nArray<float>::DoubleGrowth);
}

nInstanceStream::~nInstanceStream()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nInstanceStream::CanLoadAsync() const
{
    return false;
}

int nInstanceStream::GetByteSize()
{
    if (Valid != this->GetState())
    {
        return 0;
    }
    return this->streamArray.Capacity() * this->streamStride * int(sizeof(float));
}

void nInstanceStream::SetDeclaration(const Declaration& decl)
{
    n_assert(this->IsUnloaded());
    this->streamDecl = decl;
}

int nInstanceStream::GetCurNumInstances() const
{
    // Instances are whole strides of floats. With a stride of 20 and 40 floats stored this is 2;
    // before loading the stride is 0 and the result is 0.
    return this->streamStride > 0 ? this->streamArray.Size() / this->streamStride : 0;
}

bool nInstanceStream::LoadResource()
{
    n_assert(this->IsUnloaded());
    n_assert(this->streamDecl.Size() > 0);
    n_assert(!this->IsLocked());
    n_assert(nullptr == this->readPtr);
    n_assert(this->streamArray.Empty());
    this->streamStride = 0;
    // Offsets are running sums. A Float4 followed by a Matrix44 gets offsets 0 and 4 and a stride
    // of 20.
    for (int i = 0; i < this->streamDecl.Size(); i++)
    {
        Component& c = this->streamDecl[i];
        const int size = c.GetSize();
        if (0 == size)
        {
            n_fatal_error("nInstanceStream: Invalid data type in stream declaration!");
        }
        c.SetOffset(this->streamStride);
        this->streamStride += size;
    }
    this->SetState(Valid);
    return true;
}

void nInstanceStream::UnloadResource()
{
    n_assert(!this->IsUnloaded());
    n_assert(!this->IsLocked());
    n_assert(nullptr == this->readPtr);
    nGfxServer2* gfxServer = nGfxServer2::InstanceOrNull();
    // The server's pointer is cleared only if it is this stream, so it does not keep pointing at
    // an unloaded resource.
    if (gfxServer && gfxServer->GetInstanceStream() == this)
    {
        gfxServer->SetInstanceStream(nullptr);
    }
    this->streamArray.Clear();
    this->streamStride = 0;
    this->SetState(Unloaded);
}

float* nInstanceStream::Lock(int flags)
{
    n_assert(!this->IsLocked());
    n_assert(0 != flags);
    n_assert(nullptr == this->readPtr);
    n_assert(this->IsLoaded());
    // Write is checked before Read, so a lock asking for both acts as a write lock. The old
    // contents are dropped and null is returned, because values go in through the Write methods.
    if (flags & Write)
    {
        this->lockFlags = ushort(flags);
        this->streamArray.Clear();
        return nullptr;
    }
    if (flags & Read)
    {
        n_assert(0 == (flags & Append));
        this->lockFlags = ushort(flags);
        this->readPtr = this->streamArray.Begin();
        return this->readPtr;
    }
    // Any other flags, such as Append alone, keep the existing data; readPtr was asserted null on
    // entry, so null is returned.
    this->lockFlags = ushort(flags);
    return this->readPtr;
}

void nInstanceStream::Unlock()
{
    n_assert(this->IsLocked());
    // Under a read lock the pointer must not have been moved past the end of the data.
    if (this->lockFlags & Read)
    {
        n_assert(this->readPtr <= this->streamArray.End());
    }
    this->readPtr = nullptr;
    this->lockFlags = 0;
}

void nInstanceStream::WriteFloat(float f)
{
    // Nothing here checks the declaration; floats are simply appended, so the caller's call order
    // alone decides which component each value lands in.
    n_assert2(this->lockFlags & (Write | Append), "values are written under a write or append lock");
    this->streamArray.Append(f);
}

void nInstanceStream::WriteFloat4(const nFloat4& v)
{
    this->WriteFloat(v.x);
    this->WriteFloat(v.y);
    this->WriteFloat(v.z);
    this->WriteFloat(v.w);
}

void nInstanceStream::WriteVector4(const vector4& v)
{
    this->WriteFloat4(nFloat4{v.x, v.y, v.z, v.w});
}

void nInstanceStream::WriteMatrix44(const matrix44& m)
{
    // Row by row, 16 floats, which is the Matrix44 component size.
    for (int row = 0; row < 4; row++)
    {
        for (int col = 0; col < 4; col++)
        {
            this->WriteFloat(m.m[row][col]);
        }
    }
}
