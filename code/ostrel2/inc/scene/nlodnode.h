#ifndef N_LODNODE_H
#define N_LODNODE_H
//------------------------------------------------------------------------------
//  nLodNode: chooses one level of detail per instance.
//
//  The children that are transform nodes are the levels, the most detailed
//  first. Threshold i is the viewer distance from which level i + 1
//  replaces level i; at each attach the node attaches the last level whose
//  threshold the instance's distance has reached, and nothing outside the
//  window (minDistance, maxDistance). Missing thresholds are made up on
//  attach (100, then twice the last) and stay in the node.
//
//  The node never opens a scene group of its own: its own transform, view
//  lock and transform animators take no part, and it saves no transform.
//------------------------------------------------------------------------------
#include "scene/ntransformnode.h"
#include "util/narray.h"

class nClass;

class nLodNode : public nTransformNode
{
public:
    nLodNode();

    /// the scene node's commands, then the thresholds and the window
    bool SaveCmds(nPersistServer* ps) override;
    /// attaches the level of the instance's distance from the viewer
    void Attach(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    /// answers the new number of thresholds
    int AppendThreshold(float distance);
    /// the index must lie within the list
    float GetThreshold(int index) const;
    int GetNumThresholds() const { return this->thresholds.Size(); }
    void SetMinDistance(float d) { this->minDistance = d; }
    float GetMinDistance() const { return this->minDistance; }
    void SetMaxDistance(float d) { this->maxDistance = d; }
    float GetMaxDistance() const { return this->maxDistance; }

protected:
    ~nLodNode() override;

private:
    /// the transform-node children, in child order
    void CollectLevels(nArray<nTransformNode*>& levels) const;

    nArray<float> thresholds;
    float minDistance;
    float maxDistance;
    nClass* transformNodeClass;
};

#endif
