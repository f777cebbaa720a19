/*
 * Tests the intrusive linked list and the containers built on lists or sorted arrays: a string
 * hash table, a hash list that keeps order and name lookup together, a sorted key array, an
 * unsigned-keyed dictionary, a byte-string hash map and a string pool. The list tests use stack
 * nodes and unlink them before scope exit, because the list and node destructors check for links
 * left behind.
 */
#include "util/ndictionary.h"
#include "util/nhashlist.h"
#include "util/nhashmap.h"
#include "util/nhashmap2.h"
#include "util/nhashnode.h"
#include "util/nkeyarray.h"
#include "util/nlist.h"
#include "util/nstrhashtable.h"
#include "util/nstrlist.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
// Walks forward from GetHead along GetSucc, collecting each node's payload pointer.
std::vector<void*> Walk(const nList& list)
{
    std::vector<void*> seen;
    for (nNode* n = list.GetHead(); n; n = n->GetSucc())
    {
        seen.push_back(n->GetPtr());
    }
    return seen;
}

// Walks backward from GetTail along GetPred.
std::vector<void*> WalkBack(const nList& list)
{
    std::vector<void*> seen;
    for (nNode* n = list.GetTail(); n; n = n->GetPred())
    {
        seen.push_back(n->GetPtr());
    }
    return seen;
}
}

TEST(nList, LinksWithoutEndTests)
{
    int a = 0, b = 0, c = 0, d = 0;
    nNode na(&a), nb(&b), nc(&c), nd(&d);
    nList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHead());
    EXPECT_EQ(nullptr, list.GetTail());
    EXPECT_EQ(nullptr, list.RemHead());
    EXPECT_EQ(nullptr, list.RemTail());

    list.AddTail(&na);
    list.AddTail(&nb);
    list.AddTail(&nc);
    EXPECT_EQ((std::vector<void*>{&a, &b, &c}), Walk(list));
    EXPECT_EQ((std::vector<void*>{&c, &b, &a}), WalkBack(list));

    list.AddHead(&nd);
    nb.Remove();
    EXPECT_FALSE(nb.IsLinked());
    // InsertAfter and InsertBefore link a node next to one already in the list, without naming the
    // list.
    nb.InsertAfter(&nc);
    EXPECT_EQ((std::vector<void*>{&d, &a, &c, &b}), Walk(list));
    nd.Remove();
    nd.InsertBefore(&nc);
    EXPECT_EQ((std::vector<void*>{&a, &d, &c, &b}), Walk(list));

    EXPECT_EQ(&na, list.RemHead());
    EXPECT_EQ(&nb, list.RemTail());
    EXPECT_EQ((std::vector<void*>{&d, &c}), Walk(list));
    nd.Remove();
    nc.Remove();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(nList, MisuseStops)
{
    // The list, declared second, is destroyed first while n is still linked, so the pattern
    // accepts either the list's or the node's check.
    EXPECT_OSTREL_FATAL(
        {
            nNode n;
            nList list;
            list.AddTail(&n);
        },
        "!this->succ|0 == this->head->succ");
    // Here the node is destroyed first, while still linked.
    EXPECT_OSTREL_FATAL(
        {
            nList list;
            nNode n;
            list.AddTail(&n);
        },
        "!this->succ");
    EXPECT_OSTREL_FATAL(
        {
            nList* list = new nList;
            list->AddTail(new nNode);
            delete list;
        },
        "0 == this->head->succ");
    // Adding a node that is already linked is refused.
    EXPECT_OSTREL_FATAL(
        {
            nList list;
            nNode* n = new nNode;
            list.AddTail(n);
            list.AddTail(n);
        },
        "!this->succ");
    EXPECT_OSTREL_FATAL(
        {
            nNode n;
            n.Remove();
        },
        "this->succ");
}

// DeleteAllNodes deletes every heap node and leaves the list empty, for string nodes and plain
// nodes alike.
TEST(nList, DeleteAllNodesDeletesEachOnce)
{
    nStrList list;
    list.AddTail(new nStrNode("first node with a long name"));
    list.AddTail(new nStrNode("second"));
    list.DeleteAllNodes();
    EXPECT_TRUE(list.IsEmpty());

    nList plain;
    plain.AddTail(new nNode);
    plain.AddTail(new nNode);
    plain.DeleteAllNodes();
    EXPECT_TRUE(plain.IsEmpty());
}

