//------------------------------------------------------------------------------
//  navigation/waypointlist.cc
//------------------------------------------------------------------------------
#include "navigation/waypointlist.h"

VL_IMPLEMENT_FACTORY(Navigation::WayPointList, Foundation::RefCounted)

namespace Navigation
{
// The list and its name start empty.
WayPointList::WayPointList() :
    wayPoints(0, 16)
{
}

WayPointList::~WayPointList()
{
}

void WayPointList::AddWayPoint(const vector3& position, const nString& pointName)
{
    // PushBack returns the new element, which is filled in place; a repeated name is simply added
    // again.
    WayPoint& point = this->wayPoints.PushBack(WayPoint());
    point.position = position;
    point.name = pointName;
}
}
