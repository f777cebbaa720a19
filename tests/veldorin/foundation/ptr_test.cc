//------------------------------------------------------------------------------
//  Ptr: reference ownership, self-assignment and null access.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "foundation/ptr.h"
#include "support/testenv.h"
#include "testclasses.h"
#include "util/narray.h"

#include <utility>

using Sample::Thing;

TEST(Ptr, OwnsOneReferenceAndTheLastReleaseDeletes)
{
    // The live-object count is shared by the whole process, so the checks are made relative to its
    // value before the object exists.
    const int liveBefore = Foundation::RefCounted::GetNumLiveObjects();
    Thing* raw = Thing::Create();
    // A created object starts with count 0; the first Ptr to take it supplies the first reference.
    EXPECT_EQ(0, raw->GetRefCount());
    EXPECT_EQ(liveBefore + 1, Foundation::RefCounted::GetNumLiveObjects());
    {
        Ptr<Thing> p(raw);
        EXPECT_EQ(1, raw->GetRefCount());
        {
            Ptr<Thing> copy(p);
            // Copying a Ptr adds a reference to the same object, so 1 becomes 2; the end of the
            // copy's scope brings it back to 1.
            EXPECT_EQ(2, raw->GetRefCount());
        }
        EXPECT_EQ(1, raw->GetRefCount());
        EXPECT_EQ(1, Thing::numAlive);
    }
    // When the last Ptr goes, the count drops from 1 to 0, which deletes the object and takes it
    // off the live list.
    EXPECT_EQ(0, Thing::numAlive);
    EXPECT_EQ(liveBefore, Foundation::RefCounted::GetNumLiveObjects());
}

TEST(Ptr, AssigningTheHeldObjectKeepsItAlive)
{
    Ptr<Thing> p = Thing::Create();
    Thing* raw = p.get();

    // Assigning the pointer already held must not release it first, or the count would reach 0 and
    // delete the object before it is taken again; the test expects count 1 and one living Thing.
    p = raw;
    EXPECT_EQ(1, Thing::numAlive);
    EXPECT_EQ(1, p->GetRefCount());

    Ptr<Thing>& alias = p;
    // Assigning from the same Ptr through a reference is the same case, and the same counts are
    // expected.
    p = alias;
    EXPECT_EQ(1, Thing::numAlive);
    EXPECT_EQ(1, p->GetRefCount());

    // another object: the old one goes, the new one is held once
    p = Thing::Create();
    // The first Thing is released from 1 to 0 and deleted, and the new one is held, so one Thing
    // lives.
    EXPECT_EQ(1, Thing::numAlive);
    EXPECT_EQ(1, p->GetRefCount());
    EXPECT_NE(raw, p.get());

    // Assigning 0 releases the held object and leaves the Ptr null.
    p = 0;
    EXPECT_FALSE(p.isvalid());
    EXPECT_EQ(0, Thing::numAlive);
}

TEST(Ptr, MovingHandsTheReferenceOverAndReleasesTheTargetsOld)
{
    Ptr<Thing> a = Thing::Create();
    Thing* first = a.get();

    // Moving hands the one reference over: the source becomes null and the count stays 1 instead
    // of going to 2.
    Ptr<Thing> b(std::move(a));
    EXPECT_FALSE(a.isvalid());
    EXPECT_EQ(first, b.get());
    EXPECT_EQ(1, first->GetRefCount());

    // onto a Ptr that holds another object: that one goes
    Ptr<Thing> c = Thing::Create();
    EXPECT_EQ(2, Thing::numAlive);
    // c's own Thing is released when b's object moves in, so two living Things become one.
    c = std::move(b);
    EXPECT_FALSE(b.isvalid());
    EXPECT_EQ(first, c.get());
    EXPECT_EQ(1, first->GetRefCount());
    EXPECT_EQ(1, Thing::numAlive);

    // onto itself: still held once
    Ptr<Thing>& alias = c;
    // A self-move must keep the object and its single reference.
    c = std::move(alias);
    EXPECT_EQ(first, c.get());
    EXPECT_EQ(1, first->GetRefCount());

    // from a null Ptr: the held object goes
    c = Ptr<Thing>();
    // Moving a null Ptr in releases the held Thing, the last one alive.
    EXPECT_FALSE(c.isvalid());
    EXPECT_EQ(0, Thing::numAlive);
}

TEST(Ptr, ArrayOfPtrReleasesOnClearEraseAndDestruction)
{
    {
        nArray<Ptr<Thing>> things;
        for (int i = 0; i < 3; i++)
        {
            things.Append(Thing::Create());
        }
        EXPECT_EQ(3, Thing::numAlive);
        // Erasing an element destroys its Ptr and releases one Thing, 3 to 2; Clear then releases
        // the other two, and the array's own destruction releases the one appended afterwards.
        things.Erase(2);
        EXPECT_EQ(2, Thing::numAlive);
        things.Clear();
        EXPECT_EQ(0, Thing::numAlive);
        things.Append(Thing::Create());
        EXPECT_EQ(1, Thing::numAlive);
    }
    EXPECT_EQ(0, Thing::numAlive);
}

// Every pointer type meets Ptr's own comparison, so a null Ptr compares
// without the asserting conversion and no compiler finds two candidates.
TEST(Ptr, ComparesWithPlainPointersOfEveryKind)
{
    Ptr<Thing> none;
    Thing* noThing = nullptr;
    const Thing* noConstThing = nullptr;
    // A null Ptr equals a null raw pointer of either constness.
    EXPECT_EQ(none, noThing);
    EXPECT_EQ(none, noConstThing);
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(none == 0);

    Ptr<Thing> held = Sample::SubThing::Create();
    Thing* raw = held.get();
    const Thing* constRaw = raw;
    Sample::SubThing* sub = static_cast<Sample::SubThing*>(raw);
    EXPECT_EQ(held, raw);
    EXPECT_EQ(held, constRaw);
    // A SubThing pointer compares through its conversion to Thing*, so it equals the Ptr<Thing>
    // that holds the same object.
    EXPECT_EQ(held, sub);
    EXPECT_NE(held, noThing);
    EXPECT_NE(none, raw);
    EXPECT_TRUE(held != nullptr);
    EXPECT_FALSE(held == 0);
}

TEST(PtrDeathTest, NullAccessIsFatalWithTheOperatorsMessage)
{
    Ptr<Thing> p;
    EXPECT_FALSE(p.isvalid());
    // Each accessor checks for null and names itself in the fatal message; the regex escapes the
    // parentheses.
    EXPECT_OSTREL_FATAL(p->GetRefCount(), "NULL pointer access in Ptr::operator->\\(\\)!");
    EXPECT_OSTREL_FATAL(p.get(), "NULL pointer access in Ptr::get\\(\\)!");
    // The implicit conversion to Thing* also checks for null.
    EXPECT_OSTREL_FATAL(Thing* raw = p; (void)raw, "NULL pointer access in Ptr::operator TYPE\\*\\(\\)!");
}
