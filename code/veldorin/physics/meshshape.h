#ifndef PHYSICS_MESHSHAPE_H
#define PHYSICS_MESHSHAPE_H
//------------------------------------------------------------------------------
//  Physics::MeshShape
//
//  A stand-in, placeholder until its subsystem is built: a triangle-mesh
//  collision shape that knows its mesh file but can't load it yet, so it
//  refuses to attach. Mesh shapes have no mass; they are static level
//  geometry.
//------------------------------------------------------------------------------
#include "physics/shape.h"
#include "util/nstring.h"

namespace Physics
{
class MeshShape : public Shape
{
    VL_DECLARE_FACTORY(MeshShape)
public:
    MeshShape();
    virtual ~MeshShape();

    /// refuses: mesh files are not read yet
    bool Attach(dSpaceID spaceId) override;

    /// "ovx2" or "o3d2" file, before Attach
    void SetFilename(const nString& name) { this->filename = name; }
    const nString& GetFilename() const { return this->filename; }

private:
    nString filename;
};
}
#endif
