#ifndef N_KEYARRAY_H
#define N_KEYARRAY_H
//------------------------------------------------------------------------------
//  nKeyArray: (int key, element) pairs kept in ascending key order and found
//  by halving the range. Equal keys keep the order they were added in, the
//  newest last; a lookup of an equal key may find any of them.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"

template <class TYPE>
class nKeyArray
{
public:
    nKeyArray();
    nKeyArray(int initialSize, int growSize);

    /// insert behind every pair with a key not greater than key
    void Add(int key, const TYPE& elm);
    /// index of a pair with that key, -1 when none; the array must not be empty
    int FindIndex(int key) const;
    bool HasKey(int key) const;
    /// the element stored under key; the key must be present
    TYPE& GetElement(int key) const;
    TYPE& GetElementAt(int index) const;
    int GetKeyAt(int index) const;
    void RemoveByIndex(int index);
    int Size() const;
    void Clear();

private:
    struct nKAPair
    {
        nKAPair() : key(0), element() {}
        int key;
        TYPE element;
    };

    nArray<nKAPair> elements;
};

//------------------------------------------------------------------------------
template <class TYPE>
nKeyArray<TYPE>::nKeyArray()
{
}

//------------------------------------------------------------------------------
template <class TYPE>
nKeyArray<TYPE>::nKeyArray(int initialSize, int growSize) :
    elements(initialSize, growSize)
{
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nKeyArray<TYPE>::Add(int key, const TYPE& elm)
{
    // the first pair with a greater key, found by halving: the same place a
    // scan from the front finds, without touching every pair
    const nKAPair* pairs = this->elements.Begin();
    int lo = 0;
    int hi = this->elements.Size();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (pairs[mid].key > key)
        {
            hi = mid;
        }
        else
        {
            lo = mid + 1;
        }
    }
    nKAPair pair;
    pair.key = key;
    pair.element = elm;
    this->elements.Insert(lo, pair);
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nKeyArray<TYPE>::FindIndex(int key) const
{
    n_assert(this->elements.Size() > 0);
    const nKAPair* pairs = this->elements.Begin();
    int num = this->elements.Size();
    int lo = 0;
    int hi = num - 1;
    while (lo <= hi)
    {
        const int half = num / 2;
        if (half)
        {
            const int mid = (num & 1) ? (lo + half) : (lo + half - 1);
            if (key < pairs[mid].key)
            {
                hi = mid - 1;
                num = (num & 1) ? half : (half - 1);
            }
            else if (key > pairs[mid].key)
            {
                lo = mid + 1;
                num = half;
            }
            else
            {
                return mid;
            }
        }
        else
        {
            return (num && (key == pairs[lo].key)) ? lo : -1;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
template <class TYPE>
bool
nKeyArray<TYPE>::HasKey(int key) const
{
    return (this->elements.Size() > 0) && (-1 != this->FindIndex(key));
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nKeyArray<TYPE>::GetElement(int key) const
{
    n_assert(this->HasKey(key));
    return this->elements[this->FindIndex(key)].element;
}

//------------------------------------------------------------------------------
template <class TYPE>
TYPE&
nKeyArray<TYPE>::GetElementAt(int index) const
{
    n_assert((index >= 0) && (index < this->elements.Size()));
    return this->elements[index].element;
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nKeyArray<TYPE>::GetKeyAt(int index) const
{
    n_assert((index >= 0) && (index < this->elements.Size()));
    return this->elements[index].key;
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nKeyArray<TYPE>::RemoveByIndex(int index)
{
    n_assert((index >= 0) && (index < this->elements.Size()));
    this->elements.Erase(index);
}

//------------------------------------------------------------------------------
template <class TYPE>
int
nKeyArray<TYPE>::Size() const
{
    return this->elements.Size();
}

//------------------------------------------------------------------------------
template <class TYPE>
void
nKeyArray<TYPE>::Clear()
{
    this->elements.Clear();
}

#endif
