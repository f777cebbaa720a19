//------------------------------------------------------------------------------
//  Framework classes used by the foundation tests.
//------------------------------------------------------------------------------
#include "testclasses.h"

// Thing and SubThing get factory entries, while Unlisted gets only a class record, so Has finds no
// Sample::Unlisted.
VL_IMPLEMENT_FACTORY(Sample::Thing, Foundation::RefCounted)
VL_IMPLEMENT_FACTORY(Sample::SubThing, Sample::Thing)
VL_IMPLEMENT_CLASS(Sample::Unlisted, Foundation::RefCounted)

int Sample::Thing::numAlive = 0;

void Sample::SampleClasses(Foundation::Factory* factory)
{
    // The once-only registration that factory_test checks depends on AddModule answering true only
    // on the first call for "sample"; later calls register nothing.
    if (factory->AddModule("sample"))
    {
        Sample::Thing::RegisterWithFactory(factory);
        Sample::SubThing::RegisterWithFactory(factory);
    }
}
