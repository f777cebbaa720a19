#ifndef N_HASHMAP_H
#define N_HASHMAP_H
//------------------------------------------------------------------------------
//  nHashMap: a string table held by the locale server. Each distinct string
//  is stored once in `strings`; the buckets hold indices into it, chosen by
//  the same weighted byte sum as nStrHashTable.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"
#include "util/nstring.h"

class nHashMap
{
public:
    /// the locale server builds it with 128 buckets and a tag of 8
    explicit nHashMap(int bucketCount = 128, int tag = 8);
    ~nHashMap();

    /// index of the string, adding it when new
    int Add(const char* str);
    /// index of the string, -1 when absent
    int Find(const char* str) const;
    /// the string at an index given by Add or Find
    const nString& GetString(int index) const;
    /// number of distinct strings
    int Size() const;

private:
    struct Table
    {
        int bucketCount;
        nArray<int>* buckets;
    };

    nHashMap(const nHashMap&) = delete;
    nHashMap& operator=(const nHashMap&) = delete;

    nArray<int>& Bucket(const char* str) const;

    /// kept as given; the table does not use it
    [[maybe_unused]] int tag;
    Table* hashTable;
    nArray<nString> strings;
};

#endif