TEST(nStrHashTable, WeightedByteSum)
{
    nStrHashTable table(64);
    // 97 x 1 + 98 x 2 = 293, and 293 mod 64 = 37
    EXPECT_EQ(37, table.Bucket("ab"));
    // The empty name sums to 0, and bytes from 0x80 count as unsigned (0xE9 is 233).
    EXPECT_EQ(0, table.Bucket(""));
    EXPECT_EQ((0xE9 * 1 + 'x' * 2) % 64, table.Bucket("\xE9x"));
    // very long names still land in a bucket
    const std::string huge(100000, '\xFF');
    const int bucket = table.Bucket(huge.c_str());
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 64);
}

TEST(nStrHashTable, CollidingNamesAreAllFound)
{
    nStrHashTable table(4);
    // "a" = 97 and "e" = 101 both land in bucket 1 of 4
    ASSERT_EQ(table.Bucket("a"), table.Bucket("e"));
    nStrNode a("a"), e("e"), a2("a"), b("b");
    table.Add(&a);
    table.Add(&e);
    table.Add(&b);
    // Colliding names share a bucket, and Find still tells them apart by full name.
    EXPECT_EQ(&a, table.Find("a"));
    EXPECT_EQ(&e, table.Find("e"));
    EXPECT_EQ(nullptr, table.Find("i"));
    // an equal name added later is found first
    table.Add(&a2);
    EXPECT_EQ(&a2, table.Find("a"));
    // Removing a2 also unlinks it from the table, so the older "a" is found again.
    a2.Remove();
    EXPECT_EQ(&a, table.Find("a"));
    a.Remove();
    e.Remove();
    b.Remove();
}

TEST(nHashList, OrderAndLookup)
{
    // Order follows AddHead and AddTail, while Find goes through the hash buckets. Both views must
    // agree as nodes are renamed or removed.
    nHashList list(8);
    nHashNode one("one"), two("two"), three("three and a long name");
    list.AddTail(&one);
    list.AddTail(&two);
    list.AddHead(&three);

    std::vector<std::string> names;
    for (nHashNode* n = list.GetHead(); n; n = n->GetSucc())
    {
        names.push_back(n->GetName());
    }
    EXPECT_EQ((std::vector<std::string>{"three and a long name", "one", "two"}), names);
    EXPECT_EQ(&two, list.Find("two"));
    EXPECT_EQ(nullptr, list.Find("four"));

    // renaming a listed node moves it to its new name's bucket
    two.SetName("deux");
    EXPECT_EQ(nullptr, list.Find("two"));
    EXPECT_EQ(&two, list.Find("deux"));

    one.Remove();
    EXPECT_EQ(nullptr, list.Find("one"));
    EXPECT_FALSE(one.IsLinked());
    // an unlisted node only changes its name
    one.SetName("uno");
    EXPECT_STREQ("uno", one.GetName());
    EXPECT_EQ(nullptr, list.Find("uno"));

    // RemHead and RemTail also take the nodes out of the lookup.
    EXPECT_EQ(&three, list.RemHead());
    EXPECT_EQ(nullptr, list.Find("three and a long name"));
    EXPECT_EQ(&two, list.RemTail());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(nHashList, DeleteAllNodesLeavesTheTableEmpty)
{
    struct Named : public nHashNode
    {
        explicit Named(const char* n) : nHashNode(n), payload("payload that lives on the heap") {}
        nString payload;
    };
    nHashList list(4);
    list.AddTail(new Named("a"));
    list.AddTail(new Named("e"));
    list.AddTail(new Named("i"));
    // DeleteAllNodesAs is given the derived type to delete the nodes as, so Named and its string
    // member go too. The name table is emptied as well.
    list.DeleteAllNodesAs<Named>();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.Find("a"));
}

