//------------------------------------------------------------------------------
//  RefCounted and Rtti: counts, type tests, the live-object list.
//------------------------------------------------------------------------------
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "foundation/ptr.h"
#include "foundation/rtti.h"
#include "support/testenv.h"
#include "testclasses.h"

using Foundation::RefCounted;
using Sample::SubThing;
using Sample::Thing;

TEST(Rtti, RecordsCarryTheQualifiedNameAndTheParent)
{
    // Records carry fully qualified names, and the root of the chain has no parent.
    EXPECT_STREQ("Foundation::RefCounted", RefCounted::RTTI.GetName().Get());
    EXPECT_EQ(nullptr, RefCounted::RTTI.GetParent());
    EXPECT_STREQ("Sample::SubThing", SubThing::RTTI.GetName().Get());
    // SubThing's record points to Thing's, and IsA follows this link.
    EXPECT_EQ(&Thing::RTTI, SubThing::RTTI.GetParent());
}

TEST(RefCounted, IsAFollowsTheParentsAndIsInstanceOfOnlyTheClass)
{
    Ptr<Thing> thing = Thing::Create();
    Ptr<SubThing> sub = SubThing::Create();
    Ptr<Sample::Unlisted> unlisted = Sample::Unlisted::Create();

    // GetRtti gives the record of the most derived class.
    EXPECT_EQ(&SubThing::RTTI, sub->GetRtti());
    EXPECT_TRUE(sub->IsA(&RefCounted::RTTI));
    EXPECT_TRUE(sub->IsA(&Thing::RTTI));
    EXPECT_TRUE(sub->IsA(&SubThing::RTTI));
    EXPECT_TRUE(sub->IsInstanceOf(&SubThing::RTTI));
    // IsInstanceOf compares only the exact record, while IsA also accepts each parent up to
    // RefCounted.
    EXPECT_FALSE(sub->IsInstanceOf(&Thing::RTTI));

    EXPECT_TRUE(thing->IsA(&RefCounted::RTTI));
    EXPECT_FALSE(thing->IsA(&SubThing::RTTI));
    // Unlisted derives from RefCounted only, so no link reaches Thing's record.
    EXPECT_FALSE(unlisted->IsA(&Thing::RTTI));
}

TEST(RefCountedDeathTest, CountErrorsAreFatal)
{
    // A fresh object's count is 0, so releasing it without a reference fails the positive-count
    // check.
    EXPECT_OSTREL_FATAL(Thing::Create()->Release(), "this->refCount > 0");
    // Deleting an object that a Ptr still holds fails the zero-count check, because the count is 1
    // at that point.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Thing> held = Thing::Create();
            delete held.get();
        },
        "0 == this->refCount");
}

TEST(RttiDeathTest, BadRecordsAreFatal)
{
    // A record with an empty class name is refused.
    EXPECT_OSTREL_FATAL(Foundation::Rtti("", &RefCounted::RTTI), "this->className.IsValid\\(\\)");
    // Placement new into static storage gives the record its own address before it is built, so it
    // can pass itself as parent and trip the self-parent check.
    EXPECT_OSTREL_FATAL(
        {
            // a record that names itself as its parent
            alignas(Foundation::Rtti) static unsigned char storage[sizeof(Foundation::Rtti)];
            new (storage) Foundation::Rtti("Sample::Self", reinterpret_cast<Foundation::Rtti*>(storage));
        },
        "parentClass != this");
}

// In the child, dup2 sends stdout to stderr, which EXPECT_EXIT matches. The extra AddRef gives b
// count 2 for the report. The report lists the objects in creation order, returns how many there
// are and empties the live list, so "left" is 0. _exit then ends the child without running the Ptr
// destructors.
TEST(RefCountedDeathTest, LeakReportNamesEachLiveObjectOnceAndEmptiesTheList)
{
    // runs in a child: the reported objects are left behind on purpose
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Ptr<Thing> a = Thing::Create();
            Ptr<SubThing> b = SubThing::Create();
            b->AddRef();
            const int num = RefCounted::DumpRefCountingLeaks();
            printf("reported %d, left %d\n", num, RefCounted::GetNumLiveObjects());
            fflush(stdout);
            _exit(0);
        },
        ::testing::ExitedWithCode(0),
        "Object at address '[0-9a-f]+' still referenced \\(refcount = 1\\), class 'Sample::Thing'\n"
        "Object at address '[0-9a-f]+' still referenced \\(refcount = 2\\), class 'Sample::SubThing'\n"
        "reported 2, left 0");
}

// exit runs the static destructors but not held's destructor, so the object, with count 2, is
// still on the live list at that time; the test expects the child to reach exit code 5 rather than
// abort.
TEST(RefCountedDeathTest, AnExitFromInsideTheRunLeavesTheLiveObjectsWithoutAnAssertion)
{
    // a library ending the process (Xlib on an error, say) runs the static
    // destructors while framework objects live
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Ptr<Thing> held = Thing::Create();
            held->AddRef();
            exit(5);
        },
        ::testing::ExitedWithCode(5), "");
}
