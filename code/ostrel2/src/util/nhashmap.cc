//------------------------------------------------------------------------------
//  nHashMap: string table of the locale server.
//------------------------------------------------------------------------------
#include "util/nhashmap.h"

#include <cstring>

//------------------------------------------------------------------------------
nHashMap::nHashMap(int bucketCount, int _tag) :
    tag(_tag),
    hashTable(0),
    strings(128, 128)
{
    // Interns strings: each distinct string is stored once in strings and identified by its index.
    // A fixed number of buckets map a hash to the indices of strings with that hash. Add returns
    // the existing index for a duplicate, so indices run densely from 0 in insertion order and
    // GetString maps them back. Nothing is ever removed.
    n_assert(bucketCount > 0);
    this->strings.SetFlags(nArray<nString>::DoubleGrowth);
    this->hashTable = new Table;
    this->hashTable->bucketCount = bucketCount;
    this->hashTable->buckets = new nArray<int>[bucketCount];
}

//------------------------------------------------------------------------------
nHashMap::~nHashMap()
{
    n_assert(this->hashTable);
    delete[] this->hashTable->buckets;
    delete this->hashTable;
    this->hashTable = 0;
    this->strings.Delete();
}

//------------------------------------------------------------------------------
nArray<int>&
nHashMap::Bucket(const char* str) const
{
    uint sum = 0;
    for (uint i = 0; str[i]; i++)
    {
        // Each byte is weighted by its 1-based position, so "ab" sums to 97*1 + 98*2 = 293, which
        // lands in bucket 6 of 7. Unsigned wrap-around on long strings is harmless.
        sum += uint(uchar(str[i])) * (i + 1);
    }
    return this->hashTable->buckets[sum % uint(this->hashTable->bucketCount)];
}

//------------------------------------------------------------------------------
int
nHashMap::Find(const char* str) const
{
    n_assert(str);
    const nArray<int>& bucket = this->Bucket(str);
    for (int i = 0; i < bucket.Size(); i++)
    {
        if (this->strings[bucket[i]] == str)
        {
            return bucket[i];
        }
    }
    // -1 means absent; valid indices start at 0.
    return -1;
}

//------------------------------------------------------------------------------
int
nHashMap::Add(const char* str)
{
    const int found = this->Find(str);
    if (found >= 0)
    {
        return found;
    }
    const int index = this->strings.Size();
    this->strings.Append(nString(str));
    // Uses the same hash as Find, so the new index is found later.
    this->Bucket(str).Append(index);
    return index;
}

//------------------------------------------------------------------------------
const nString&
nHashMap::GetString(int index) const
{
    return this->strings[index];
}

//------------------------------------------------------------------------------
int
nHashMap::Size() const
{
    return this->strings.Size();
}
