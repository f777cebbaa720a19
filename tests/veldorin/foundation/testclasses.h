#ifndef TESTS_VELDORIN_FOUNDATION_TESTCLASSES_H
#define TESTS_VELDORIN_FOUNDATION_TESTCLASSES_H
//------------------------------------------------------------------------------
//  Small framework classes for the foundation tests: they count their living
//  instances, so a test sees exactly when an object is deleted.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "foundation/refcounted.h"

namespace Sample
{
class Thing : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Thing)
public:
    Thing() { numAlive++; }
    virtual ~Thing() { numAlive--; }

    static int numAlive;
};

class SubThing : public Thing
{
    VL_DECLARE_FACTORY(SubThing)
public:
    SubThing() {}
    virtual ~SubThing() {}
};

/// has a record but cannot be created by name
class Unlisted : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Unlisted)
public:
    virtual ~Unlisted() {}
};

/// registers Thing and SubThing with the factory, once per process
void SampleClasses(Foundation::Factory* factory);
}
#endif
