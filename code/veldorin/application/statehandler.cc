//------------------------------------------------------------------------------
//  application/statehandler.cc
//------------------------------------------------------------------------------
#include "application/statehandler.h"

// Gives StateHandler the runtime type information that GameStateHandler::FailedInto tests through
// IsA.
VL_IMPLEMENT_RTTI(Application::StateHandler, Foundation::RefCounted)

namespace Application
{
StateHandler::StateHandler()
{
}

// A pure virtual destructor still needs this body, because each derived destructor calls it.
StateHandler::~StateHandler()
{
}

void StateHandler::OnAttachToApplication()
{
}

void StateHandler::OnRemoveFromApplication()
{
}

void StateHandler::OnStateEnter(const nString& /*prevState*/)
{
}

void StateHandler::OnStateLeave(const nString& /*nextState*/)
{
}

// The base answers an empty name, not its own name, so a handler meant to stay in its state must
// override this.
nString StateHandler::OnFrame()
{
    return nString();
}

void StateHandler::OnLoadBefore()
{
}

void StateHandler::OnLoadAfter()
{
}
}
