/*
 * Keeps key/value pairs in one nArray sorted by the key's 32 bits read as unsigned, so lookups
 * halve the range each step. Add puts a single pair at its sorted place. Between BeginAdd and
 * EndAdd it only appends, and EndAdd restores the order with one stable sort. GetValue depends on
 * that order and asserts that it is not called inside a bulk add. Pairs can also be reached by
 * index, and those indices shift whenever pairs are added or erased.
 */
#ifndef N_DICTIONARY_H
#define N_DICTIONARY_H
//------------------------------------------------------------------------------
//  nDictionary: (32-bit key, value) pairs kept in ascending key order, keys
//  compared as unsigned, found by halving the range.
//
//  Many pairs are best added between BeginAdd() and EndAdd(): they are
//  appended unsorted and sorted once at the end; lookups are refused
//  meanwhile. Callers test FindIndex() before GetValue().
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/narray.h"

#include <algorithm>
#include <cstdint>

template <class KEYTYPE, class VALUETYPE>
class nDictionary
{
public:
    nDictionary();

    /// start a bulk add: pairs are appended unsorted until EndAdd()
    void BeginAdd();
    /// sort the pairs added since BeginAdd() (equal keys keep their order)
    void EndAdd();
    /// add a pair; outside a bulk add it goes to its sorted place
    void Add(const KEYTYPE& key, const VALUETYPE& value);
    /// index of a pair with that key, -1 when none
    int FindIndex(const KEYTYPE& key) const;
    bool Contains(const KEYTYPE& key) const;
    /// the value stored under key; the key must be present
    VALUETYPE& GetValue(const KEYTYPE& key) const;
    const KEYTYPE& GetKeyAtIndex(int index) const;
    VALUETYPE& GetValueAtIndex(int index) const;
    void EraseAtIndex(int index);
    int Size() const;
    void Clear();

private:
    struct nDictPair
    {
        nDictPair() : key(), value() {}
        KEYTYPE key;
        VALUETYPE value;
    };

    // Converts the key to uint32_t, so a signed key of -1 becomes 0xFFFFFFFF and sorts after every
    // non-negative key.
    static uint32_t KeyBits(const KEYTYPE& key);

    nArray<nDictPair> keyValuePairs;
    // True from BeginAdd until EndAdd; while it is set, the array may be out of order.
    bool inBeginAdd;
};

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
nDictionary<KEYTYPE, VALUETYPE>::nDictionary() :
    inBeginAdd(false)
{
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
uint32_t
nDictionary<KEYTYPE, VALUETYPE>::KeyBits(const KEYTYPE& key)
{
    static_assert(sizeof(KEYTYPE) == 4, "nDictionary keys are 32-bit values");
    return uint32_t(key);
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
void
nDictionary<KEYTYPE, VALUETYPE>::BeginAdd()
{
    // Bulk adds do not nest.
    n_assert(!this->inBeginAdd);
    this->inBeginAdd = true;
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
void
nDictionary<KEYTYPE, VALUETYPE>::EndAdd()
{
    n_assert(this->inBeginAdd);
    this->inBeginAdd = false;
    // The sort is stable, so pairs with equal keys keep the order they were added in, the same
    // order that Add gives when it places a new pair after existing equal keys.
    std::stable_sort(this->keyValuePairs.Begin(), this->keyValuePairs.End(),
                     [](const nDictPair& a, const nDictPair& b) { return KeyBits(a.key) < KeyBits(b.key); });
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
void
nDictionary<KEYTYPE, VALUETYPE>::Add(const KEYTYPE& key, const VALUETYPE& value)
{
    nDictPair pair;
    pair.key = key;
    pair.value = value;
    // The order is repaired later by EndAdd.
    if (this->inBeginAdd)
    {
        this->keyValuePairs.Append(pair);
        return;
    }
    // behind every pair whose key is not greater
    const uint32_t bits = KeyBits(key);
    const nDictPair* pairs = this->keyValuePairs.Begin();
    int lo = 0;
    int hi = this->keyValuePairs.Size();
    // Finds the first pair whose key is greater. For example, with keys 2, 5, 5, 9 and key 5, lo
    // ends at 3, so the new pair goes after both 5s; an empty array gives 0.
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (KeyBits(pairs[mid].key) > bits)
        {
            hi = mid;
        }
        else
        {
            lo = mid + 1;
        }
    }
    // Insert shifts the later pairs up, which changes their indices.
    this->keyValuePairs.Insert(lo, pair);
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
int
nDictionary<KEYTYPE, VALUETYPE>::FindIndex(const KEYTYPE& key) const
{
    const uint32_t bits = KeyBits(key);
    const nDictPair* pairs = this->keyValuePairs.Begin();
    // num counts the pairs still inside lo..hi. The choice of mid below keeps it equal to hi - lo
    // + 1 on both sides.
    int num = this->keyValuePairs.Size();
    int lo = 0;
    int hi = num - 1;
    while (lo <= hi)
    {
        const int half = num / 2;
        if (half)
        {
            // For example, with keys 1, 3, 5, 7 and key 7: num 4 gives mid 1 (key 3); then lo 2
            // with num 2 gives mid 2 (key 5); then lo 3 with num 1 reaches the last branch, which
            // compares pairs[3] and returns 3.
            const int mid = (num & 1) ? (lo + half) : (lo + half - 1);
            const uint32_t midBits = KeyBits(pairs[mid].key);
            if (bits < midBits)
            {
                hi = mid - 1;
                num = (num & 1) ? half : (half - 1);
            }
            else if (bits > midBits)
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
            // Reached with zero or one pair left. When keys repeat, the index found need not be
            // the first of the equal keys.
            return (num && (bits == KeyBits(pairs[lo].key))) ? lo : -1;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
bool
nDictionary<KEYTYPE, VALUETYPE>::Contains(const KEYTYPE& key) const
{
    return -1 != this->FindIndex(key);
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
VALUETYPE&
nDictionary<KEYTYPE, VALUETYPE>::GetValue(const KEYTYPE& key) const
{
    n_assert(!this->inBeginAdd);
    const int keyValuePairIndex = this->FindIndex(key);
    n_assert(-1 != keyValuePairIndex);
    // The reference is writable even though the method is const.
    return this->keyValuePairs[keyValuePairIndex].value;
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
const KEYTYPE&
nDictionary<KEYTYPE, VALUETYPE>::GetKeyAtIndex(int index) const
{
    return this->keyValuePairs[index].key;
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
VALUETYPE&
nDictionary<KEYTYPE, VALUETYPE>::GetValueAtIndex(int index) const
{
    return this->keyValuePairs[index].value;
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
void
nDictionary<KEYTYPE, VALUETYPE>::EraseAtIndex(int index)
{
    // Later pairs move down one index. The remaining pairs stay sorted, so no new sort is needed.
    this->keyValuePairs.Erase(index);
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
int
nDictionary<KEYTYPE, VALUETYPE>::Size() const
{
    return this->keyValuePairs.Size();
}

//------------------------------------------------------------------------------
template <class KEYTYPE, class VALUETYPE>
void
nDictionary<KEYTYPE, VALUETYPE>::Clear()
{
    // Leaves inBeginAdd as it is, so a bulk add in progress goes on after the clear.
    this->keyValuePairs.Clear();
}

#endif
