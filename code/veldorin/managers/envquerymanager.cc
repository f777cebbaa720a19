//------------------------------------------------------------------------------
//  managers/envquerymanager.cc
//------------------------------------------------------------------------------
#include "managers/envquerymanager.h"

#include "gfx2/ngfxserver2.h"
#include "graphics/entity.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "input/server.h"
#include "managers/entitymanager.h"
#include "mathlib/line.h"
#include "mathlib/nmath.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/server.h"
#include "ui/server.h"

VL_IMPLEMENT_FACTORY(Managers::EnvQueryManager, Game::Manager)

namespace Managers
{
N_IMPLEMENT_SINGLETON(Managers::EnvQueryManager)

const float EnvQueryManager::PickRayLength = 5000.0f;

namespace
{
/// the live game entities the physics entities belong to, each once
nArray<Ptr<Game::Entity>> LiveOwners(const nArray<Ptr<Physics::Entity>>& physicsEntities)
{
    // GetEntityById returns null for an id without a live entity, user data 0 included, so those
    // physics entities add nothing to the result.
    EntityManager* entityManager = EntityManager::Instance();
    nArray<Ptr<Game::Entity>> result;
    for (int i = 0; i < physicsEntities.Size(); i++)
    {
        // a game entity may own several physics entities
        Ptr<Game::Entity> owner = entityManager->GetEntityById(physicsEntities[i]->GetUserData());
        // FindIndex searches the result linearly, so removing duplicates costs time quadratic in
        // the number of hits. For example, three physics entities owned by 7 and one owned by 9
        // give [7, 9].
        if (owner.isvalid() && (-1 == result.FindIndex(owner)))
        {
            result.Append(owner);
        }
    }
    return result;
}
}

EnvQueryManager::EnvQueryManager() :
    entityUnderMouse(0),
    mouseIntersectionPos(0.0f, 0.0f, 0.0f),
    mouseIntersectionNormal(0.0f, 0.0f, 0.0f),
    mouseIntersection(false)
{
    N_SINGLETON_CONSTRUCT(Managers::EnvQueryManager);
}

EnvQueryManager::~EnvQueryManager()
{
    N_SINGLETON_DESTRUCT(Managers::EnvQueryManager);
}


void EnvQueryManager::OnFrame()
{
    // The reset comes before the early return, so a frame with the mouse over a GUI or window
    // reports no entity and no intersection rather than the previous frame's values.
    this->entityUnderMouse = 0;
    this->mouseIntersectionPos.Set(0.0f, 0.0f, 0.0f);
    this->mouseIntersection = false;

    // the world is not picked through a GUI
    if (nGuiServer::Instance()->IsMouseOverGui() || UI::Server::Instance()->HasWindow())
    {
        return;
    }
    const vector2& mousePos = Input::Server::Instance()->GetMousePos();
    Physics::FilterSet excludeSet;
    // The filter set is empty and excludes nothing, so the closest contact of any physics shape
    // within PickRayLength counts.
    const Physics::ContactPoint* contact =
        Physics::Server::Instance()->GetClosestContactUnderMouse(mousePos, PickRayLength, excludeSet);
    if (contact)
    {
        this->mouseIntersectionPos = contact->position;
        this->mouseIntersectionNormal = contact->upVector;
        this->mouseIntersection = true;
        // static geometry belongs to no physics entity; a physics entity may
        // belong to no game entity (user data 0)
        Physics::Entity* physicsEntity = contact->GetEntity();
        if (physicsEntity)
        {
            // Only the unique id is kept. GetEntityUnderMouse resolves it on each call, so an
            // entity removed after this hook yields null instead of a stale pointer.
            this->entityUnderMouse = physicsEntity->GetUserData();
        }
    }
}

Ptr<Game::Entity> EnvQueryManager::GetEntityUnderMouse() const
{
    return EntityManager::Instance()->GetEntityById(this->entityUnderMouse);
}

const vector3& EnvQueryManager::GetMouseIntersectionPoint() const
{
    return this->mouseIntersectionPos;
}

const vector3& EnvQueryManager::GetMouseIntersectionNormal() const
{
    return this->mouseIntersectionNormal;
}

bool EnvQueryManager::HasMouseIntersection() const
{
    return this->mouseIntersection;
}

nArray<Ptr<Game::Entity>> EnvQueryManager::GetEntitiesInSphere(const vector3& pos, float radius)
{
    nArray<Ptr<Physics::Entity>> physicsEntities;
    Physics::FilterSet excludeSet;
    Physics::Server::Instance()->GetEntitiesInSphere(pos, radius, excludeSet, physicsEntities);
    // The same filter applies as for the mouse. Owners are mapped back through LiveOwners, so each
    // live entity appears once even when several of its physics entities touch the sphere.
    return LiveOwners(physicsEntities);
}

nArray<Ptr<Game::Entity>> EnvQueryManager::GetEntitiesInBox(const vector3& scale, const matrix44& m)
{
    nArray<Ptr<Physics::Entity>> physicsEntities;
    Physics::FilterSet excludeSet;
    Physics::Server::Instance()->GetEntitiesInBox(scale, m, excludeSet, physicsEntities);
    return LiveOwners(physicsEntities);
}

void EnvQueryManager::GetEntitiesInScreenRect(const rectangle& rect, nArray<Ptr<Game::Entity>>& entities)
{
    const float width = rect.Right() - rect.Left();
    const float height = rect.Bottom() - rect.Top();
    // a rectangle without area spans no frustum (and its aspect would be a
    // division by zero)
    if ((width <= 0.0f) || (height <= 0.0f))
    {
        return;
    }
    // The frustum is aimed through the rectangle's centre. For example, left 0.2, right 0.6, top
    // 0.1 and bottom 0.5 give centre (0.4, 0.3), width 0.4, height 0.4 and aspect 1.
    const vector2 centre((rect.Left() + rect.Right()) * 0.5f, (rect.Top() + rect.Bottom()) * 0.5f);
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    const line3 ray = gfxServer->ComputeWorldMouseRay(centre, PickRayLength);
    const vector3 target = ray.End();
    // The camera's angle of view is scaled by the rectangle's width as a fraction of the screen. A
    // rectangle as wide as the screen (1.0) keeps the whole camera angle, and one of width 0.25
    // gets a quarter of it, converted to degrees.
    const float fovDegrees = n_rad2deg(gfxServer->GetCamera().GetAngleOfView()) * width;
    const float aspect = width / height;

    nArray<Ptr<Graphics::Entity>> graphicsEntities;
    Graphics::Server::Instance()->GetEntitiesInFrustum(target, fovDegrees, aspect, graphicsEntities);
    EntityManager* entityMgr = EntityManager::Instance();
    for (int i = 0; i < graphicsEntities.Size(); i++)
    {
        const int entityId = graphicsEntities[i]->GetOwnerEntityId();
        if (0 != entityId)
        {
            // Every nonzero owner id is required to be live here. Unlike LiveOwners, this path
            // neither skips nor removes duplicates, so an entity with several graphics entities in
            // the frustum is appended once for each of them.
            n_assert(entityMgr->ExistsEntityById(entityId));
            // The caller's array is never cleared, so the results are added to whatever it already
            // holds.
            entities.Append(entityMgr->GetEntityById(entityId));
        }
    }
}
}
