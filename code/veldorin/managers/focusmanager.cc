//------------------------------------------------------------------------------
//  managers/focusmanager.cc
//------------------------------------------------------------------------------
#include "managers/focusmanager.h"

#include "managers/entitymanager.h"
#include "properties/cameraproperty.h"
#include "properties/inputproperty.h"
#include "properties/videocameraproperty.h"

// Callers treat a null result as an entity without an input property; the cast relies on
// FindProperty matching the RTTI of InputProperty.
VL_IMPLEMENT_FACTORY(Managers::FocusManager, Game::Manager)

namespace Managers
{
N_IMPLEMENT_SINGLETON(Managers::FocusManager)

namespace
{
Properties::InputProperty* FindInputProperty(Game::Entity* entity)
{
    return static_cast<Properties::InputProperty*>(entity->FindProperty(&Properties::InputProperty::RTTI));
}

Properties::CameraProperty* FindCameraProperty(Game::Entity* entity)
{
    return static_cast<Properties::CameraProperty*>(entity->FindProperty(&Properties::CameraProperty::RTTI));
}
}

FocusManager::FocusManager()
{
    N_SINGLETON_CONSTRUCT(Managers::FocusManager);
}

FocusManager::~FocusManager()
{
    // All four pointers must be null here; SetFocusEntity(0) clears both current and both pending
    // ones, since each setter stores the null as its request.
    n_assert(!this->inputFocusEntity.isvalid());
    n_assert(!this->cameraFocusEntity.isvalid());
    n_assert(!this->newInputFocusEntity.isvalid());
    n_assert(!this->newCameraFocusEntity.isvalid());
    N_SINGLETON_DESTRUCT(Managers::FocusManager);
}


void FocusManager::OnFrame()
{
    // Pending requests are handed over here, outside the entity passes, input before camera; a
    // requested entity must still carry the matching property by now or the assertion fires.
    if (this->newInputFocusEntity.isvalid())
    {
        this->inputFocusEntity = this->newInputFocusEntity;
        this->newInputFocusEntity = 0;
        Properties::InputProperty* inputProp = FindInputProperty(this->inputFocusEntity);
        n_assert(inputProp);
        inputProp->OnObtainInputFocus();
    }
    if (this->newCameraFocusEntity.isvalid())
    {
        this->cameraFocusEntity = this->newCameraFocusEntity;
        this->newCameraFocusEntity = 0;
        Properties::CameraProperty* cameraProp = FindCameraProperty(this->cameraFocusEntity);
        n_assert(cameraProp);
        cameraProp->OnObtainCameraFocus();
    }
}

void FocusManager::SetInputFocusEntity(Game::Entity* entity)
{
    // a request for the current holder still takes the focus away first, so
    // its property sees a clean lose/obtain pair; the caller's pointer may be
    // the holder's last reference
    Ptr<Game::Entity> keep = entity;
    EntityManager* entityManager = EntityManager::Instance();
    // Every slot is checked rather than only inputFocusEntity, so a property still flagged with
    // the focus loses it even when the manager's pointer is null, for example while an earlier
    // request is pending.
    for (int i = 0; i < entityManager->GetNumEntities(); i++)
    {
        const Ptr<Game::Entity>& slot = entityManager->GetEntityAt(i);
        if (slot.isvalid())
        {
            Properties::InputProperty* inputProp = FindInputProperty(slot);
            if (inputProp && inputProp->HasInputFocus())
            {
                inputProp->OnLoseInputFocus();
            }
        }
    }
    this->inputFocusEntity = 0;
    // A null entity leaves no input focus at all after the next frame hook; until then
    // GetInputFocusEntity reads null.
    this->newInputFocusEntity = entity;
}

void FocusManager::SetCameraFocusEntity(Game::Entity* entity)
{
    // Same two-step hand-over as SetInputFocusEntity, for the camera property.
    Ptr<Game::Entity> keep = entity;
    EntityManager* entityManager = EntityManager::Instance();
    for (int i = 0; i < entityManager->GetNumEntities(); i++)
    {
        const Ptr<Game::Entity>& slot = entityManager->GetEntityAt(i);
        if (slot.isvalid())
        {
            Properties::CameraProperty* cameraProp = FindCameraProperty(slot);
            if (cameraProp && cameraProp->HasCameraFocus())
            {
                cameraProp->OnLoseCameraFocus();
            }
        }
    }
    this->cameraFocusEntity = 0;
    this->newCameraFocusEntity = entity;
}

void FocusManager::SetFocusEntity(Game::Entity* entity)
{
    // Held across both setters so the entity stays alive even if one of them drops the last other
    // reference.
    Ptr<Game::Entity> keep = entity;
    this->SetInputFocusEntity(entity);
    this->SetCameraFocusEntity(entity);
}

Game::Entity* FocusManager::GetFocusEntity() const
{
    if (!this->cameraFocusEntity.isvalid())
    {
        return 0;
    }
    // Both foci are expected on one entity whenever a camera focus exists, so code that puts the
    // two foci on different entities has to read them through the single getters instead.
    n_assert(this->cameraFocusEntity == this->inputFocusEntity);
    return this->cameraFocusEntity;
}

Game::Entity* FocusManager::GetInputFocusEntity() const
{
    return Get(this->inputFocusEntity);
}

Game::Entity* FocusManager::GetCameraFocusEntity() const
{
    return Get(this->cameraFocusEntity);
}

void FocusManager::SetFocusToNextEntity()
{
    this->SetToNextEntity(true, true);
}

void FocusManager::SetInputFocusToNextEntity()
{
    this->SetToNextEntity(false, true);
}

void FocusManager::SetCameraFocusToNextEntity()
{
    this->SetToNextEntity(true, false);
}

void FocusManager::SetToNextEntity(bool cameraFocus, bool inputFocus)
{
    n_assert(cameraFocus || inputFocus);
    const nArray<Ptr<Game::Entity>>& entities = EntityManager::Instance()->GetEntities();
    const int numSlots = entities.Size();
    if (0 == numSlots)
    {
        return;
    }
    // With both foci asked for, the camera focus is the reference. Without a holder, for example
    // while a request is still pending, refIndex stays 0 and the search starts at slot 1.
    Game::Entity* reference = cameraFocus ? Get(this->cameraFocusEntity) : Get(this->inputFocusEntity);
    int refIndex = 0;
    if (reference)
    {
        refIndex = entities.FindIndex(reference);
        if (-1 == refIndex)
        {
            // the focus entity has left the world: there is no "next"
            return;
        }
    }
    // the slots after the reference, wrapping round, ending with it
    for (int step = 1; step <= numSlots; step++)
    {
        // A counted copy keeps the entity alive while the setters run.
        Ptr<Game::Entity> entity = entities[(refIndex + step) % numSlots];
        if (!entity.isvalid())
        {
            continue;
        }
        const bool hasCamera = entity->HasProperty(&Properties::CameraProperty::RTTI);
        const bool hasInput = entity->HasProperty(&Properties::InputProperty::RTTI);
        if (cameraFocus && inputFocus)
        {
            if (hasCamera && hasInput)
            {
                this->SetFocusEntity(entity);
                return;
            }
        }
        else if (cameraFocus)
        {
            if (hasCamera)
            {
                this->SetCameraFocusEntity(entity);
                return;
            }
        }
        else if (hasInput)
        {
            this->SetInputFocusEntity(entity);
            return;
        }
    }
}

bool FocusManager::SetDefaultCameraFocusEntity()
{
    EntityManager* entityManager = EntityManager::Instance();
    if (0 == entityManager->GetNumEntities())
    {
        return false;
    }
    Game::Entity* candidate = 0;
    bool candidateHasVideoCamera = false;
    for (int i = 0; i < entityManager->GetNumEntities(); i++)
    {
        const Ptr<Game::Entity>& slot = entityManager->GetEntityAt(i);
        if (!slot.isvalid())
        {
            continue;
        }
        Properties::CameraProperty* cameraProp = FindCameraProperty(slot);
        if (0 == cameraProp)
        {
            continue;
        }
        if (cameraProp->HasCameraFocus())
        {
            // Every camera property holding the focus loses it, even on entities that end up not
            // chosen.
            cameraProp->OnLoseCameraFocus();
        }
        const bool hasVideoCamera = slot->HasProperty(&Properties::VideoCameraProperty::RTTI);
        // The first camera entity becomes the candidate and is replaced only once, by the first
        // one with a video camera; slots A (camera), B (video), C (video) give B.
        if ((0 == candidate) || (!candidateHasVideoCamera && hasVideoCamera))
        {
            candidate = slot;
            candidateHasVideoCamera = hasVideoCamera;
        }
    }
    if (0 == candidate)
    {
        return false;
    }
    // Only the pending field is set; OnFrame calls OnObtainCameraFocus on the next frame.
    this->newCameraFocusEntity = candidate;
    return true;
}
}
