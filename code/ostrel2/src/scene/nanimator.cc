//------------------------------------------------------------------------------
//  nAnimator
//------------------------------------------------------------------------------
#include "scene/nanimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"
#include "util/nstring.h"
#include "variable/nvariableserver.h"

N_IMPLEMENT_CLASS_CMDS(nAnimator, "nscenenode")

nAnimator::nAnimator() :
    loopType(nAnimLoopType::Loop),
    channelVarHandle(nVariable::InvalidHandle),
    channelOffsetVarHandle(nVariable::InvalidHandle)
{
    // Every animator starts bound to the channel "time", and with it to "timeOffset".
    this->SetChannel("time");
}

nAnimator::~nAnimator()
{
}

nAnimator::Type nAnimator::GetAnimatorType() const
{
    return InvalidType;
}

void nAnimator::Animate(nSceneNode* /*sceneNode*/, nRenderContext* /*renderContext*/)
{
}

void nAnimator::SetChannel(const char* name)
{
    n_assert2(name, "a channel is a variable name");
    nVariableServer* varServer = nVariableServer::Instance();
    // The name is resolved to a handle once here, and render contexts are then looked up by this
    // handle on each frame.
    this->channelVarHandle = varServer->GetVariableHandle(name);
    nString offsetName(name);
    // For example the channel "time" also takes a handle for "timeOffset"; no method here reads
    // that second handle.
    offsetName.Append("Offset");
    this->channelOffsetVarHandle = varServer->GetVariableHandle(offsetName.Get());
}

const char* nAnimator::GetChannel() const
{
    // An invalid handle gives null, which SaveCmds uses to leave out the channel command.
    if (nVariable::InvalidHandle == this->channelVarHandle)
    {
        return nullptr;
    }
    return nVariableServer::Instance()->GetVariableName(this->channelVarHandle);
}

const char* nAnimator::GetChannelForMessage() const
{
    const char* name = this->GetChannel();
    // The empty fallback keeps the %s of the log messages fed when no channel is set.
    return name ? name : "";
}

void nAnimator::ReportWrongNode(nSceneNode* sceneNode, const char* kind) const
{
    // A null node is printed as "(none)" so the message can still be formatted.
    n_log_print("*** %s: '%s' is no %s, nothing animated\n", this->GetFullName().Get(),
                sceneNode ? sceneNode->GetFullName().Get() : "(none)", kind);
}

const nVariable* nAnimator::FindChannelVar(nRenderContext* renderContext, nVariable::Type type,
                                          const char* typeName) const
{
    n_assert2(renderContext, "animators animate for a render context");
    // The variable is looked up in each render context separately, so a context that lacks it
    // skips the frame and logs on every call.
    const nVariable* var = renderContext->GetVariable(this->channelVarHandle);
    if (!var)
    {
        n_log_print("*** %s: the render context has no channel variable '%s', frame skipped\n",
                    this->GetFullName().Get(), this->GetChannelForMessage());
        return nullptr;
    }
    // A variable of the right name but of another type also skips the frame, with its own message.
    if (type != var->GetType())
    {
        n_log_print("*** %s: channel variable '%s' holds no %s, frame skipped\n", this->GetFullName().Get(),
                    this->GetChannelForMessage(), typeName);
        return nullptr;
    }
    return var;
}

bool nAnimator::GetChannelFloat(nRenderContext* renderContext, float& value) const
{
    const nVariable* var = this->FindChannelVar(renderContext, nVariable::Float, "float");
    if (var)
    {
        // On failure value keeps what the caller put in, and the return value tells whether it was
        // written.
        value = var->GetFloat();
    }
    return nullptr != var;
}

bool nAnimator::GetChannelInt(nRenderContext* renderContext, int& value) const
{
    const nVariable* var = this->FindChannelVar(renderContext, nVariable::Int, "integer");
    if (var)
    {
        value = var->GetInt();
    }
    return nullptr != var;
}
