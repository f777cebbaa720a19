#ifndef UTIL_SEGMENTEDGFXUTIL_H
#define UTIL_SEGMENTEDGFXUTIL_H
//------------------------------------------------------------------------------
//  SegmentedGfxUtil
//
//  Makes the graphics entities of one graphics resource. A resource whose
//  "model" node has segment children (transform nodes marked with the
//  scene-node hint 4) becomes one entity per segment, named
//  "<resource>/model/<segment>", with the shadow "<resource>/shadow/
//  <segment>" where the "shadow" node has a child of that name; any other
//  resource becomes one entity. Segments let the cell tree place the parts
//  of a large object apart.
//
//  Entities made without attaching them keep their resource loaded by this
//  object until it goes, so a loader can make many before attaching them.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "graphics/resource.h"
#include "mathlib/matrix.h"
#include "util/narray.h"
#include "util/nstring.h"

class SegmentedGfxUtil
{
public:
    /// the hint bit that marks a segment node
    enum { SegmentHint = 4 };

    SegmentedGfxUtil();
    /// releases the resources it kept
    ~SegmentedGfxUtil();

    /// the entities placed at the transform; attached to the current
    /// graphics level when asked
    nArray<Ptr<Graphics::Entity>> CreateGraphicsEntities(const nString& resourceName, const matrix44& transform,
                                                         bool attachToLevel);

private:
    SegmentedGfxUtil(const SegmentedGfxUtil&) = delete;
    SegmentedGfxUtil& operator=(const SegmentedGfxUtil&) = delete;

    nArray<Ptr<Graphics::Resource>> resources;
};
#endif
