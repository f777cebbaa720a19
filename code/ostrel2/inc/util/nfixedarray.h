/*
 * Owns one heap block of default-constructed elements, sized only by SetSize, by the constructor
 * that takes a count, or by copying. SetSize always frees the old elements first, so resizing
 * loses the contents. Copy builds on that, allocating at the source's size and assigning each
 * element. Element access asserts that storage exists and then treats any index outside 0 to size
 * - 1 as a fatal error.
 */
#ifndef N_FIXEDARRAY_H
#define N_FIXEDARRAY_H
//------------------------------------------------------------------------------
//  nFixedArray: an array whose size is set explicitly and never grows.
//  Every access tests the index; an index out of range ends the program
//  with a fatal error rather than an assertion.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

template <class TYPE>
class nFixedArray
{
public:
    nFixedArray();
    explicit nFixedArray(int s);
    nFixedArray(const nFixedArray<TYPE>& rhs);
    ~nFixedArray();
    nFixedArray<TYPE>& operator=(const nFixedArray<TYPE>& rhs);

    /// the element at index; out of range is fatal
    TYPE& operator[](int index) const;
    /// drop the elements, then n default elements (none for n <= 0)
    void SetSize(int n);
    int Size() const;
    /// release the elements
    void Delete();
    /// assign the value to every element
    void Fill(const TYPE& val);
    /// index of the first element equal to elm, -1 when none
    int Find(const TYPE& elm) const;

private:
    void Copy(const nFixedArray<TYPE>& src);

    int size;
    // Null exactly when size is 0: SetSize sets both only for n > 0, and Delete clears both.
    TYPE* elements;
};

//------------------------------------------------------------------------------
template <class TYPE>
nFixedArray<TYPE>::nFixedArray() :
    size(0),
    elements(0)
{
}

//------------------------------------------------------------------------------
template <class TYPE>
nFixedArray<TYPE>::nFixedArray(int s) :
    size(0),
    elements(0)
{
    // A count of zero or less leaves the array empty.
    this->SetSize(s);
}

//------------------------------------------------------------------------------
template <class TYPE>
nFixedArray<TYPE>::nFixedArray(const nFixedArray<TYPE>& rhs) :
    size(0),
    elements(0)
{
    this->Copy(rhs);
}

//------------------------------------------------------------------------------
template <class TYPE>
nFixedArray<TYPE>::~nFixedArray()
{
    this->Delete();
}

//------------------------------------------------------------------------------
template <class TYPE>
nFixedArray<TYPE>&
nFixedArray<TYPE>::operator=(const nFixedArray<TYPE>& rhs)
{
    if (this != &rhs)
    {
        // No Delete is needed first, because the SetSize inside Copy frees the old elements. The
        // self test keeps that step from destroying the source.
        this->Copy(rhs);
    }
    return *this;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nFixedArray<TYPE>::Copy(const nFixedArray<TYPE>& src)
{
    // An empty source leaves this array empty and skips the loop.
    this->SetSize(src.size);
    for (int i = 0; i < this->size; i++)
    {
        this->elements[i] = src.elements[i];
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nFixedArray<TYPE>::Delete()
{
    if (this->elements)
    {
        delete[] this->elements;
        this->elements = 0;
    }
    this->size = 0;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nFixedArray<TYPE>::SetSize(int n)
{
    // For example, an array of 5 resized to 8 comes back with 8 default elements and none of the
    // old values.
    this->Delete();
    if (n > 0)
    {
        this->elements = new TYPE[n];
        this->size = n;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nFixedArray<TYPE>::Size() const
{
    return this->size;
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nFixedArray<TYPE>::operator[](int index) const
{
    // This test comes before the range test, so on an empty array the assertion is hit first.
    n_assert(this->elements);
    if ((index < 0) || (index >= this->size))
    {
        n_fatal_error("nFixedArray::operator[]: index out of bounds: %d, array size is %d", index, this->size);
    }
    return this->elements[index];
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nFixedArray<TYPE>::Fill(const TYPE& val)
{
    // Does nothing on an empty array.
    for (int i = 0; i < this->size; i++)
    {
        this->elements[i] = val;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nFixedArray<TYPE>::Find(const TYPE& elm) const
{
    for (int i = 0; i < this->size; i++)
    {
        // Compares with TYPE's operator==, so TYPE must provide one wherever Find is used; the
        // first match wins.
        if (this->elements[i] == elm)
        {
            return i;
        }
    }
    return -1;
}

#endif
