#ifndef N_RINGBUFFER_H
#define N_RINGBUFFER_H
//------------------------------------------------------------------------------
//  nRingBuffer: a fixed-capacity ring, filled at the head, drained at the
//  tail.
//
//  The storage has one slot more than the capacity: one slot always stays
//  free, so head == tail means empty and the slot after head being tail
//  means full, without a separate count. Elements are handed out in place
//  (Add returns the slot to fill), so a full emitter never copies particles.
//
//  Iterate oldest to newest: for (T* e = r.GetTail(); e; e = r.GetNext(e)),
//  newest to oldest: for (T* e = r.GetHead(); e; e = r.GetPrev(e)).
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

template <class TYPE> class nRingBuffer
{
public:
    nRingBuffer() : start(nullptr), end(nullptr), tail(nullptr), head(nullptr) {}
    ~nRingBuffer() { delete[] this->start; }
    nRingBuffer(const nRingBuffer&) = delete;
    nRingBuffer& operator=(const nRingBuffer&) = delete;

    /// allocates room for num elements; only once. A ring of 0 is always
    /// empty and full at once.
    void Initialize(int num)
    {
        n_assert(!this->start);
        n_assert2(num >= 0, "a capacity is not negative");
        this->start = new TYPE[num + 1];
        this->end = this->start + num;
        this->tail = this->start;
        this->head = this->start;
    }
    bool IsValid() const { return nullptr != this->start; }
    bool IsEmpty() const { return this->head == this->tail; }
    bool IsFull() const { return this->Advance(this->head) == this->tail; }

    /// the slot at the head for the caller to fill; the head moves on
    TYPE* Add()
    {
        n_assert(this->start);
        n_assert(!this->IsFull());
        TYPE* e = this->head;
        this->head = this->Advance(this->head);
        return e;
    }
    /// drops the oldest element
    void DeleteTail()
    {
        n_assert(this->start);
        n_assert(!this->IsEmpty());
        this->tail = this->Advance(this->tail);
    }
    /// the oldest element, null when empty
    TYPE* GetTail() const { return this->IsEmpty() ? nullptr : this->tail; }
    /// the element after e, null when e is the newest
    TYPE* GetNext(TYPE* e) const
    {
        n_assert(e);
        n_assert(this->start);
        TYPE* n = this->Advance(e);
        return n == this->head ? nullptr : n;
    }

    /// the newest element, null when empty
    TYPE* GetHead() const { return this->IsEmpty() ? nullptr : this->Retreat(this->head); }
    /// the element before e, null when e is the oldest
    TYPE* GetPrev(TYPE* e) const
    {
        n_assert(e);
        n_assert(this->start);
        return e == this->tail ? nullptr : this->Retreat(e);
    }

private:
    TYPE* Advance(TYPE* e) const { return e == this->end ? this->start : e + 1; }
    TYPE* Retreat(TYPE* e) const { return e == this->start ? this->end : e - 1; }

    TYPE* start;
    TYPE* end;
    TYPE* tail;
    TYPE* head;
};

#endif
