//------------------------------------------------------------------------------
//  physics/composite.cc
//------------------------------------------------------------------------------
#include "physics/composite.h"

#include <cmath>

// Groups one object's rigid bodies, joints and static shapes into three fixed-size arrays and
// drives them as a unit. Each group is filled by Begin(num), then exactly num Adds, then End, and
// asserts check that order. Attach puts everything into the given world and spaces; Detach is only
// legal while attached. The frame hooks share the stored transform: OnFrameBefore saves it as
// prevTransform, OnStepAfter re-derives it from the first body, and OnFrameAfter compares the two
// to set the moved flag.
VL_IMPLEMENT_FACTORY(Physics::Composite, Foundation::RefCounted)

namespace Physics
{
// The tolerance is compared element by element: an element that changes by 0.0005 counts as no
// move, while one that changes by 0.002 counts as a move.
const float Composite::TransformChangeTolerance = 0.001f;

//------------------------------------------------------------------------------
Composite::Composite() :
    transformChanged(false),
    transformWasSet(false),
    curBodyIndex(0),
    curJointIndex(0),
    curShapeIndex(0),
    entity(nullptr),
    inBeginBodies(false),
    inBeginJoints(false),
    inBeginShapes(false),
    isAttached(false)
{
}

//------------------------------------------------------------------------------
Composite::~Composite()
{
    // Detaching first takes the bodies, joints and shapes out of the simulation before the last
    // references below are dropped.
    if (this->IsAttached())
    {
        this->Detach();
    }
    // joints first: they hold their bodies
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        this->jointArray[i] = nullptr;
    }
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i] = nullptr;
    }
}

//------------------------------------------------------------------------------
//  Filling
//------------------------------------------------------------------------------
void Composite::BeginBodies(int num)
{
    n_assert(!this->inBeginBodies);
    // Every held body is released before any resizing, so a refill with the same count starts from
    // empty slots and not from stale bodies.
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i] = nullptr;
    }
    if (num != this->bodyArray.Size())
    {
        this->bodyArray.SetSize(num);
    }
    // Starting from slot 0, AddBody fills the slots in the order it is called.
    this->curBodyIndex = 0;
    this->inBeginBodies = true;
}

void Composite::AddBody(RigidBody* body)
{
    n_assert(this->inBeginBodies);
    n_assert(body);
    this->bodyArray[this->curBodyIndex] = body;
    this->curBodyIndex++;
    // The body's back-pointer lets it reach the composite that now owns it.
    body->SetComposite(this);
}

void Composite::EndBodies()
{
    n_assert(this->inBeginBodies);
    // Filling must match the declared count exactly; for example, BeginBodies(3) followed by only
    // two AddBody calls fails here.
    n_assert(this->bodyArray.Size() == this->curBodyIndex);
    this->inBeginBodies = false;
}

void Composite::BeginJoints(int num)
{
    n_assert(!this->inBeginJoints);
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        this->jointArray[i] = nullptr;
    }
    if (num != this->jointArray.Size())
    {
        this->jointArray.SetSize(num);
    }
    this->curJointIndex = 0;
    this->inBeginJoints = true;
}

void Composite::AddJoint(Joint* joint)
{
    n_assert(this->inBeginJoints);
    n_assert(joint);
    this->jointArray[this->curJointIndex] = joint;
    this->curJointIndex++;
}

void Composite::EndJoints()
{
    n_assert(this->inBeginJoints);
    n_assert(this->jointArray.Size() == this->curJointIndex);
    this->inBeginJoints = false;
}

void Composite::BeginShapes(int num)
{
    n_assert(!this->inBeginShapes);
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i] = nullptr;
    }
    if (num != this->shapeArray.Size())
    {
        this->shapeArray.SetSize(num);
    }
    this->curShapeIndex = 0;
    this->inBeginShapes = true;
}

void Composite::AddShape(Shape* shape)
{
    n_assert(this->inBeginShapes);
    n_assert(shape);
    this->shapeArray[this->curShapeIndex] = shape;
    this->curShapeIndex++;
}

void Composite::EndShapes()
{
    n_assert(this->inBeginShapes);
    n_assert(this->shapeArray.Size() == this->curShapeIndex);
    this->inBeginShapes = false;
}

//------------------------------------------------------------------------------
//  Queries
//------------------------------------------------------------------------------
RigidBody* Composite::GetFirstBody() const
{
    return (this->bodyArray.Size() > 0) ? this->bodyArray[0].get() : nullptr;
}

bool Composite::HasBodyWithName(const nString& name) const
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i]->GetName() == name)
        {
            return true;
        }
    }
    return false;
}

RigidBody* Composite::GetBodyByName(const nString& name) const
{
    // Asking for a name that no body has is a precondition violation and not a null result. When
    // names repeat, the first body in array order wins.
    n_assert(this->HasBodyWithName(name));
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i]->GetName() == name)
        {
            return this->bodyArray[i];
        }
    }
    return nullptr;
}

RigidBody* Composite::GetBodyByUniqueId(int id) const
{
    // Id 0 is never looked up and always gives null.
    if (0 == id)
    {
        return nullptr;
    }
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i]->GetUniqueId() == id)
        {
            return this->bodyArray[i];
        }
    }
    return nullptr;
}

