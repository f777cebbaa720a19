//------------------------------------------------------------------------------
//  ky/chaingunproperty.cc
//------------------------------------------------------------------------------
#include "ky/chaingunproperty.h"

#include "game/entity.h"
#include "game/gametimesource.h"
#include "graphics/entity.h"
#include "ky/combatfx.h"
#include "ky/firemsg.h"
#include "ky/healthmsg.h"
#include "ky/healthproperty.h"
#include "managers/entitymanager.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/server.h"
#include "properties/graphicsproperty.h"
#include "vfx/server.h"
#include "variable/nvariableserver.h"

#include <cstring>

VL_IMPLEMENT_FACTORY(Properties::ChaingunProperty, Game::Property)

namespace Properties
{
// With SpinStep 0.005, a barrel starting at 0.01 needs about 58 firing frames to reach this spin,
// or about 56 frames from IdleSpin.
const float ChaingunProperty::FullSpin = 0.3f;
// The timer resets to zero rather than keeping the excess, so the real interval rounds up to whole
// frames: with 0.04 s frames, a shot fires on every third frame (0.12 s).
const double ChaingunProperty::ShotInterval = 0.1;

namespace
{
// A gun that stops firing spins down to this value; its flashes are removed only once the spin is
// no longer above it.
const float IdleSpin = 0.02f;
const float SpinStep = 0.005f;
/// how far in front of the ship the ray starts, and how far it reaches
const float RayStart = 5.0f;
const float RayLength = 2000.0f;
}

// The damage is negative because it is sent as a health change. The barrel starts at 0.01, below
// IdleSpin, so a gun that has never fired takes the remove-flashes branch at once instead of
// spinning down.
ChaingunProperty::ChaingunProperty() :
    damage(-5.0f),
    firing(false),
    isPlayer(false),
    reportedNoGraphics(false),
    shotTimer(0.0),
    angleVariable(nVariable::InvalidHandle),
    barrelAngle(0.0f),
    barrelSpin(0.01f)
{
}

ChaingunProperty::~ChaingunProperty()
{
    this->muzzleFlash[0] = 0;
    this->muzzleFlash[1] = 0;
}

bool ChaingunProperty::Accepts(Message::Msg* msg)
{
    return msg->CheckId(Message::FireMsg::Id);
}

void ChaingunProperty::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::FireMsg::Id))
    {
        const Message::FireMsg* fire = static_cast<Message::FireMsg*>(msg);
        // Slot 1 messages are accepted but ignored here; the AI uses that slot for the rockets.
        if (0 == fire->weaponSlot)
        {
            this->firing = fire->firing;
        }
    }
}

void ChaingunProperty::OnActivate()
{
    // The handle is fetched once per activation and reused by every ShowAngle call.
    this->angleVariable = nVariableServer::Instance()->GetVariableHandle("angVel");
    // a graphics property later in the blueprint has no entities yet: the
    // frames find them
    Graphics::Entity* graphicsEntity = this->FindGraphicsEntity();
    if (graphicsEntity)
    {
        this->ShowAngle(graphicsEntity, 0.0f);
    }
    // Decided once per activation from Attr::Name; it only picks which muzzle offsets
    // GetMuzzleOffset returns.
    this->isPlayer = (0 == strcmp(CombatFx::NameOf(this->GetEntity()), "Player"));
    Game::Property::OnActivate();
}

void ChaingunProperty::OnDeactivate()
{
    this->RemoveFlashes();
    Game::Property::OnDeactivate();
}

VFX::GraphicsEffect* ChaingunProperty::GetMuzzleFlash(int index) const
{
    n_assert2((0 == index) || (1 == index), "a chain gun has a left and a right flash");
    return this->muzzleFlash[index].isvalid() ? this->muzzleFlash[index].get() : 0;
}

vector3 ChaingunProperty::GetMuzzleOffset(int index) const
{
    n_assert2((0 == index) || (1 == index), "a chain gun has a left and a right flash");
    const float side = (0 == index) ? -1.0f : 1.0f;
    // Index 0 is the left flash at negative x. For the player it sits at (-4.3, -1.1, -2.9); for
    // other ships at (-5, -1, -2).
    return this->isPlayer ? vector3(side * 4.3f, -1.1f, -2.9f) : vector3(side * 5.0f, -1.0f, -2.0f);
}

Graphics::Entity* ChaingunProperty::FindGraphicsEntity() const
{
    const GraphicsProperty* graphics =
        static_cast<GraphicsProperty*>(this->GetEntity()->FindProperty(&GraphicsProperty::RTTI));
    if (graphics && (graphics->GetGraphicsEntities().Size() > 0))
    {
        return graphics->GetGraphicsEntities()[0];
    }
    return 0;
}

