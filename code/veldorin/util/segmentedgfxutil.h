#ifndef UTIL_SEGMENTEDGFXUTIL_H
#define UTIL_SEGMENTEDGFXUTIL_H
//------------------------------------------------------------------------------
//  SegmentedGfxUtil
//
//  Placeholder until the graphics layer is built: one graphics entity for the
//  whole resource, since resources are not read yet to find their segments.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "mathlib/matrix.h"
#include "util/narray.h"
#include "util/nstring.h"

class SegmentedGfxUtil
{
public:
    SegmentedGfxUtil();

    /// the entities placed at the transform; attached to the current
    /// graphics level when asked
    nArray<Ptr<Graphics::Entity>> CreateGraphicsEntities(const nString& resourceName, const matrix44& transform,
                                                         bool attachToLevel);
};
#endif