TEST(nKeyArray, EqualKeysKeepInsertionOrder)
{
    nKeyArray<char> ka;
    EXPECT_FALSE(ka.HasKey(5));
    // FindIndex on an empty array is fatal, while HasKey just returns false.
    EXPECT_OSTREL_FATAL(ka.FindIndex(5), "this->elements.Size\\(\\) > 0");

    ka.Add(5, 'a');
    ka.Add(3, 'b');
    ka.Add(5, 'c');
    ka.Add(1, 'd');
    ka.Add(-7, 'e');
    ASSERT_EQ(5, ka.Size());
    // Keys are sorted ascending, and an equal key goes after those already present, so 'a' stays
    // before 'c' under key 5.
    const int keys[] = {-7, 1, 3, 5, 5};
    const char elms[] = {'e', 'd', 'b', 'a', 'c'};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(keys[i], ka.GetKeyAt(i));
        EXPECT_EQ(elms[i], ka.GetElementAt(i));
    }
    EXPECT_EQ('b', ka.GetElement(3));
    EXPECT_EQ(-1, ka.FindIndex(4));
    // GetElement demands a present key, and GetElementAt a valid index.
    EXPECT_OSTREL_FATAL(ka.GetElement(4), "this->HasKey\\(key\\)");
    EXPECT_OSTREL_FATAL(ka.GetElementAt(5), "\\(index >= 0\\) && \\(index < this->elements.Size\\(\\)\\)");

    ka.RemoveByIndex(0);
    EXPECT_FALSE(ka.HasKey(-7));
    EXPECT_EQ(4, ka.Size());
}

// Randomized check of the halving search. For sizes 1 to 40 with keys in -100..99, each inserted
// key is found at an index holding it, and every other probe in -102..102 gives -1. The fixed seed
// makes failures repeatable.
TEST(nKeyArray, HalvingFindsEveryKeyAndNoOther)
{
    std::mt19937 rng(1234);
    for (int n = 1; n <= 40; n++)
    {
        nKeyArray<int> ka(0, 8);
        std::vector<int> keys;
        for (int i = 0; i < n; i++)
        {
            const int key = int(rng() % 200) - 100;
            keys.push_back(key);
            ka.Add(key, key * 10);
        }
        for (int probe = -102; probe <= 102; probe++)
        {
            const bool present = std::find(keys.begin(), keys.end(), probe) != keys.end();
            const int index = ka.FindIndex(probe);
            ASSERT_EQ(present, index != -1) << "n " << n << " key " << probe;
            if (present)
            {
                EXPECT_EQ(probe, ka.GetKeyAt(index));
                EXPECT_EQ(probe * 10, ka.GetElement(probe));
            }
        }
    }
}

TEST(nDictionary, KeysCompareUnsigned)
{
    nDictionary<int, nString> dict;
    EXPECT_EQ(-1, dict.FindIndex(1));
    dict.Add(int(0x80000000u), "top bit");
    dict.Add(1, "one");
    dict.Add(-1, "all bits");
    dict.Add(7, "seven");
    ASSERT_EQ(4, dict.Size());
    // Keys are ordered by their unsigned bit pattern: 1, 7, 0x80000000, and -1 (all bits set)
    // last.
    EXPECT_EQ(1, dict.GetKeyAtIndex(0));
    EXPECT_EQ(7, dict.GetKeyAtIndex(1));
    EXPECT_EQ(int(0x80000000u), dict.GetKeyAtIndex(2));
    EXPECT_EQ(-1, dict.GetKeyAtIndex(3));
    EXPECT_STREQ("top bit", dict.GetValue(int(0x80000000u)).Get());
    EXPECT_STREQ("all bits", dict.GetValue(-1).Get());
    EXPECT_EQ(-1, dict.FindIndex(2));
    EXPECT_OSTREL_FATAL(dict.GetValue(2), "-1 != keyValuePairIndex");
}

