//------------------------------------------------------------------------------
//  physics/level.cc
//------------------------------------------------------------------------------
#include "physics/level.h"

VL_IMPLEMENT_CLASS(Physics::Level, Foundation::RefCounted)

namespace Physics
{
Level::Level() :
    isActive(false)
{
}

Level::~Level()
{
    n_assert(!this->isActive);
}

void Level::OnActivate()
{
    n_assert(!this->isActive);
    this->isActive = true;
}

void Level::OnDeactivate()
{
    n_assert(this->isActive);
    this->isActive = false;
}
}
