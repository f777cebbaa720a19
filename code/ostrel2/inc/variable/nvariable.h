#ifndef N_VARIABLE_H
#define N_VARIABLE_H
//------------------------------------------------------------------------------
//  nVariable: a small typed value tagged with a variable handle.
//
//  Handles are dense integers the variable server gives out per name, so
//  code that evaluates named values every frame compares integers. The type
//  is fixed when the variable is made; every typed setter and getter asserts
//  it. Strings and matrices are owned copies on the heap.
//
//  Copying duplicates an owned string or matrix, and the target must not
//  own one of that kind yet: arrays of variables only ever append.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector4.h"

class nVariable
{
public:
    typedef int Handle;
    static constexpr Handle InvalidHandle = -1;

    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        Float4 = 3,
        String = 4,
        Object = 5,
        Matrix = 6,
        /// reserved: copied as a 4-byte value, no accessors
        Reserved = 7,
        Vector4 = 8,
    };

    /// handle -1, Void, zero value
    nVariable();
    /// the type's zero value (an empty string or matrix is not allocated)
    nVariable(Type type, Handle handle);
    nVariable(Handle handle, int val);
    nVariable(Handle handle, float val);
    nVariable(Handle handle, const nFloat4& val);
    nVariable(Handle handle, const vector4& val);
    /// stores a copy
    nVariable(Handle handle, const char* str);
    /// stores a copy
    nVariable(Handle handle, const matrix44& val);
    nVariable(const nVariable& rhs);
    ~nVariable();
    nVariable& operator=(const nVariable& rhs);

    /// free an owned string or matrix; Void, handle -1
    void Clear();
    Type GetType() const { return this->type; }
    Handle GetHandle() const { return this->handle; }
    void SetHandle(Handle h) { this->handle = h; }

    void SetInt(int val);
    int GetInt() const;
    void SetFloat(float val);
    float GetFloat() const;
    void SetFloat4(const nFloat4& val);
    const nFloat4& GetFloat4() const;
    void SetVector4(const vector4& val);
    vector4 GetVector4() const;
    /// replaces the owned copy
    void SetString(const char* str);
    const char* GetString() const;
    void SetObj(void* obj);
    void* GetObj() const;
    void SetMatrix(const matrix44& val);
    const matrix44& GetMatrix() const;

private:
    /// free owned storage, keeping type and handle
    void FreeOwned();

    Handle handle;
    Type type;
    union
    {
        int intVal;
        float floatVal;
        nFloat4 float4Val;
        void* objectVal;
    };
    char* stringVal;
    matrix44* matrixVal;
};

#endif
