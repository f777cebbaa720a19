#ifndef PROPERTIES_INPUTPROPERTY_H
#define PROPERTIES_INPUTPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::InputProperty
//
//  Base of every property that lets an entity act on the player's input. At
//  most one entity holds the input focus (the focus manager's); the
//  property mirrors it in the entity's Attr::InputFocus, so the focus
//  survives saving and loading: an entity loaded with the attribute set
//  asks for the focus when it is activated, and of several the last one
//  activated gets it. Subclasses do their work in their frame hooks while
//  HasInputFocus is true.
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

    /// live entities only
    int GetActiveEntityPools() const override;
    /// Attr::InputFocus false
    void SetupDefaultAttributes() override;
    /// asks for the input focus when the entity's attribute says it had it
    void OnActivate() override;
    /// gives the input focus up when it has it
    void OnDeactivate() override;
    /// takes no messages, so it leaves the queue alone
    void OnBeginFrame() override;
    /// the focus manager's calls
    virtual void OnObtainInputFocus();
    virtual void OnLoseInputFocus();
    virtual bool HasInputFocus() const;
};
}
#endif
