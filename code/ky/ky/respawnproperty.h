#ifndef PROPERTIES_RESPAWNPROPERTY_H
#define PROPERTIES_RESPAWNPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::RespawnProperty
//
//  Turns its entity into a respawn point: every Message::Respawn creates
//  one entity from the world database's template and places it at the
//  point's own transform. A template the database lacks creates nothing;
//  the point says so once and keeps answering the next messages.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/property.h"
#include "util/nstring.h"

namespace Properties
{
class RespawnProperty : public Game::Property
{
    VL_DECLARE_FACTORY(RespawnProperty)
public:
    RespawnProperty();
    virtual ~RespawnProperty();

    /// Message::Respawn only
    bool Accepts(Message::Msg* msg) override;
    /// one respawn per message
    void HandleMessage(Message::Msg* msg) override;
    /// a red box at the point
    void OnRenderDebug() override;

    /// the template a respawn creates; both names must be set before
    void SetRespawnNames(const nString& category, const nString& templ);
    const nString& GetCategoryName() const { return this->categoryName; }
    const nString& GetTemplateName() const { return this->templateName; }
    /// the new, attached entity; null when the template does not exist
    Ptr<Game::Entity> Respawn();

private:
    nString categoryName;
    nString templateName;
    bool reportedMissingTemplate;
};
}
#endif
