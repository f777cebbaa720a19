//------------------------------------------------------------------------------
//  Factory: creation by class name and registration before main.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "support/testenv.h"
#include "testclasses.h"

using Foundation::Factory;
using Foundation::RefCounted;

namespace
{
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
}

TEST(Factory, CreatesARegisteredClassByItsExactName)
{
    Ptr<RefCounted> obj = Factory::Instance()->Create("Sample::SubThing");
    EXPECT_TRUE(obj->IsInstanceOf(&Sample::SubThing::RTTI));
    EXPECT_EQ(1, obj->GetRefCount());
    EXPECT_EQ(1, Sample::Thing::numAlive);

    EXPECT_TRUE(Factory::Instance()->Has("Sample::Thing"));
    EXPECT_FALSE(Factory::Instance()->Has("test::thing"));
    EXPECT_FALSE(Factory::Instance()->Has("Sample::THING"));
    EXPECT_FALSE(Factory::Instance()->Has("Sample::Unlisted"));
}

TEST(Factory, EveryCreatableClassIsRegisteredOnceBeforeMain)
{
    // Sample::Thing's header is included by several files of this program, the
    // framework classes by many files of the library
    const char* names[] = { "Sample::Thing", "Sample::SubThing", "Message::Dispatcher", "Message::Server",
                            "Message::MoveDirection", "Message::SetTransform" };
    for (const char* name : names)
    {
        EXPECT_EQ(1, CountEntries(name)) << name;
    }
    // registering again through the class is harmless
    EXPECT_TRUE(Sample::Thing::RegisterWithFactory());
    EXPECT_EQ(1, CountEntries("Sample::Thing"));
}

TEST(FactoryDeathTest, UnknownOrDuplicateNamesAreFatal)
{
    EXPECT_OSTREL_FATAL(Factory::Instance()->Create("Sample::Nothing"),
                        "programmer says: Sample::Nothing\nexpression: Has\\(className\\)");
    EXPECT_OSTREL_FATAL(Factory::Instance()->Create("test::thing"),
                        "programmer says: test::thing\nexpression: Has\\(className\\)");
    EXPECT_OSTREL_FATAL(Factory::Instance()->Add([]() -> RefCounted* { return Sample::Thing::Create(); },
                                                 "Sample::Thing"),
                        "programmer says: Sample::Thing\nexpression: !Has\\(className\\)");
}
