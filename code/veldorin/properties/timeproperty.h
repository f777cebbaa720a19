#ifndef PROPERTIES_TIMEPROPERTY_H
#define PROPERTIES_TIMEPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::TimeProperty
//
//  Keeps Attr::Time at the game time passed since the property was last
//  activated: it starts from 0 and stands still while the game time source
//  is paused.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class TimeProperty : public Game::Property
{
    VL_DECLARE_FACTORY(TimeProperty)
public:
    TimeProperty();
    virtual ~TimeProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// Attr::Time 0
    void SetupDefaultAttributes() override;
    /// notes the game time
    void OnActivate() override;
    /// Attr::Time; the property takes no messages, so it leaves the queue alone
    void OnBeginFrame() override;

private:
    double attachTime;
};
}
#endif
