#ifndef N_STRHASHTABLE_H
#define N_STRHASHTABLE_H
//------------------------------------------------------------------------------
//  nStrHashTable: a fixed number of nStrList buckets; a name goes to the
//  bucket of its weighted byte sum. The table does not own its nodes; a node
//  leaves it through its own Remove().
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nstrlist.h"

class nStrHashTable
{
public:
    explicit nStrHashTable(int size);
    /// every bucket must be empty
    ~nStrHashTable();

    /// insert at the head of the name's bucket; the name must not be empty
    void Add(nStrNode* n);
    /// the first node of the name's bucket with that name, or null
    nStrNode* Find(const char* str) const;
    /// the bucket a name goes to
    int Bucket(const char* str) const;
    int GetBucketCount() const;

private:
    nStrHashTable(const nStrHashTable&) = delete;
    nStrHashTable& operator=(const nStrHashTable&) = delete;

    int bucketCount;
    nStrList* buckets;
};

//------------------------------------------------------------------------------
inline nStrHashTable::nStrHashTable(int size) :
    bucketCount(size),
    buckets(0)
{
    n_assert(size > 0);
    this->buckets = new nStrList[size];
}

//------------------------------------------------------------------------------
inline nStrHashTable::~nStrHashTable()
{
    delete[] this->buckets;
    this->buckets = 0;
}

//------------------------------------------------------------------------------
inline int
nStrHashTable::Bucket(const char* str) const
{
    // sum of byte x (position + 1); summed modulo 2^32 so that very long
    // names still land in a valid bucket (identical for all shorter ones)
    uint sum = 0;
    for (uint i = 0; str[i]; i++)
    {
        sum += uint(uchar(str[i])) * (i + 1);
    }
    return int(sum % uint(this->bucketCount));
}

//------------------------------------------------------------------------------
inline void
nStrHashTable::Add(nStrNode* n)
{
    const char* name = n->GetName();
    n_assert2(name, "a node in a hash table needs a name");
    this->buckets[this->Bucket(name)].AddHead(n);
}

//------------------------------------------------------------------------------
inline nStrNode*
nStrHashTable::Find(const char* str) const
{
    return this->buckets[this->Bucket(str)].Find(str);
}

//------------------------------------------------------------------------------
inline int
nStrHashTable::GetBucketCount() const
{
    return this->bucketCount;
}

#endif
