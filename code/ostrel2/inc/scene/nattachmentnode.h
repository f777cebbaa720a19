#ifndef N_ATTACHMENTNODE_H
#define N_ATTACHMENTNODE_H
//------------------------------------------------------------------------------
//  nAttachmentNode: a transform node that follows one joint of the skinned
//  character drawn by its parent skin shape node; its children (a weapon,
//  a light, any subtree) move with the animated skeleton.
//
//  Its model matrix is its own matrix, times the joint's scaled model-space
//  matrix, times the skin shape node's model matrix. The joint's matrix is
//  taken at every render from the second one on: the first render after
//  the joint was chosen (as when the object file was read) still uses the
//  previous matrix. Without a joint the node is a plain transform node; a
//  joint index outside the character's skeleton is reported once and the
//  node keeps its last matrix.
//------------------------------------------------------------------------------
#include "scene/ntransformnode.h"

class nCharJoint;

class nAttachmentNode : public nTransformNode
{
public:
    nAttachmentNode();

    /// the transform node's commands, then the joint when one is set
    bool SaveCmds(nPersistServer* ps) override;
    /// runs the transform animators and hands the joint-following model
    /// matrix to the scene server
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                         const matrix44& parentMatrix) override;

    /// the node's matrix in the skin shape node's model space
    virtual void UpdateFinalTransform();
    /// the node has no lookup of joints by name: does nothing
    virtual void SetJointByName(const char* name);
    /// only under a skin shape node; elsewhere it logs an error and
    /// changes nothing
    virtual void SetJointByIndex(int index);

    bool IsJointSet() const { return this->jointSet; }
    int GetJointIndex() const { return this->jointIndex; }
    const matrix44& GetFinalMatrix() const { return this->finalMatrix; }

protected:
    ~nAttachmentNode() override;
    /// the joint in the parent's skeleton; null while the parent has no
    /// skeleton, or (reported once) when the index lies outside it
    const nCharJoint* FindJoint();

    matrix44 finalMatrix;
    bool jointUpdate;
    bool jointSet;
    int jointIndex;
    bool jointReported;
};

#endif
