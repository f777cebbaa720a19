#ifndef APPLICATION_STATEHANDLER_H
#define APPLICATION_STATEHANDLER_H
//------------------------------------------------------------------------------
//  Application::StateHandler
//
//  Serves one named application state: told when the state is entered and
//  left, and runs one frame each time the main loop asks. The name a frame
//  returns is the state to run next; returning its own name stays.
//------------------------------------------------------------------------------
#include "foundation/refcounted.h"
#include "util/nstring.h"

namespace Application
{
class StateHandler : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(StateHandler)
public:
    StateHandler();
    /// concrete handlers supply their own
    virtual ~StateHandler() = 0;

    virtual void OnAttachToApplication();
    virtual void OnRemoveFromApplication();
    virtual void OnStateEnter(const nString& prevState);
    virtual void OnStateLeave(const nString& nextState);
    /// the state to run next; the base answers an empty name
    virtual nString OnFrame();
    /// around setting up a world from the database
    virtual void OnLoadBefore();
    virtual void OnLoadAfter();

    void SetName(const nString& name) { this->stateName = name; }
    const nString& GetName() const { return this->stateName; }

protected:
    nString stateName;
};
}
#endif
