//------------------------------------------------------------------------------
//  ky/respawnproperty.cc
//------------------------------------------------------------------------------
#include "ky/respawnproperty.h"

#include "attr/attributes.h"
#include "gfx2/ngfxserver2.h"
#include "ky/combatfx.h"
#include "ky/respawn.h"
#include "managers/entitymanager.h"

VL_IMPLEMENT_FACTORY(Properties::RespawnProperty, Game::Property)

namespace Properties
{
// The flag starts false so the first missing template is reported; it is handed to
// CombatFx::MakeFromTemplate on every respawn, so later misses stay quiet.
RespawnProperty::RespawnProperty() :
    reportedMissingTemplate(false)
{
}

RespawnProperty::~RespawnProperty()
{
}

bool RespawnProperty::Accepts(Message::Msg* msg)
{
    // A RespawnProperty accepts only Respawn messages, so other messages never reach
    // HandleMessage.
    return msg->CheckId(Message::Respawn::Id);
}

void RespawnProperty::HandleMessage(Message::Msg* msg)
{
    if (msg->CheckId(Message::Respawn::Id))
    {
        // The entity that Respawn returns is not kept; a missing template simply makes this
        // message do nothing.
        this->Respawn();
    }
}

void RespawnProperty::SetRespawnNames(const nString& category, const nString& templ)
{
    this->categoryName = category;
    this->templateName = templ;
}

Ptr<Game::Entity> RespawnProperty::Respawn()
{
    // These are assertions, not checks: respawning before SetRespawnNames is a programming error,
    // unlike a template the database lacks.
    n_assert(this->templateName.IsValid());
    n_assert(this->categoryName.IsValid());
    Ptr<Game::Entity> entity = CombatFx::MakeFromTemplate(this->categoryName, this->templateName,
                                                          "Properties::RespawnProperty", this->GetEntity(),
                                                          this->reportedMissingTemplate);
    if (!entity.isvalid())
    {
        return entity;
    }
    // The transform is set before AttachEntity, so the new entity enters the world at the point
    // and not at the template's own transform.
    entity->SetMatrix44(Attr::Transform, CombatFx::TransformOf(this->GetEntity()));
    Managers::EntityManager::Instance()->AttachEntity(entity);
    return entity;
}

void RespawnProperty::OnRenderDebug()
{
    // inside the game server's shape bracket
    nGfxServer2::Instance()->DrawShape(nGfxServer2::Box, CombatFx::TransformOf(this->GetEntity()),
                                       vector4(1.0f, 0.0f, 0.0f, 0.5f));
}
}
