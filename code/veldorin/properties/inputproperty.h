#ifndef PROPERTIES_INPUTPROPERTY_H
#define PROPERTIES_INPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::InputProperty
//
//  Placeholder until the standard properties are built: ties its entity to
//  the focus manager's input focus and mirrors the focus in the entity's
//  Attr::InputFocus, so the focus survives saving and loading.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"

namespace Properties
{
class InputProperty : public Game::Property
{
    VL_DECLARE_FACTORY(InputProperty)
public:
    InputProperty();
    virtual ~InputProperty();

    int GetActiveEntityPools() const override;
    void SetupDefaultAttributes() override;
    /// takes the input focus when the entity's attribute says it had it
    void OnActivate() override;
    /// gives the input focus up when it has it
    void OnDeactivate() override;
    /// the focus manager's calls
    virtual void OnObtainInputFocus();
    virtual void OnLoseInputFocus();
    virtual bool HasInputFocus() const;
};
}
#endif
