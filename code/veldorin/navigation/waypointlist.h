/*
 * Holds a named, ordered list of points, each a position with a name of its own. Points are only
 * appended, in call order, and are read back as a whole through the const array; none is removed
 * or changed in place. Nothing checks the point names for uniqueness or emptiness, so duplicates
 * are kept as given.
 */
#ifndef NAVIGATION_WAYPOINTLIST_H
#define NAVIGATION_WAYPOINTLIST_H
//------------------------------------------------------------------------------
//  Navigation::WayPointList
//
//  A named list of named way points, for scripts and level data that
//  place routes by hand.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Navigation
{
class WayPointList : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(WayPointList)
public:
    struct WayPoint
    {
        vector3 position;
        nString name;
    };

    WayPointList();
    virtual ~WayPointList();

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void AddWayPoint(const vector3& position, const nString& pointName);
    const nArray<WayPoint>& GetWayPoints() const { return this->wayPoints; }

private:
    nString name;
    nArray<WayPoint> wayPoints;
};
}
#endif
