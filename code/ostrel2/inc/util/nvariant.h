#ifndef N_VARIANT_H
#define N_VARIANT_H
//------------------------------------------------------------------------------
//  nVariant: one owned value of a small fixed set of types.
//
//  Texts and matrices live on the heap and are copied deeply; the other
//  types sit in the storage union. Every change of value passes through
//  Void (Delete, then the new payload), so an owned text or matrix is
//  released exactly once; only a matrix set over a matrix is overwritten
//  in its own block (moving entities set theirs every frame).
//
//  Layout (other code relies on it): the 32-bit type code, then the union.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "mathlib/matrix44.h"
#include "mathlib/vector.h"

#include <cstring>

class nVariant
{
public:
    /// type codes; the numbers are stored and compared elsewhere
    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        Bool = 3,
        Vector3 = 4,
        Vector4 = 5,
        String = 6,
        Matrix44 = 7,
    };

    nVariant() : type(Void), i(0) {}
    nVariant(int val) : type(Int), i(val) {}
    nVariant(float val) : type(Float), i(0) { this->f = val; }
    nVariant(bool val) : type(Bool), i(0) { this->b = val; }
    nVariant(const vector3& val) : type(Vector3), i(0) { this->v3 = val; }
    nVariant(const vector4& val) : type(Vector4), i(0) { this->v4 = val; }
    /// the text is duplicated; it must not be null
    nVariant(const char* val);
    nVariant(const matrix44& val);
    nVariant(const nVariant& rhs);
    /// takes the other's payload; the other becomes Void
    nVariant(nVariant&& rhs) noexcept : type(Void), i(0) { this->Take(rhs); }
    /// as Delete
    ~nVariant() { this->Delete(); }

    nVariant& operator=(const nVariant& rhs);
    /// Delete, then the other's payload; the other becomes Void
    nVariant& operator=(nVariant&& rhs) noexcept
    {
        if (this != &rhs)
        {
            this->Delete();
            this->Take(rhs);
        }
        return *this;
    }
    /// same type and equal payload; Void never equals anything
    bool operator==(const nVariant& rhs) const;
    bool operator!=(const nVariant& rhs) const;

    /// releases an owned text or matrix; the variant becomes Void
    void Delete()
    {
        if ((String == this->type) || (Matrix44 == this->type))
        {
            this->Release();
        }
        this->type = Void;
    }
    /// takes a copy of rhs's type and payload; this must be Void
    void Copy(const nVariant& rhs);

    Type GetType() const { return Type(this->type); }

    void SetInt(int val);
    void SetFloat(float val);
    void SetBool(bool val);
    void SetVector3(const vector3& val);
    void SetVector4(const vector4& val);
    void SetString(const char* val);
    void SetMatrix44(const matrix44& val);

    int GetInt() const
    {
        n_assert(Int == this->type);
        return this->i;
    }
    float GetFloat() const
    {
        n_assert(Float == this->type);
        return this->f;
    }
    bool GetBool() const
    {
        n_assert(Bool == this->type);
        return this->b;
    }
    const vector3& GetVector3() const
    {
        n_assert(Vector3 == this->type);
        return this->v3;
    }
    const vector4& GetVector4() const
    {
        n_assert(Vector4 == this->type);
        return this->v4;
    }
    const char* GetString() const
    {
        n_assert(String == this->type);
        return this->str;
    }
    const matrix44& GetMatrix44() const
    {
        n_assert(Matrix44 == this->type);
        return *this->m;
    }

private:
    /// frees the text or matrix (Delete's heap part)
    void Release();
    /// takes the other's payload into this Void variant: the storage is
    /// copied bitwise, so a text or matrix changes owner without a copy
    void Take(nVariant& rhs)
    {
        n_assert(Void == this->type);
        memcpy(static_cast<void*>(this), static_cast<const void*>(&rhs), sizeof(nVariant));
        rhs.type = Void;
        rhs.i = 0;
    }

    // a plain int, not the enum: a corrupted code must reach the fatal
    // branches instead of being an out-of-range enum value
    int type;
    union
    {
        int i;
        float f;
        bool b;
        vector3 v3;
        vector4 v4;
        char* str;
        matrix44* m;
    };
};

#endif
