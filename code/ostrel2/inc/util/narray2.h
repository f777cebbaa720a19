/*
 * Holds a width-by-height grid in one heap block of w * h elements laid out row by row, so (x, y)
 * maps to x + y * width. SetSize allocates the block once, At reads and writes through the
 * reference it returns after checking the index with ValidIndex, and Delete frees the block and
 * zeroes the size so that SetSize can run again. Copying goes through Copy, which allocates at the
 * source's size and assigns element by element.
 */
#ifndef N_ARRAY2_H
#define N_ARRAY2_H
//------------------------------------------------------------------------------
//  nArray2: a fixed two-dimensional grid; element (x, y) is at x + y * width
//  (rows of width elements). The size is set once, until Delete().
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

template <class TYPE>
class nArray2
{
public:
    nArray2();
    nArray2(const nArray2<TYPE>& rhs);
    ~nArray2();
    nArray2<TYPE>& operator=(const nArray2<TYPE>& rhs);

    /// allocate w x h default elements; only while unallocated
    void SetSize(uint w, uint h);
    uint GetWidth() const;
    uint GetHeight() const;
    bool ValidIndex(uint x, uint y) const;
    TYPE& At(uint x, uint y) const;
    /// release the elements; the size may be set again
    void Delete();

private:
    void Copy(const nArray2<TYPE>& src);

    // Zero whenever elements is null, because Delete resets both dimensions together with the
    // block.
    uint width;
    uint height;
    TYPE* elements;
};

//------------------------------------------------------------------------------
template <class TYPE>
nArray2<TYPE>::nArray2() :
    width(0),
    height(0),
    elements(0)
{
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray2<TYPE>::nArray2(const nArray2<TYPE>& rhs) :
    width(0),
    height(0),
    elements(0)
{
    // The members start empty, so the SetSize call inside Copy passes its unallocated assertion;
    // an empty source leaves this grid empty.
    this->Copy(rhs);
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray2<TYPE>::~nArray2()
{
    this->Delete();
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray2<TYPE>&
nArray2<TYPE>::operator=(const nArray2<TYPE>& rhs)
{
    // Without this test, Delete would free the source's own elements before Copy reads them.
    if (this != &rhs)
    {
        // Delete must come first, because SetSize asserts that nothing is allocated.
        this->Delete();
        this->Copy(rhs);
    }
    return *this;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray2<TYPE>::Copy(const nArray2<TYPE>& src)
{
    if (src.elements)
    {
        this->SetSize(src.width, src.height);
        const uint num = this->width * this->height;
        for (uint i = 0; i < num; i++)
        {
            this->elements[i] = src.elements[i];
        }
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray2<TYPE>::SetSize(uint w, uint h)
{
    n_assert(0 == this->elements);
    n_assert((w > 0) && (h > 0));
    this->width = w;
    this->height = h;
    // The elements are default-constructed by new[]; for example w = 3 and h = 2 give six
    // elements, with (2, 1) at index 5.
    this->elements = new TYPE[w * h];
}

//------------------------------------------------------------------------------
template <class TYPE>
uint
nArray2<TYPE>::GetWidth() const
{
    return this->width;
}

//------------------------------------------------------------------------------
template <class TYPE>
uint
nArray2<TYPE>::GetHeight() const
{
    return this->height;
}

//------------------------------------------------------------------------------
template <class TYPE>
bool
nArray2<TYPE>::ValidIndex(uint x, uint y) const
{
    // The indices are unsigned, so a negative value passed in wraps to a large number and fails
    // this test.
    return (x < this->width) && (y < this->height);
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray2<TYPE>::At(uint x, uint y) const
{
    n_assert(this->ValidIndex(x, y));
    n_assert(this->elements);
    // Row by row: with width 4, (1, 2) is element 1 + 2 * 4 = 9. The reference is writable even
    // through a const grid.
    return this->elements[x + y * this->width];
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray2<TYPE>::Delete()
{
    this->width = 0;
    this->height = 0;
    if (this->elements)
    {
        delete[] this->elements;
        this->elements = 0;
    }
}

#endif
