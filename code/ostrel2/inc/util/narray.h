#ifndef N_ARRAY_H
#define N_ARRAY_H
//------------------------------------------------------------------------------
//  nArray: growable array of elements held by value.
//
//  Storage is always one block of `capacity` default-constructed slots;
//  elements are moved by assignment, never by raw memory, so strings,
//  counted pointers and references stay sound (EraseQuick/MoveQuick are the
//  one exception and are for plain data only). Slots beyond `numElements`
//  hold default elements or whatever plain data was left there.
//
//  Growth: when full, Grow() adds `growSize` slots, or doubles the capacity
//  with DoubleGrowth set; At()/Set() grow straight to index + growSize.
//  Nothing shrinks the capacity except Delete() and Reallocate().
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cstring>
#include <type_traits>
#include <utility>

template <class TYPE>
class nArray
{
public:
    typedef TYPE* iterator;

    /// flag bits
    enum
    {
        DoubleGrowth = (1 << 0),
    };

    /// empty, unallocated; grows by 16
    nArray();
    /// capacity of initialSize default slots, none used
    nArray(int initialSize, int growSize);
    /// initialSize used elements, each a copy of initialValue
    nArray(int initialSize, int growSize, const TYPE& initialValue);
    nArray(const nArray<TYPE>& rhs);
    ~nArray();
    nArray<TYPE>& operator=(const nArray<TYPE>& rhs);

    TYPE& operator[](int index) const;

    /// append a copy of the element, growing when full
    void Append(const TYPE& elm);
    /// as Append, taking the element's contents
    void Append(TYPE&& elm);
    /// same as Append, answers the stored element
    TYPE& PushBack(const TYPE& elm);
    /// append every element of another array
    void AppendArray(const nArray<TYPE>& rhs);
    /// element at index, growing to index + growSize and extending the used range if needed
    TYPE& At(int index);
    /// At(index), then assign the element
    TYPE& Set(int index, const TYPE& elm);
    TYPE& Front() const;
    TYPE& Back() const;
    int Size() const;
    /// number of allocated slots
    int Capacity() const;
    int GetGrowSize() const;
    void SetFlags(int f);
    int GetFlags() const;
    bool Empty() const;

    /// insert before index; index == Size() appends
    void Insert(int index, const TYPE& elm);
    /// remove the element at index, keeping the order
    void Erase(int index);
    iterator Erase(iterator iter);
    /// remove keeping the order by one raw memory move: plain data only
    void EraseQuick(int index);
    iterator EraseQuick(iterator iter);
    /// destroy the used elements in place; storage and capacity stay
    void Clear();
    /// drop the storage; growSize becomes 0 as well
    void Delete();
    /// Delete, then a fresh block of initialSize default slots
    void Reallocate(int initialSize, int growSize);
    /// index of the first element equal to elm, -1 when none
    int FindIndex(const TYPE& elm) const;
    /// pointer to the first used element (null while unallocated)
    iterator Begin() const;
    /// one past the last used element
    iterator End() const;

    /// copy everything from rhs into this unallocated array
    void Copy(const nArray<TYPE>& src);
    /// grow by one step (growSize, or doubling with DoubleGrowth)
    void Grow();
    /// reallocate to newCapacity slots, keeping the used elements
    void GrowTo(int newCapacity);
    /// move the tail starting at fromIndex so it starts at toIndex
    void Move(int fromIndex, int toIndex);
    /// move the tail down by one raw memory copy: plain data only
    void MoveQuick(int fromIndex, int toIndex);

private:
    /// assign a default element to the slot (releases strings, pointers, refs)
    void ResetSlot(int index);
    /// Append when full, apart so that the common case stays small
    void AppendGrowing(TYPE&& elm);