TEST(nDictionary, BulkAddSortsOnceAtTheEnd)
{
    nDictionary<uint, int> dict;
    // Between BeginAdd and EndAdd, lookups are refused. EndAdd sorts once, and the values show the
    // two 5s keep insertion order (1 before 4).
    dict.BeginAdd();
    const uint keys[] = {900, 5, 0xFFFFFFF0u, 40, 5, 77};
    for (int i = 0; i < 6; i++)
    {
        dict.Add(keys[i], i);
    }
    EXPECT_OSTREL_FATAL(dict.GetValue(5), "!this->inBeginAdd");
    dict.EndAdd();
    const uint sorted[] = {5, 5, 40, 77, 900, 0xFFFFFFF0u};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(sorted[i], dict.GetKeyAtIndex(i));
    }
    // equal keys keep the order they were added in
    EXPECT_EQ(1, dict.GetValueAtIndex(0));
    EXPECT_EQ(4, dict.GetValueAtIndex(1));
    EXPECT_EQ(2, dict.GetValue(0xFFFFFFF0u));
}

TEST(nHashMap2, HashOfByteStrings)
{
    // Fixed expected hashes pin the function down, and the empty input hashes to 0.
    EXPECT_EQ(0u, nHashMap2<>::Hash("", 0));
    EXPECT_EQ(3392050242u, nHashMap2<>::Hash("a", 1));
    EXPECT_EQ(1172708952u, nHashMap2<>::Hash("ab", 2));
    // bytes from 0x80 count as negative values
    EXPECT_EQ(13776397u, nHashMap2<>::Hash("\x80\xFF", 2));
}

TEST(nHashMap2, GrowsAndStillFindsEveryKey)
{
    nHashMap2<double> map(0.0);
    map.Rehash(32);
    EXPECT_EQ(32u, map.GetBucketCount());

    const uint64_t pairKey = 0x0000123400005678ull;
    // Add returns a reference to the value, inserting the default 0.0 for a new key. It serves for
    // both insertion and lookup, and repeated calls for one key return the same slot.
    map.Add(&pairKey, sizeof(pairKey)) = 1.5;
    EXPECT_EQ(1.5, map.Add(&pairKey, sizeof(pairKey)));
    EXPECT_EQ(&map.Add(&pairKey, sizeof(pairKey)), &map.Add(&pairKey, sizeof(pairKey)));

    for (uint64_t k = 1; k < 49; k++)
    {
        map.Add(&k, sizeof(k)) = double(k);
    }
    EXPECT_EQ(49u, map.GetEntryCount());
    EXPECT_EQ(32u, map.GetBucketCount());
    // 49 entries are more than 32 x 1.5: the 50th doubles the buckets
    const uint64_t fiftieth = 1000;
    map.Add(&fiftieth, sizeof(fiftieth)) = 50.0;
    EXPECT_EQ(64u, map.GetBucketCount());
    EXPECT_EQ(50u, map.GetEntryCount());

    for (uint64_t k = 1; k < 49; k++)
    {
        // After doubling to 64 buckets, every earlier key still finds its value, and re-adding
        // them does not raise the count.
        EXPECT_EQ(double(k), map.Add(&k, sizeof(k))) << k;
    }
    EXPECT_EQ(1.5, map.Add(&pairKey, sizeof(pairKey)));
    EXPECT_EQ(50.0, map.Add(&fiftieth, sizeof(fiftieth)));
    EXPECT_EQ(50u, map.GetEntryCount());

    // keys differing only in length are different keys; the empty key works
    EXPECT_EQ(0.0, map.Add("ab", 1));
    EXPECT_EQ(0.0, map.Add("", 0));
    map.Add("", 0) = 3.0;
    // A null pointer with length 0 names the same empty key as "".
    EXPECT_EQ(3.0, map.Add(nullptr, 0));

    // Asking for fewer buckets leaves the 64 in place.
    map.Rehash(16);
    EXPECT_EQ(64u, map.GetBucketCount());
}

TEST(nHashMap, StringsAreStoredOnce)
{
    nHashMap map;
    EXPECT_EQ(0, map.Size());
    EXPECT_EQ(-1, map.Find("hello"));
    // Add stores a string and returns its index, giving the same index for an equal string. Find
    // returns -1 for an unknown one.
    const int hello = map.Add("hello");
    const int world = map.Add("a much longer string than inline");
    EXPECT_EQ(hello, map.Add("hello"));
    EXPECT_NE(hello, world);
    EXPECT_EQ(world, map.Find("a much longer string than inline"));
    EXPECT_STREQ("hello", map.GetString(hello).Get());
    EXPECT_EQ(2, map.Size());
}
