//------------------------------------------------------------------------------
//  Factory: creation by class name and registration by module.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "application/frameworkclasses.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "support/testenv.h"
#include "testclasses.h"

using Foundation::Factory;
using Foundation::RefCounted;

namespace
{
// Scans every slot of the factory's class list and counts exact matches through nString equality,
// so a name added twice gives 2, and an unknown or differently cased name gives 0.
int CountEntries(const char* name)
{
    int num = 0;
    for (int i = 0; i < Factory::Instance()->GetNumClasses(); i++)
    {
        if (Factory::Instance()->GetClassNameAt(i) == nString(name))
        {
            num++;
        }
    }
    return num;
}

/// what start-up registers, and the test classes
class Factory_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory is one object for the whole process, so SetUp repeats these registrations
        // before every test; each module must be added only on its first call.
        FrameworkClasses(Factory::Instance());
        Sample::SampleClasses(Factory::Instance());
    }
};
}

TEST_F(Factory_, CreatesARegisteredClassByItsExactName)
{
    // The test expects a Ptr taking the created object to hold its only reference, so the count is
    // 1.
    Ptr<RefCounted> obj = Factory::Instance()->Create("Sample::SubThing");
    EXPECT_TRUE(obj->IsInstanceOf(&Sample::SubThing::RTTI));
    EXPECT_EQ(1, obj->GetRefCount());
    // Constructing a SubThing runs Thing's constructor, which raises Sample::Thing::numAlive; the
    // expected 1 needs earlier tests to have left no Thing alive.
    EXPECT_EQ(1, Sample::Thing::numAlive);

    EXPECT_TRUE(Factory::Instance()->Has("Sample::Thing"));
    EXPECT_FALSE(Factory::Instance()->Has("test::thing"));
    // Has matches the whole registered name, case included, so lower-case or upper-case variants
    // of Sample::Thing are not found.
    EXPECT_FALSE(Factory::Instance()->Has("Sample::THING"));
    // Unlisted has a class record but no factory entry.
    EXPECT_FALSE(Factory::Instance()->Has("Sample::Unlisted"));
}

TEST_F(Factory_, EveryCreatableClassIsRegisteredOnce)
{
    // start-up may run again in one process: a module registers once
    FrameworkClasses(Factory::Instance());
    Sample::SampleClasses(Factory::Instance());
    const char* names[] = { "Sample::Thing", "Sample::SubThing", "Message::Dispatcher", "Message::Server",
                            "Message::MoveDirection", "Message::SetTransform" };
    for (const char* name : names)
    {
        EXPECT_EQ(1, CountEntries(name)) << name;
    }
    // Beyond the listed names, every registered name must also occur once, so a duplicate anywhere
    // in the list fails here.
    for (int i = 0; i < Factory::Instance()->GetNumClasses(); i++)
    {
        const nString& name = Factory::Instance()->GetClassNameAt(i);
        EXPECT_EQ(1, CountEntries(name.Get())) << name.Get();
    }
}

TEST(FactoryDeathTest, UnknownOrDuplicateNamesAreFatal)
{
    // Create on a name that Has rejects is fatal; the message carries the name and the failed
    // check, with the parentheses escaped for the regex.
    EXPECT_OSTREL_FATAL(Factory::Instance()->Create("Sample::Nothing"),
                        "programmer says: Sample::Nothing\nexpression: Has\\(className\\)");
    EXPECT_OSTREL_FATAL(Factory::Instance()->Create("test::thing"),
                        "programmer says: test::thing\nexpression: Has\\(className\\)");
    // Calling SampleClasses first makes sure Sample::Thing is registered in the dying process, so
    // the following Add is a duplicate and trips the !Has(className) check.
    EXPECT_OSTREL_FATAL(Sample::SampleClasses(Factory::Instance());
                        Factory::Instance()->Add([]() -> RefCounted* { return Sample::Thing::Create(); },
                                                 "Sample::Thing"),
                        "programmer says: Sample::Thing\nexpression: !Has\\(className\\)");
}
