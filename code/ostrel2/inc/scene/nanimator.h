#ifndef N_ANIMATOR_H
#define N_ANIMATOR_H
//------------------------------------------------------------------------------
//  nAnimator: a scene node that changes the node listing it, once per
//  render context, from a variable of the context (its channel, normally
//  the time).
//
//  A node calls the animators of its list whose type matches the phase it
//  is in: transform animators before a transform node computes its matrix,
//  shader animators before a material node sets its per-instance values,
//  blend-shape animators before a blend-shape node draws. An animator keeps
//  no per-context state: every call recomputes its result from the channel.
//------------------------------------------------------------------------------
#include "scene/nscenenode.h"
#include "util/nanimlooptype.h"
#include "variable/nvariable.h"

class nAnimator : public nSceneNode
{
public:
    enum Type
    {
        /// never invoked by type (skin animators are called by their nodes)
        InvalidType = 0,
        Transform = 1,
        Shader = 2,
        BlendShape = 3,
    };

    nAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    virtual Type GetAnimatorType() const;
    /// changes the scene node (or the context's overrides) for this context
    virtual void Animate(nSceneNode* sceneNode, nRenderContext* renderContext);

    /// the context variable read as input; also names "<name>Offset"
    void SetChannel(const char* name);
    /// null when the channel handle is invalid
    const char* GetChannel() const;
    nVariable::Handle GetChannelVarHandle() const { return this->channelVarHandle; }
    nVariable::Handle GetChannelOffsetVarHandle() const { return this->channelOffsetVarHandle; }
    void SetLoopType(nAnimLoopType::Type t) { this->loopType = t; }
    nAnimLoopType::Type GetLoopType() const { return this->loopType; }

protected:
    ~nAnimator() override;
    /// The context's channel value when it holds a float (an int); otherwise
    /// a message naming the animator and false, and the caller skips the
    /// frame.
    bool GetChannelFloat(nRenderContext* renderContext, float& value) const;
    bool GetChannelInt(nRenderContext* renderContext, int& value) const;
    /// the channel's name for messages, never null
    const char* GetChannelForMessage() const;

    /// the node as the kind the animator changes; a message and null for
    /// any other node
    template <class NODE>
    NODE* NodeAs(nSceneNode* sceneNode, const char* kind) const
    {
        NODE* node = dynamic_cast<NODE*>(sceneNode);
        if (!node)
        {
            this->ReportWrongNode(sceneNode, kind);
        }
        return node;
    }
    void ReportWrongNode(nSceneNode* sceneNode, const char* kind) const;
    /// the channel variable when the context holds it with that type, else
    /// the message and null
    const nVariable* FindChannelVar(nRenderContext* renderContext, nVariable::Type type, const char* typeName) const;

    nAnimLoopType::Type loopType;
    nVariable::Handle channelVarHandle;
    nVariable::Handle channelOffsetVarHandle;
};

#endif
