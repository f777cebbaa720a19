#ifndef N_HASHMAP2_H
#define N_HASHMAP2_H
//------------------------------------------------------------------------------
//  nHashMap2: a hash map from byte strings of any length to an 8-byte value.
//
//  Add() is lookup-or-insert: it answers the value slot of the key, creating
//  it with the default value when the key is new. Buckets are chains of
//  entries; the bucket count doubles once the entries outnumber 1.5 times
//  the buckets. Entries are never removed before the map is destroyed.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cstdlib>
#include <cstring>

template <class VALUETYPE = double>
class nHashMap2
{
public:
    /// one bucket until the owner calls Rehash()
    explicit nHashMap2(const VALUETYPE& defaultValue);
    ~nHashMap2();

    /// the value slot of the key, created with the default value when new
    VALUETYPE& Add(const void* key, uint keyLen);
    /// relink every entry into n buckets; nothing unless n is greater
    void Rehash(uint n);
    uint GetBucketCount() const;
    uint GetEntryCount() const;
    /// the hash of a byte string
    static uint Hash(const void* key, uint keyLen);

private:
    static_assert(sizeof(VALUETYPE) == 8, "nHashMap2 values are 8 bytes");

    struct Entry
    {
        Entry(uint h, const void* k, uint len, const VALUETYPE& v);
        ~Entry();

        uint hash;
        char* key;
        uint keyLen;
        VALUETYPE value;
        Entry* prev;
        Entry* next;
    };

    nHashMap2(const nHashMap2&) = delete;
    nHashMap2& operator=(const nHashMap2&) = delete;

    /// link at the head of its bucket's chain
    void Link(Entry* e);

    VALUETYPE defaultValue;
    uint bucketCount;
    uint entryCount;
    Entry** buckets;
};

//------------------------------------------------------------------------------
template <class VALUETYPE>
nHashMap2<VALUETYPE>::Entry::Entry(uint h, const void* k, uint len, const VALUETYPE& v) :
    hash(h),
    key(0),
    keyLen(len),
    value(v),
    prev(0),
    next(0)
{
    // at least one byte, so an empty key is a valid allocation too
    this->key = static_cast<char*>(malloc(len > 0 ? len : 1));
    n_assert(0 != this->key);
    if (len > 0)
    {
        memcpy(this->key, k, len);
    }
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
nHashMap2<VALUETYPE>::Entry::~Entry()
{
    free(this->key);
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
nHashMap2<VALUETYPE>::nHashMap2(const VALUETYPE& _defaultValue) :
    defaultValue(_defaultValue),
    bucketCount(1),
    entryCount(0),
    buckets(0)
{
    this->buckets = new Entry*[this->bucketCount]();
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
nHashMap2<VALUETYPE>::~nHashMap2()
{
    for (uint i = 0; i < this->bucketCount; i++)
    {
        Entry* e = this->buckets[i];
        while (e)
        {
            Entry* next = e->next;
            delete e;
            e = next;
        }
    }
    delete[] this->buckets;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
uint
nHashMap2<VALUETYPE>::Hash(const void* key, uint keyLen)
{
    // bytes count as signed values: 0x80 and above add b - 256
    const signed char* bytes = static_cast<const signed char*>(key);
    uint h = 0;
    for (uint i = 0; i < keyLen; i++)
    {
        h += uint(int(bytes[i]));
        h += (h << 10);
        h ^= (h >> 6);
    }
    h += (h << 3);
    h ^= (h >> 11);
    h += (h << 15);
    return h;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
void
nHashMap2<VALUETYPE>::Link(Entry* e)
{
    Entry*& head = this->buckets[e->hash % this->bucketCount];
    e->prev = 0;
    e->next = head;
    if (head)
    {
        head->prev = e;
    }
    head = e;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
VALUETYPE&
nHashMap2<VALUETYPE>::Add(const void* key, uint keyLen)
{
    n_assert2(key || (0 == keyLen), "a key of some length needs its bytes");
    const uint h = Hash(key, keyLen);
    for (Entry* e = this->buckets[h % this->bucketCount]; e; e = e->next)
    {
        if ((e->hash == h) && (e->keyLen == keyLen) && ((0 == keyLen) || (0 == memcmp(e->key, key, keyLen))))
        {
            return e->value;
        }
    }
    if (this->entryCount > uint(this->bucketCount * 1.5))
    {
        this->Rehash(2 * this->bucketCount);
    }
    Entry* e = new Entry(h, key, keyLen, this->defaultValue);
    this->Link(e);
    this->entryCount++;
    return e->value;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
void
nHashMap2<VALUETYPE>::Rehash(uint n)
{
    if (n <= this->bucketCount)
    {
        return;
    }
    Entry** oldBuckets = this->buckets;
    const uint oldCount = this->bucketCount;
    this->buckets = new Entry*[n]();
    this->bucketCount = n;
    for (uint i = 0; i < oldCount; i++)
    {
        Entry* e = oldBuckets[i];
        while (e)
        {
            Entry* next = e->next;
            this->Link(e);
            e = next;
        }
    }
    delete[] oldBuckets;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
uint
nHashMap2<VALUETYPE>::GetBucketCount() const
{
    return this->bucketCount;
}

//------------------------------------------------------------------------------
template <class VALUETYPE>
uint
nHashMap2<VALUETYPE>::GetEntryCount() const
{
    return this->entryCount;
}

#endif
