#ifndef N_PRIORITYARRAY_H
#define N_PRIORITYARRAY_H
//------------------------------------------------------------------------------
//  nPriorityArray: keeps the CAPACITY elements of highest priority seen so
//  far, in a fixed block (no heap).
//
//  Pairs stay in insertion order; once the array is full a new pair takes
//  the place of the pair of lowest priority, and only when its own priority
//  is strictly greater. Among equal lowest priorities the first one is the
//  one replaced.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

template <class TYPE, int CAPACITY>
class nPriorityArray
{
public:
    nPriorityArray() : numElements(0), minPriElementIndex(0) {}

    void Add(const TYPE& elm, float pri)
    {
        if (this->numElements < CAPACITY)
        {
            this->elements[this->numElements].element = elm;
            this->elements[this->numElements].priority = pri;
            this->numElements++;
            if (CAPACITY == this->numElements)
            {
                this->UpdateMinPriElementIndex();
            }
        }
        else if (pri > this->elements[this->minPriElementIndex].priority)
        {
            this->elements[this->minPriElementIndex].element = elm;
            this->elements[this->minPriElementIndex].priority = pri;
            this->UpdateMinPriElementIndex();
        }
    }
    int Size() const { return this->numElements; }
    const TYPE& GetElement(int index) const
    {
        n_assert2((index >= 0) && (index < this->numElements), "an index of a held pair");
        return this->elements[index].element;
    }
    float GetPriority(int index) const
    {
        n_assert2((index >= 0) && (index < this->numElements), "an index of a held pair");
        return this->elements[index].priority;
    }
    void Clear() { this->numElements = 0; }

private:
    void UpdateMinPriElementIndex()
    {
        this->minPriElementIndex = 0;
        for (int i = 1; i < this->numElements; i++)
        {
            if (this->elements[i].priority < this->elements[this->minPriElementIndex].priority)
            {
                this->minPriElementIndex = i;
            }
        }
    }

    struct Pair
    {
        TYPE element;
        float priority;
    };

    Pair elements[CAPACITY];
    int numElements;
    int minPriElementIndex;
};

#endif
