//------------------------------------------------------------------------------
//  Framework classes used by the foundation tests.
//------------------------------------------------------------------------------
#include "testclasses.h"

VL_IMPLEMENT_FACTORY(Sample::Thing, Foundation::RefCounted)
VL_IMPLEMENT_FACTORY(Sample::SubThing, Sample::Thing)
VL_IMPLEMENT_CLASS(Sample::Unlisted, Foundation::RefCounted)

int Sample::Thing::numAlive = 0;
