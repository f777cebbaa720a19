/*
 * Tests the growable array and its relatives (fixed array, two-dimensional grid, stack) by driving
 * each through growth, editing, copying and misuse, then checking size, capacity and contents. The
 * two helpers in the anonymous namespace copy an array into a standard vector, so whole contents
 * compare in one expectation. Fatal expectations give the failing check's text as a pattern with
 * parentheses and brackets escaped, so they depend on each check's exact wording.
 */
#include "util/narray.h"
#include "util/narray2.h"
#include "util/nfixedarray.h"
#include "util/nstack.h"
#include "util/nstring.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Reads the elements in index order through operator[], which is itself bounds-checked.
template <class T>
std::vector<T> Contents(const nArray<T>& a)
{
    std::vector<T> v;
    for (int i = 0; i < a.Size(); i++)
    {
        v.push_back(a[i]);
    }
    return v;
}

// Converts each nString through Get() into std::string, so plain string vectors can be compared.
std::vector<std::string> Texts(const nArray<nString>& a)
{
    std::vector<std::string> v;
    for (int i = 0; i < a.Size(); i++)
    {
        v.push_back(a[i].Get());
    }
    return v;
}
}

// Default growth adds 16 slots per step (16, 32, 48 over 40 appends), while DoubleGrowth doubles
// (16, 32, 64). A capacity is recorded only when it changes.
TEST(nArrayGrowth, StepsAndDoubling)
{
    nArray<int> steps;
    std::vector<int> stepCaps;
    nArray<int> doubling;
    doubling.SetFlags(nArray<int>::DoubleGrowth);
    std::vector<int> doubleCaps;
    for (int i = 0; i < 40; i++)
    {
        steps.Append(i);
        doubling.Append(i);
        if (stepCaps.empty() || stepCaps.back() != steps.Capacity())
        {
            stepCaps.push_back(steps.Capacity());
        }
        if (doubleCaps.empty() || doubleCaps.back() != doubling.Capacity())
        {
            doubleCaps.push_back(doubling.Capacity());
        }
        // The 17th append (i == 16) is the first that overflows the initial 16 slots.
        if (i == 16)
        {
            EXPECT_EQ(32, steps.Capacity());
            EXPECT_EQ(17, steps.Size());
        }
    }
    EXPECT_EQ((std::vector<int>{16, 32, 48}), stepCaps);
    EXPECT_EQ((std::vector<int>{16, 32, 64}), doubleCaps);

    // Initial capacity 0 and grow size 8: the first append allocates 8 slots, and the ninth
    // element doubles them to 16 rather than adding 8.
    nArray<int> small(0, 8);
    small.SetFlags(nArray<int>::DoubleGrowth);
    small.Append(1);
    EXPECT_EQ(8, small.Capacity());
    for (int i = 0; i < 8; i++)
    {
        small.Append(i);
    }
    EXPECT_EQ(16, small.Capacity());
    EXPECT_EQ(9, small.Size());
}

TEST(nArrayGrowth, AtGrowsStraightToIndexPlusGrowSize)
{
    // At beyond the end grows straight to index plus grow size (40 + 16 = 56) and sets the size to
    // index + 1 = 41.
    nArray<int> a;
    a.At(40) = 7;
    EXPECT_EQ(56, a.Capacity());
    EXPECT_EQ(41, a.Size());
    EXPECT_EQ(7, a[40]);

    // The third argument fills the initial slots: 10 zeros in exactly 10 slots, grow size 4. At
    // inside the size changes nothing, and Set at 12 grows to 12 + 4 = 16 slots with size 13.
    nArray<int> ten(10, 4, 0);
    ten.At(3) = 1;
    EXPECT_EQ(10, ten.Size());
    EXPECT_EQ(10, ten.Capacity());
    ten.Set(12, 5);
    EXPECT_EQ(13, ten.Size());
    EXPECT_EQ(16, ten.Capacity());
    EXPECT_EQ(5, ten[12]);
}

TEST(nArrayGrowth, DeleteDropsTheGrowSize)
{
    nArray<int> a;
    a.Append(1);
    // Delete frees the storage and also zeroes the grow size, so Append is fatal until Reallocate
    // supplies a capacity (4) and a grow size (2).
    a.Delete();
    EXPECT_EQ(0, a.Size());
    EXPECT_EQ(0, a.Capacity());
    EXPECT_EQ(0, a.GetGrowSize());
    EXPECT_OSTREL_FATAL(a.Append(2), "this->growSize > 0");
    a.Reallocate(4, 2);
    a.Append(2);
    EXPECT_EQ(4, a.Capacity());
}

