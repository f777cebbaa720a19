//------------------------------------------------------------------------------
//  physics/composite.cc
//------------------------------------------------------------------------------
#include "physics/composite.h"

VL_IMPLEMENT_FACTORY(Physics::Composite, Foundation::RefCounted)

namespace Physics
{
Composite::Composite() :
    curBodyIndex(0),
    inBeginBodies(false),
    isAttached(false),
    entity(nullptr)
{
}

Composite::~Composite()
{
    if (this->isAttached)
    {
        this->Detach();
    }
}

void Composite::Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID /*staticSpaceId*/)
{
    n_assert(!this->IsAttached());
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        RigidBody* body = this->bodyArray[i];
        body->Attach(worldId, dynamicSpaceId, body->GetInitialTransform() * this->transform);
    }
    this->isAttached = true;
}

void Composite::Detach()
{
    n_assert(this->IsAttached());
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->Detach();
    }
    this->isAttached = false;
}

void Composite::BeginBodies(int num)
{
    n_assert(!this->inBeginBodies);
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i] = nullptr;
    }
    if (num != this->bodyArray.Size())
    {
        this->bodyArray.SetSize(num);
    }
    this->curBodyIndex = 0;
    this->inBeginBodies = true;
}

void Composite::AddBody(RigidBody* body)
{
    n_assert(this->inBeginBodies);
    n_assert(body);
    this->bodyArray[this->curBodyIndex] = body;
    this->curBodyIndex++;
    body->SetComposite(this);
}

void Composite::EndBodies()
{
    n_assert(this->inBeginBodies);
    n_assert(this->bodyArray.Size() == this->curBodyIndex);
    this->inBeginBodies = false;
}

RigidBody* Composite::GetFirstBody() const
{
    return (this->bodyArray.Size() > 0) ? this->bodyArray[0].get() : nullptr;
}

RigidBody* Composite::GetBodyByUniqueId(int id) const
{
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

void Composite::SetTransform(const matrix44& m)
{
    this->transform = m;
    if (this->isAttached)
    {
        for (int i = 0; i < this->bodyArray.Size(); i++)
        {
            RigidBody* body = this->bodyArray[i];
            body->SetTransform(body->GetInitialTransform() * m);
        }
    }
}

void Composite::SetEnabled(bool b)
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEnabled(b);
    }
}

bool Composite::IsEnabled() const
{
    return (0 == this->bodyArray.Size()) || this->bodyArray[0]->IsEnabled();
}

void Composite::SetEntity(Entity* e)
{
    n_assert(e);
    this->entity = e;
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEntity(e);
    }
}

void Composite::RenderDebug()
{
    for (int i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->RenderDebug();
    }
}

void Composite::OnFrameBefore()
{
    if (this->isAttached)
    {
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
        this->transform = first->GetInverseInitialTransform() * first->GetTransform();
    }
}

void Composite::OnFrameAfter()
{
}
}