    int growSize;
    int capacity;
    int numElements;
    int flags;
    TYPE* elements;
};

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>::nArray() :
    growSize(16),
    capacity(0),
    numElements(0),
    flags(0),
    elements(0)
{
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>::nArray(int initialSize, int _growSize) :
    growSize(_growSize),
    capacity(initialSize),
    numElements(0),
    flags(0),
    elements(0)
{
    n_assert(initialSize >= 0);
    if (initialSize > 0)
    {
        this->elements = new TYPE[this->capacity];
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>::nArray(int initialSize, int _growSize, const TYPE& initialValue) :
    growSize(_growSize),
    capacity(initialSize),
    numElements(initialSize),
    flags(0),
    elements(0)
{
    n_assert(initialSize >= 0);
    if (initialSize > 0)
    {
        this->elements = new TYPE[this->capacity];
        for (int i = 0; i < initialSize; i++)
        {
            this->elements[i] = initialValue;
        }
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>::nArray(const nArray<TYPE>& rhs) :
    growSize(0),
    capacity(0),
    numElements(0),
    flags(0),
    elements(0)
{
    this->Copy(rhs);
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>::~nArray()
{
    this->Delete();
}

//------------------------------------------------------------------------------
template <class TYPE>
nArray<TYPE>&
nArray<TYPE>::operator=(const nArray<TYPE>& rhs)
{
    if (this != &rhs)
    {
        this->Delete();
        this->Copy(rhs);
    }
    return *this;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Copy(const nArray<TYPE>& src)
{
    n_assert(0 == this->elements);
    this->growSize = src.growSize;
    this->capacity = src.capacity;
    this->numElements = src.numElements;
    this->flags = src.flags;
    if (this->capacity > 0)
    {
        this->elements = new TYPE[this->capacity];
        for (int i = 0; i < this->numElements; i++)
        {
            this->elements[i] = src.elements[i];
        }
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Delete()
{
    this->growSize = 0;
    this->capacity = 0;
    this->numElements = 0;
    this->flags = 0;
    if (this->elements)
    {
        delete[] this->elements;
        this->elements = 0;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Reallocate(int initialSize, int _growSize)
{
    this->Delete();
    this->growSize = _growSize;
    this->capacity = initialSize;
    this->numElements = 0;
    if (initialSize > 0)
    {
        this->elements = new TYPE[initialSize];
    }
    else
    {
        // a negative request leaves a consistent, unallocated array
        this->capacity = 0;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::GrowTo(int newCapacity)
{
    TYPE* newArray = new TYPE[newCapacity];
    if (this->elements)
    {
        for (int i = 0; i < this->numElements; i++)
        {
            // the old slots are dropped: their contents move
            newArray[i] = std::move(this->elements[i]);
        }
        delete[] this->elements;
    }
    this->elements = newArray;
    this->capacity = newCapacity;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Grow()
{
    n_assert(this->growSize > 0);
    int newCapacity;
    if ((this->flags & DoubleGrowth) && (this->capacity > 0))
    {
        newCapacity = this->capacity * 2;
    }
    else if (this->flags & DoubleGrowth)
    {
        newCapacity = this->growSize;
    }
    else
    {
        newCapacity = this->capacity + this->growSize;
    }
    this->GrowTo(newCapacity);
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::ResetSlot(int index)
{
    // plain data keeps what it held: resetting it would only cost time
    if constexpr (!std::is_trivially_destructible<TYPE>::value)
    {
        this->elements[index] = TYPE();
    }
    else
    {
        (void)index;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Move(int fromIndex, int toIndex)
{
    n_assert(this->elements);
    n_assert(fromIndex < this->numElements);
    if (fromIndex == toIndex)
    {
        return;
    }
    const int num = this->numElements - fromIndex;
    const int newNum = toIndex + num;
    while (newNum > this->capacity)
    {
        this->Grow();
    }
    if (toIndex < fromIndex)
    {
        for (int i = 0; i < num; i++)
        {
            this->elements[toIndex + i] = this->elements[fromIndex + i];
        }
        // the slots the tail left behind drop what they held
        for (int i = newNum; i < this->numElements; i++)
        {
            this->ResetSlot(i);
        }
    }
    else
    {
        for (int i = num - 1; i >= 0; i--)
        {
            this->elements[toIndex + i] = this->elements[fromIndex + i];
        }
        for (int i = fromIndex; i < toIndex; i++)
        {
            this->ResetSlot(i);
        }
    }
    this->numElements = newNum;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::MoveQuick(int fromIndex, int toIndex)
{
    n_assert(this->elements);
    n_assert(fromIndex < this->numElements);
    n_assert2(toIndex < fromIndex, "MoveQuick only closes gaps");
    const int num = this->numElements - fromIndex;
    // raw move by design: only valid for plain-data element types
    memmove(static_cast<void*>(this->elements + toIndex), static_cast<const void*>(this->elements + fromIndex),
            sizeof(TYPE) * num);
    this->numElements -= fromIndex - toIndex;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Append(const TYPE& elm)
{
    if (this->numElements == this->capacity)
    {
        // the element may live in this array: copy it before the storage moves
        TYPE copy(elm);
        this->Grow();
        n_assert(this->elements);
        this->elements[this->numElements++] = copy;
        return;
    }
    n_assert(this->elements);
    this->elements[this->numElements++] = elm;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Append(TYPE&& elm)
{
    if (this->numElements == this->capacity)
    {
        this->AppendGrowing(std::move(elm));
        return;
    }
    n_assert(this->elements);
    this->elements[this->numElements++] = std::move(elm);
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::AppendGrowing(TYPE&& elm)
{
    // the element may live in this array: take it before the storage moves
    TYPE taken(std::move(elm));
    this->Grow();
    n_assert(this->elements);
    this->elements[this->numElements++] = std::move(taken);
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::PushBack(const TYPE& elm)
{
    this->Append(elm);
    return this->elements[this->numElements - 1];
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::AppendArray(const nArray<TYPE>& rhs)
{
    // rhs may be this array: its size is taken once
    const int num = rhs.Size();
    for (int i = 0; i < num; i++)
    {
        this->Append(rhs[i]);
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::operator[](int index) const
{
    n_assert(this->elements && (index >= 0) && (index < this->numElements));
    return this->elements[index];
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::At(int index)
{
    n_assert2(index >= 0, "nArray::At needs a non-negative index");
    if (index >= this->numElements)
    {
        if (index >= this->capacity)
        {
            n_assert(this->growSize > 0);
            this->GrowTo(index + this->growSize);
        }
        this->numElements = index + 1;
    }
    return this->elements[index];
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::Set(int index, const TYPE& elm)
{
    TYPE copy(elm);
    TYPE& slot = this->At(index);
    slot = copy;
    return slot;
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::Front() const
{
    n_assert(this->elements && (this->numElements > 0));
    return this->elements[0];
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nArray<TYPE>::Back() const
{
    n_assert(this->elements && (this->numElements > 0));
    return this->elements[this->numElements - 1];
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nArray<TYPE>::Size() const
{
    return this->numElements;
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nArray<TYPE>::Capacity() const
{
    return this->capacity;
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nArray<TYPE>::GetGrowSize() const
{
    return this->growSize;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::SetFlags(int f)
{
    this->flags = f;
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nArray<TYPE>::GetFlags() const
{
    return this->flags;
}

//------------------------------------------------------------------------------
template <class TYPE>
bool
nArray<TYPE>::Empty() const
{
    return 0 == this->numElements;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Insert(int index, const TYPE& elm)
{
    n_assert((index >= 0) && (index <= this->numElements));
    if (index == this->numElements)
    {
        this->Append(elm);
    }
    else
    {
        // the element may live in this array and move with the tail
        TYPE copy(elm);
        this->Move(index, index + 1);
        this->elements[index] = copy;
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Erase(int index)
{
    n_assert(this->elements && (index >= 0) && (index < this->numElements));
    if (index == (this->numElements - 1))
    {
        // the last slot lets go of what it held at once
        this->ResetSlot(index);
        this->numElements--;
    }
    else
    {
        this->Move(index + 1, index);
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
typename nArray<TYPE>::iterator
nArray<TYPE>::Erase(iterator iter)
{
    n_assert(this->elements && (iter >= this->elements) && (iter < (this->elements + this->numElements)));
    this->Erase(int(iter - this->elements));
    return iter;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::EraseQuick(int index)
{
    n_assert(this->elements && (index >= 0) && (index < this->numElements));
    if (index == (this->numElements - 1))
    {
        this->numElements--;
    }
    else
    {
        this->MoveQuick(index + 1, index);
    }
}

//------------------------------------------------------------------------------
template <class TYPE>
typename nArray<TYPE>::iterator
nArray<TYPE>::EraseQuick(iterator iter)
{
    n_assert(this->elements && (iter >= this->elements) && (iter < (this->elements + this->numElements)));
    this->EraseQuick(int(iter - this->elements));
    return iter;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nArray<TYPE>::Clear()
{
    for (int i = 0; i < this->numElements; i++)
    {
        this->ResetSlot(i);
    }
    this->numElements = 0;
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nArray<TYPE>::FindIndex(const TYPE& elm) const
{
    for (int i = 0; i < this->numElements; i++)
    {
        if (this->elements[i] == elm)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
template <class TYPE>
typename nArray<TYPE>::iterator
nArray<TYPE>::Begin() const
{
    return this->elements;
}

//------------------------------------------------------------------------------
template <class TYPE>
typename nArray<TYPE>::iterator
nArray<TYPE>::End() const
{
    return this->elements + this->numElements;
}

#endif