TEST(nArrayEdit, InsertAndErase)
{
    nArray<nString> a;
    a.Append("a");
    a.Append("b");
    // Insert at index Size() appends, and Insert at 0 shifts everything up.
    a.Insert(2, "end");
    a.Insert(0, "x");
    EXPECT_EQ((std::vector<std::string>{"x", "a", "b", "end"}), Texts(a));

    a.Erase(1);
    EXPECT_EQ((std::vector<std::string>{"x", "b", "end"}), Texts(a));
    a.Erase(2);
    EXPECT_EQ((std::vector<std::string>{"x", "b"}), Texts(a));
    // Erase by iterator returns an iterator to the element that followed, here the new Begin.
    nArray<nString>::iterator it = a.Erase(a.Begin());
    EXPECT_EQ(a.Begin(), it);
    EXPECT_EQ((std::vector<std::string>{"b"}), Texts(a));

    // Insert accepts 0..Size() inclusive, but Erase and operator[] accept only 0..Size()-1. With
    // one element left, 3 and 1 are out of range.
    EXPECT_OSTREL_FATAL(a.Insert(3, "y"), "\\(index >= 0\\) && \\(index <= this->numElements\\)");
    EXPECT_OSTREL_FATAL(a.Erase(1), "this->elements && \\(index >= 0\\) && \\(index < this->numElements\\)");
    EXPECT_OSTREL_FATAL(a[1], "this->elements && \\(index >= 0\\) && \\(index < this->numElements\\)");
    nArray<int> empty;
    EXPECT_OSTREL_FATAL(empty.Back(), "this->elements && \\(this->numElements > 0\\)");
}

TEST(nArrayEdit, ElementsOfTheArrayItselfSurviveGrowth)
{
    // full arrays: the element passed in lives in the storage that moves
    nArray<nString> a(2, 2);
    a.Append("first string on the heap");
    a.Append("second");
    // With capacity 2, this third Append reallocates while its argument still refers to the old
    // storage. The expectations require that value to survive the move.
    a.Append(a[0]);
    a.Insert(0, a[2]);
    a.PushBack(a.Back());
    EXPECT_EQ((std::vector<std::string>{"first string on the heap", "first string on the heap", "second",
                                        "first string on the heap", "first string on the heap"}),
              Texts(a));
    // Appending the array to itself takes it from 5 to 10 elements while the source storage grows
    // under it.
    a.AppendArray(a);
    EXPECT_EQ(10, a.Size());
}

// Shared-pointer use counts show that erased and cleared slots drop their references.
TEST(nArrayEdit, SlotsLeftBehindReleaseWhatTheyHeld)
{
    auto p0 = std::make_shared<int>(0);
    auto p1 = std::make_shared<int>(1);
    auto p2 = std::make_shared<int>(2);
    nArray<std::shared_ptr<int>> a;
    a.Append(p0);
    a.Append(p1);
    a.Append(p2);
    a.Erase(1);
    // A count of 1 means only the local p1 still holds the object.
    EXPECT_EQ(1, p1.use_count());
    // p2 moved down one slot; its old slot no longer holds it
    EXPECT_EQ(2, p2.use_count());
    a.Erase(1);
    EXPECT_EQ(1, p2.use_count());
    a.Clear();
    EXPECT_EQ(1, p0.use_count());
    // Clear releases p0 but keeps the 16 slots from the first Append.
    EXPECT_EQ(16, a.Capacity());
}

TEST(nArrayEdit, ClearKeepsStorageForReuse)
{
    nArray<nString> a;
    for (int i = 0; i < 20; i++)
    {
        a.Append("a string longer than thirteen");
    }
    // Twenty appends pass the first 16 slots, so by the stepping shown above the capacity is 32.
    const int capacity = a.Capacity();
    a.Clear();
    EXPECT_EQ(0, a.Size());
    EXPECT_EQ(capacity, a.Capacity());
    // the slots are empty strings again
    a.At(5);
    EXPECT_TRUE(a[5].IsEmpty());
    // At(5) made the size 6, so this Append lands at index 6.
    a.Append("reused");
    EXPECT_STREQ("reused", a[6].Get());
}

TEST(nArrayEdit, MoveAndQuickErase)
{
    nArray<int> a;
    for (int i = 0; i < 6; i++)
    {
        a.Append(i);
    }
    // Move copies the elements from index 4 onward to index 1, and the size ends after them:
    // {0,1,2,3,4,5} becomes {0,4,5}. Moving index 1 to 3 then leaves a gap and grows the size to
    // 5.
    a.Move(4, 1);
    EXPECT_EQ((std::vector<int>{0, 4, 5}), Contents(a));
    a.Move(1, 3);
    EXPECT_EQ(5, a.Size());
    EXPECT_EQ(4, a[3]);
    EXPECT_EQ(5, a[4]);

    nArray<int> q;
    for (int i = 0; i < 5; i++)
    {
        q.Append(i * 10);
    }
    // The expected results keep the remaining order: erasing 10 from {0,10,20,30,40} shifts 20, 30
    // and 40 down.
    q.EraseQuick(1);
    EXPECT_EQ((std::vector<int>{0, 20, 30, 40}), Contents(q));
    q.EraseQuick(q.Begin() + 3);
    EXPECT_EQ((std::vector<int>{0, 20, 30}), Contents(q));
    EXPECT_EQ(2, q.FindIndex(30));
    // FindIndex returns -1 for a value that is absent.
    EXPECT_EQ(-1, q.FindIndex(10));
}