bool Composite::HasLinkType(RigidBody::LinkType linkType) const
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i]->IsLinkValid(linkType))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
//  Simulation
//------------------------------------------------------------------------------
/**
    A composite without bodies attaches no joints: there is nothing for
    them to hold. Its joints then stay detached, which Detach and
    SetTransform respect.
*/
void Composite::Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID staticSpaceId)
{
    n_assert(!this->IsAttached());
    // Joints are attached only when bodies exist, so in a composite without bodies the joints stay
    // detached. Detach and SetTransform handle that case by checking each joint.
    if (this->bodyArray.Size() > 0)
    {
        for (int i = 0; i < this->bodyArray.Size(); i++)
        {
            RigidBody* body = this->bodyArray[i];
            // Each body's world pose is its initial transform times the composite transform. For
            // example, an initial offset of (0,1,0) with the composite at translation (5,0,0) puts
            // the body at (5,1,0).
            body->Attach(worldId, dynamicSpaceId, body->GetInitialTransform() * this->transform);
        }
        for (int i = 0; i < this->jointArray.Size(); i++)
        {
            // Each joint receives the whole composite transform and no second body space, and
            // derives its world anchor and axes from that transform.
            this->jointArray[i]->Attach(worldId, nullptr, this->transform);
        }
    }
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i];
        shape->SetTransform(this->transform);
        // A shape that fails to attach is only logged, and the composite still counts as attached.
        // Detach therefore checks each shape on its own.
        if (!shape->Attach(staticSpaceId))
        {
            n_log_print("Composite::Attach(): Failed to open a static shape!\n");
        }
    }
    this->isAttached = true;
}

//------------------------------------------------------------------------------
void Composite::Detach()
{
    n_assert(this->IsAttached());
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->Detach();
    }
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        // These joints are detached only if Attach actually attached them, which it skips for a
        // composite without bodies.
        if (this->jointArray[i]->IsAttached())
        {
            this->jointArray[i]->Detach();
        }
    }
    // a shape that refused to attach has nothing to detach
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        if (this->shapeArray[i]->IsAttached())
        {
            this->shapeArray[i]->Detach();
        }
    }
    this->isAttached = false;
}

//------------------------------------------------------------------------------
void Composite::SetTransform(const matrix44& m)
{
    this->transform = m;
    // The flag is set even while the composite is detached, so OnFrameAfter reports the explicit
    // move for this frame regardless of the tolerance.
    this->transformWasSet = true;
    if (!this->isAttached)
    {
        return;
    }
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        RigidBody* body = this->bodyArray[i];
        // This uses the same composition as Attach, so a moved composite keeps every body at its
        // original offset.
        body->SetTransform(body->GetInitialTransform() * m);
    }
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        if (this->jointArray[i]->IsAttached())
        {
            this->jointArray[i]->UpdateTransform(m);
        }
    }
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetTransform(m);
    }
}

//------------------------------------------------------------------------------
void Composite::SetEnabled(bool b)
{
    // Only bodies carry the enabled state; joints and static shapes are not touched.
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEnabled(b);
    }
}

//------------------------------------------------------------------------------
bool Composite::IsEnabled() const
{
    // The first body stands for all of them, because SetEnabled gives every body the same value.
    return (0 == this->bodyArray.Size()) || this->bodyArray[0]->IsEnabled();
}

//------------------------------------------------------------------------------
void Composite::SetEntity(Entity* e)
{
    n_assert(e);
    this->entity = e;
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEntity(e);
    }
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetEntity(e);
    }
}

//------------------------------------------------------------------------------
void Composite::RenderDebug()
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->RenderDebug();
    }
    for (int i = 0; i < this->jointArray.Size(); i++)
    {
        this->jointArray[i]->RenderDebug();
    }
    const matrix44 identity;
    for (int i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->RenderDebug(identity);
    }
}

//------------------------------------------------------------------------------
//  Hooks
//------------------------------------------------------------------------------
void Composite::OnFrameBefore()
{
    if (this->isAttached)
    {
        // The snapshot taken here is what ComputeTransformChanged compares against at the end of
        // the frame, so the order of the hooks within a frame matters.
        this->prevTransform = this->transform;
        this->transformChanged = false;
        for (int i = 0; i < this->bodyArray.Size(); i++)
        {
            this->bodyArray[i]->OnFrameBefore();
        }
    }
}

void Composite::OnStepBefore()
{
    if (this->isAttached)
    {
        for (int i = 0; i < this->bodyArray.Size(); i++)
        {
            this->bodyArray[i]->OnStepBefore();
        }
    }
}

void Composite::OnStepAfter()
{
    if (!this->isAttached)
    {
        return;
    }
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->OnStepAfter();
    }
    if (this->bodyArray.Size() > 0)
    {
        RigidBody* first = this->bodyArray[0];
        // This inverts the placement done by Attach, so an unmoved first body gives back the same
        // composite transform. Composites without bodies keep whatever SetTransform stored.
        this->transform = first->GetInverseInitialTransform() * first->GetTransform();
    }
}

void Composite::OnFrameAfter()
{
    if (this->isAttached)
    {
        this->transformChanged = this->ComputeTransformChanged();
    }
    // The explicit-move flag only lasts for one frame, and it is cleared even while the composite
    // is detached.
    this->transformWasSet = false;
}

//------------------------------------------------------------------------------
bool Composite::ComputeTransformChanged() const
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        // An enabled body counts as moving, so no matrix comparison is done while any body is
        // enabled.
        if (this->bodyArray[i]->IsEnabled())
        {
            return true;
        }
    }
    if (this->transformWasSet)
    {
        return true;
    }
    // Only the first three columns of each row are compared. A translation of (0,0,0.002) at row
    // 3, column 2 counts as a move, while one of 0.0005 does not.
    for (int row = 0; row < 4; row++)
    {
        for (int col = 0; col < 3; col++)
        {
            if (std::fabs(this->transform.m[row][col] - this->prevTransform.m[row][col]) > TransformChangeTolerance)
            {
                return true;
            }
        }
    }
    return false;
}
}
