//------------------------------------------------------------------------------
//  physics/shape.cc
//------------------------------------------------------------------------------
#include "physics/shape.h"

#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "physics/server.h"

VL_IMPLEMENT_RTTI(Physics::Shape, Foundation::RefCounted)

namespace Physics
{
namespace
{
// the running Collide query, for its ODE callback; queries don't nest
const FilterSet* collideFilterSet = nullptr;
// collideResult is also the in-use flag: Collide asserts it is null on entry and sets both
// pointers back to null once dSpaceCollide2 returns.
nArray<ContactPoint>* collideResult = nullptr;
}

//------------------------------------------------------------------------------
Shape::Shape(Type t) :
    type(t),
    materialType(MaterialTable::StringToMaterialType("Metal")),
    rigidBody(nullptr),
    entityId(0),
    numCollisions(0),
    categoryBits(2),
    collideBits(0xffffffff),
    odeGeomId(nullptr),
    odeSpaceId(nullptr)
{
    // The mass starts zeroed, so GetMass answers an empty mass before the first Attach; the
    // default filter gives category bit 2 and lets the shape be tested against any category.
    dMassSetZero(&this->mass);
}

//------------------------------------------------------------------------------
Shape::~Shape()
{
    // A shape that still holds its geom destroys it here, so no geom is left whose user data
    // points at a deleted shape.
    if (this->IsAttached())
    {
        this->Detach();
    }
}

//------------------------------------------------------------------------------
/**
    The base part of every Attach: the subclass creates its geom only when
    this answers true.
*/
bool Shape::Attach(dSpaceID /*spaceId*/)
{
    n_assert2(!this->IsAttached(), "a shape is attached once");
    // shapes without volume or density keep no mass
    dMassSetZero(&this->mass);
    // The warning is skipped while no materials are loaded; the material type itself is left
    // unchanged, and the message names material 0.
    if (!MaterialTable::IsValidType(this->materialType) && (MaterialTable::GetNumMaterials() > 0))
    {
        n_log_print("Shape::Attach(): unknown material type %d, using material '%s'!\n", this->materialType,
                    MaterialTable::MaterialTypeToString(0).Get());
    }
    // Always true here; the subclasses create their geom only after checking this answer.
    return true;
}

//------------------------------------------------------------------------------
void Shape::Detach()
{
    n_assert(this->IsAttached());
    n_assert(0 != this->odeGeomId);
    // also takes the geom out of its space
    dGeomDestroy(this->odeGeomId);
    // Both ids are cleared because dGeomDestroy already removed the geom from its space:
    // IsAttached turns false, and a later AttachToSpace finds no stale space.
    this->odeGeomId = nullptr;
    this->odeSpaceId = nullptr;
}

//------------------------------------------------------------------------------
void Shape::AttachGeom(dGeomID geomId, dSpaceID spaceId)
{
    n_assert(0 != geomId);
    n_assert(!this->IsAttached());
    if (this->rigidBody)
    {
        // the transform becomes the geom's offset from the body, which it follows
        n_assert2(this->rigidBody->IsAttached(), "a body's shapes attach after the body");
        // ODE accepts an offset only on a geom that is already bound to a body, so the binding has
        // to come first.
        dGeomSetBody(geomId, this->rigidBody->GetOdeBodyId());
        const vector3 pos = this->transform.Translation();
        dGeomSetOffsetPosition(geomId, pos.x, pos.y, pos.z);
        dMatrix3 rotation;
        MatrixToOdeRotation(this->transform, rotation);
        dGeomSetOffsetRotation(geomId, rotation);
    }
    else
    {
        // Without a body, the transform is the world placement of the geom.
        SetGeomTransform(geomId, this->transform);
    }
    this->odeGeomId = geomId;
    // Bits set through SetCategoryBits or SetCollideBits while the shape was detached reach the
    // geom only here.
    dGeomSetCategoryBits(this->odeGeomId, this->categoryBits);
    dGeomSetCollideBits(this->odeGeomId, this->collideBits);
    // This user data is how OdeCollideCallback maps a geom back to its Shape.
    dGeomSetData(this->odeGeomId, this);
    // The geom joins a space last, so it is never in a space before its placement and filter bits
    // are set.
    this->AttachToSpace(spaceId);
}

//------------------------------------------------------------------------------
void Shape::AttachToSpace(dSpaceID spaceId)
{
    // A geom lives in at most one space, so RemoveFromSpace must run before the geom is moved to
    // another.
    n_assert(0 == this->odeSpaceId);
    n_assert(0 != this->odeGeomId);
    this->odeSpaceId = spaceId;
    dSpaceAdd(spaceId, this->odeGeomId);
}

//------------------------------------------------------------------------------
void Shape::RemoveFromSpace()
{
    n_assert(0 != this->odeSpaceId);
    n_assert(0 != this->odeGeomId);
    dSpaceRemove(this->odeSpaceId, this->odeGeomId);
    this->odeSpaceId = nullptr;
}

//------------------------------------------------------------------------------
void Shape::SetTransform(const matrix44& m)
{
    // For a body's shape the new transform is only stored; the geom's offset set in AttachGeom
    // stays as it was.
    this->transform = m;
    // a body's shape follows the body through its geometry transform
    if ((nullptr == this->rigidBody) && this->IsAttached())
    {
        SetGeomTransform(this->odeGeomId, m);
    }
}

//------------------------------------------------------------------------------
void Shape::SetEntity(Entity* e)
{
    // Only the id is kept, so the shape never keeps the entity alive; a null entity stores 0,
    // which GetEntity and OnCollide treat as none.
    this->entityId = e ? e->GetUniqueId() : 0;
}

//------------------------------------------------------------------------------
Entity* Shape::GetEntity() const
{
    // the registry goes with the server at shut-down, and the entities with it
    if ((0 == this->entityId) || !Server::HasInstance())
    {
        return nullptr;
    }
    // This answers null once the entity has unregistered, even though the shape still holds its
    // id.
    return Server::Instance()->FindEntityByUniqueId(this->entityId);
}

//------------------------------------------------------------------------------
void Shape::SetNumCollisions(int v)
{
    n_assert(v >= 0);
    this->numCollisions = v;
}

//------------------------------------------------------------------------------
int Shape::GetNumCollisions() const
{
    n_assert(numCollisions >= 0);
    return this->numCollisions;
}

//------------------------------------------------------------------------------
void Shape::SetCategoryBits(uint32_t bits)
{
    this->categoryBits = bits;
    // The bits are cached for a detached shape and applied at AttachGeom; an attached shape
    // updates its geom at once.
    if (this->IsAttached())
    {
        dGeomSetCategoryBits(this->odeGeomId, bits);
    }
}

//------------------------------------------------------------------------------
void Shape::SetCollideBits(uint32_t bits)
{
    this->collideBits = bits;
    if (this->IsAttached())
    {
        dGeomSetCollideBits(this->odeGeomId, bits);
    }
}

//------------------------------------------------------------------------------
bool Shape::OnCollide(Shape* shape)
{
    n_assert(shape);
    // A shape without an entity, or a pair of shapes from the same entity, is accepted without
    // asking; for example, two shapes that both carry entityId 7 answer true.
    if ((0 == this->entityId) || (shape->entityId == this->entityId))
    {
        return true;
    }
    Entity* own = this->GetEntity();
    // An entity that is no longer registered can't refuse, so the pair is accepted.
    return own ? own->OnCollide(shape) : true;
}

//------------------------------------------------------------------------------
vector4 Shape::GetDebugColor() const
{
    if (nullptr == this->rigidBody)
    {
        return vector4(1.0f, 1.0f, 0.0f, 0.3f);
    }
    // A body that is detached draws blue, the same as a disabled one.
    if (this->rigidBody->IsAttached() && this->rigidBody->IsEnabled())
    {
        return vector4(0.0f, 1.0f, 0.0f, 0.75f);
    }
    return vector4(0.0f, 0.0f, 1.0f, 0.75f);
}

//------------------------------------------------------------------------------
void Shape::RenderDebug(const matrix44& /*parentMatrix*/)
{
}

//------------------------------------------------------------------------------
void Shape::TransformMass()
{
    // The rotation comes first because dMassRotate also rotates the centre of mass about the
    // origin; rotating after the translation would swing the offset around.
    dMatrix3 rotation;
    MatrixToOdeRotation(this->transform, rotation);
    dMassRotate(&this->mass, rotation);
    const vector3 pos = this->transform.Translation();
    dMassTranslate(&this->mass, pos.x, pos.y, pos.z);
}

//------------------------------------------------------------------------------
void Shape::MatrixToOdeRotation(const matrix44& m, dMatrix3 rotation)
{
    // row vectors here, column vectors in ODE: the rotation is transposed
    for (int row = 0; row < 3; row++)
    {
        for (int col = 0; col < 3; col++)
        {
            // For example, m.m[0][1], the y component of the x-axis row, lands in rotation[4],
            // which is ODE's row 1, column 0.
            rotation[row * 4 + col] = m.m[col][row];
        }
        // A dMatrix3 is stored as 3 rows of 4, and the fourth entry of each row is padding, set to
        // 0 here.
        rotation[row * 4 + 3] = 0.0;
    }
}

//------------------------------------------------------------------------------
void Shape::OdeRotationToMatrix(const dReal* rotation, matrix44& m)
{
    // This is the inverse of MatrixToOdeRotation; only the upper 3 x 3 part is written, so the
    // translation and the rest of m keep their values.
    for (int row = 0; row < 3; row++)
    {
        for (int col = 0; col < 3; col++)
        {
            m.m[col][row] = float(rotation[row * 4 + col]);
        }
    }
}

//------------------------------------------------------------------------------
void Shape::SetGeomTransform(dGeomID geom, const matrix44& m)
{
    const vector3 pos = m.Translation();
    dGeomSetPosition(geom, pos.x, pos.y, pos.z);
    dMatrix3 rotation;
    MatrixToOdeRotation(m, rotation);
    dGeomSetRotation(geom, rotation);
}

//------------------------------------------------------------------------------
void Shape::Collide(const FilterSet& excludeSet, nArray<ContactPoint>& result)
{
    n_assert2(this->IsAttached(), "only an attached shape can touch others");
    n_assert2(nullptr == collideResult, "shape queries don't nest");
    // The result is emptied first, so contacts from an earlier query never mix in.
    result.Clear();
    // The filter and result travel through file statics because the ODE callback carries a single
    // data pointer, which here is the querying shape.
    collideFilterSet = &excludeSet;
    collideResult = &result;
    // The common space is passed as a geom, so dSpaceCollide2 pairs this geom with each geom or
    // subspace inside it.
    dSpaceCollide2(reinterpret_cast<dGeomID>(Server::Instance()->GetOdeCommonSpaceId()), this->odeGeomId, this,
                   &OdeCollideCallback);
    // Both pointers are cleared so that the next Collide passes the nesting assert.
    collideFilterSet = nullptr;
    collideResult = nullptr;
}

//------------------------------------------------------------------------------
void Shape::OdeCollideCallback(void* data, dGeomID o1, dGeomID o2)
{
    // When either side is a space, the query recurses into it with the same data, so nested spaces
    // are searched down to single geoms.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &OdeCollideCallback);
        return;
    }
    // the querying geom also sits in a space of the level
    if (o1 == o2)
    {
        return;
    }
    Shape* self = static_cast<Shape*>(data);
    // The side that isn't the querying shape's geom is the other one, and its user data is the
    // Shape set in AttachGeom.
    Shape* otherShape = static_cast<Shape*>(dGeomGetData((dGeomGetData(o1) == self) ? o2 : o1));
    n_assert(0 != otherShape);
    // CheckShape answering true means the shape is excluded, and it adds no contact.
    if (collideFilterSet->CheckShape(otherShape))
    {
        return;
    }
    dContact contact;
    // Only one contact is requested per pair, so each touched shape adds at most one point.
    if (dCollide(self->odeGeomId, otherShape->odeGeomId, 1, &contact.geom, sizeof(dContact)) > 0)
    {
        ContactPoint point;
        point.position.Set(float(contact.geom.pos[0]), float(contact.geom.pos[1]), float(contact.geom.pos[2]));
        point.upVector.Set(float(contact.geom.normal[0]), float(contact.geom.normal[1]),
                           float(contact.geom.normal[2]));
        point.depth = float(contact.geom.depth);
        // The other shape's entity and body are recorded only as unique ids, with 0 when it has
        // none.
        point.entityId = otherShape->entityId;
        point.rigidBodyId = otherShape->rigidBody ? otherShape->rigidBody->GetUniqueId() : 0;
        point.materialType = otherShape->materialType;
        collideResult->Append(point);
    }
}
}