TEST(nArrayCopy, CopiesEverySetting)
{
    nArray<nString> a(4, 3);
    a.SetFlags(nArray<nString>::DoubleGrowth);
    a.Append("one");
    a.Append("two is longer than inline");
    a.Append("three");
    // through a reference, as a self-assignment reaches the operator in use
    const nArray<nString>& same = a;
    // Self-assignment must leave all three elements intact.
    a = same;
    EXPECT_EQ(3, a.Size());

    nArray<nString> b;
    b.Append("old");
    b = a;
    // b's own element and default settings give way to a's grow size 3, capacity 4 and flags.
    EXPECT_EQ(3, b.GetGrowSize());
    EXPECT_EQ(4, b.Capacity());
    EXPECT_EQ(nArray<nString>::DoubleGrowth, b.GetFlags());
    EXPECT_EQ(Texts(a), Texts(b));
    b[1] = "changed";
    // Changing b leaves a's string untouched, so the two copies keep separate strings.
    EXPECT_STREQ("two is longer than inline", a[1].Get());

    const nArray<nString> c(a);
    EXPECT_EQ(Texts(a), Texts(c));
    // The copy keeps capacity 4 rather than shrinking to the 3 elements.
    EXPECT_EQ(4, c.Capacity());

    const nArray<int> filled(3, 2, 9);
    EXPECT_EQ((std::vector<int>{9, 9, 9}), Contents(filled));
}

TEST(nFixedArray, EveryAccessIsChecked)
{
    nFixedArray<int> a;
    a.SetSize(5);
    EXPECT_EQ(5, a.Size());
    a.Fill(3);
    a[4] = 7;
    EXPECT_EQ(3, a[0]);
    EXPECT_EQ(4, a.Find(7));
    // The bounds message reports both the bad index and the size, for indices that are too high
    // and for negative ones.
    EXPECT_OSTREL_FATAL(a[5], "nFixedArray::operator\\[\\]: index out of bounds: 5, array size is 5");
    EXPECT_OSTREL_FATAL(a[-1], "nFixedArray::operator\\[\\]: index out of bounds: -1, array size is 5");

    nFixedArray<nString> names(2);
    names[1] = "a name longer than inline";
    nFixedArray<nString> copy(names);
    // After SetSize(0), indexing fails on the storage check instead of the bounds message. The
    // earlier copy keeps its own string.
    names.SetSize(0);
    EXPECT_EQ(0, names.Size());
    EXPECT_STREQ("a name longer than inline", copy[1].Get());
    EXPECT_OSTREL_FATAL(names[0], "this->elements");
}

TEST(nArray2, RowsOfWidthElements)
{
    nArray2<int> grid;
    grid.SetSize(4, 3);
    // Storage is row-major with width 4: (1,2) lies 2*4+1 = 9 elements after (0,0).
    EXPECT_EQ(9, &grid.At(1, 2) - &grid.At(0, 0));
    grid.At(3, 2) = 5;
    EXPECT_EQ(5, grid.At(3, 2));
    EXPECT_OSTREL_FATAL(grid.At(4, 0), "this->ValidIndex\\(x, y\\)");
    // SetSize needs an empty grid with both dimensions positive, and Delete empties it again.
    EXPECT_OSTREL_FATAL(grid.SetSize(2, 2), "0 == this->elements");
    grid.Delete();
    EXPECT_OSTREL_FATAL(grid.SetSize(0, 2), "\\(w > 0\\) && \\(h > 0\\)");
    grid.SetSize(2, 2);
    EXPECT_EQ(2u, grid.GetWidth());
}

TEST(nStack, LastInFirstOut)
{
    nStack<int*> pointers;
    // Pop on an empty pointer stack returns null, but Top on it is fatal.
    EXPECT_EQ(nullptr, pointers.Pop());
    EXPECT_OSTREL_FATAL(pointers.Top(), "expression: sn");

    nStack<nString> names;
    names.Push("bottom");
    names.Push("a name on the heap, pushed second");
    names.Push("top");
    EXPECT_STREQ("top", names.Top().Get());
    EXPECT_STREQ("top", names.Pop().Get());
    // Each Pop returns the element it removes, so after two pops only the bottom entry remains.
    EXPECT_STREQ("a name on the heap, pushed second", names.Pop().Get());
    EXPECT_FALSE(names.IsEmpty());
    // the rest is released with the stack
}