void ChaingunProperty::ShowAngle(Graphics::Entity* graphicsEntity, float angle) const
{
    nRenderContext& renderContext = graphicsEntity->GetRenderContext();
    // The variable is added on the first write and updated in place after that.
    nVariable* variable = renderContext.GetVariable(this->angleVariable);
    if (!variable)
    {
        renderContext.AddVariable(nVariable(this->angleVariable, angle));
        return;
    }
    n_assert2(nVariable::Float == variable->GetType(), "the shaders read the barrel's angle as a float");
    variable->SetFloat(angle);
}

void ChaingunProperty::OnBeginFrame()
{
    Game::Property::OnBeginFrame();
    if (this->firing)
    {
        // Spin-up and the shot test run in the same frame, so the first shot can fire on the frame
        // full spin is reached. The flashes start one frame later through the else branch.
        if (this->barrelSpin < FullSpin)
        {
            this->barrelSpin += SpinStep;
        }
        else
        {
            this->ShowFlashes();
        }
        // The timer also runs during spin-up and is not reset when firing stops. A spun-up gun
        // therefore usually shoots immediately.
        this->shotTimer += Game::GameTimeSource::Instance()->GetFrameTime();
        if ((this->shotTimer >= ShotInterval) && (this->barrelSpin >= FullSpin))
        {
            this->shotTimer = 0.0;
            this->FireShot();
        }
    }
    else if (this->barrelSpin > IdleSpin)
    {
        this->barrelSpin -= SpinStep;
    }
    else
    {
        this->RemoveFlashes();
    }
    // a dead ship shows no flashes, whatever its trigger says
    const HealthProperty* health =
        static_cast<HealthProperty*>(this->GetEntity()->FindProperty(&HealthProperty::RTTI));
    // This runs after the branches above, so it also removes flashes that ShowFlashes started this
    // frame.
    if (health && !health->alive)
    {
        this->RemoveFlashes();
    }

    Graphics::Entity* graphicsEntity = this->FindGraphicsEntity();
    if (graphicsEntity)
    {
        this->ShowAngle(graphicsEntity, this->barrelAngle);
    }
    else if (!this->reportedNoGraphics)
    {
        this->reportedNoGraphics = true;
        n_log_print("Properties::ChaingunProperty: entity '%s' has no graphics entity to turn the barrel of\n",
                    CombatFx::NameOf(this->GetEntity()));
    }
    // The angle written above is the one from before this frame's step.
    this->barrelAngle += this->barrelSpin;
}

void ChaingunProperty::ShowFlashes()
{
    for (int i = 0; i < 2; i++)
    {
        // A flash is replayed only when it is missing or has finished, so each side keeps at most
        // one.
        if (!this->muzzleFlash[i].isvalid() || !this->muzzleFlash[i]->IsPlaying())
        {
            matrix44 place;
            place.SetTranslation(this->GetMuzzleOffset(i));
            this->muzzleFlash[i] = CombatFx::PlayEffect("examples/ChaingunShot", place, 0.0, this->GetEntity());
        }
    }
}

void ChaingunProperty::RemoveFlashes()
{
    for (int i = 0; i < 2; i++)
    {
        if (this->muzzleFlash[i].isvalid())
        {
            VFX::Server::Instance()->RemoveEffect(this->muzzleFlash[i]);
            this->muzzleFlash[i] = 0;
        }
    }
}

void ChaingunProperty::FireShot()
{
    Game::Entity* self = this->GetEntity();
    const matrix44 transform = CombatFx::TransformOf(self);
    const vector3 position = transform.Translation();
    CombatFx::PlaySound("MGFire", position);
    const vector3 forward = transform.TransformDirection(vector3(0.0f, 0.0f, -1.0f));

    // An empty filter excludes nothing. The ray therefore starts RayStart ahead of the ship, and
    // the self check below skips the shooter itself.
    const Physics::FilterSet noFilter;
    const Physics::ContactPoint* contact = Physics::Server::Instance()->GetClosestContactAlongRay(
        position + forward * RayStart, forward * RayLength, noFilter);
    if (!contact)
    {
        return;
    }
    // the contact is the server's until its next query
    const vector3 hitPosition = contact->position;
    const Physics::Entity* physicsEntity = contact->GetEntity();
    if (physicsEntity)
    {
        // The physics entity's user data is looked up as a game entity id; a contact without an
        // entity still ricochets.
        Ptr<Game::Entity> target = Managers::EntityManager::Instance()->GetEntityById(physicsEntity->GetUserData());
        if (target.isvalid() && (target.get() != self))
        {
            Ptr<Message::HealthMsg> hit = Message::HealthMsg::Create();
            hit->amount = this->damage;
            target->SendAsync(hit);
        }
    }
    matrix44 place;
    place.SetTranslation(hitPosition);
    // The ricochet gets no entity, so it stays at the hit point for its 1.0 duration.
    CombatFx::PlayEffect("examples/ChaingunRicochet", place, 1.0, 0);
    CombatFx::PlaySound("Ric", hitPosition);
}
}
