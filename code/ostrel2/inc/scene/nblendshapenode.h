#ifndef N_BLENDSHAPENODE_H
#define N_BLENDSHAPENODE_H
//------------------------------------------------------------------------------
//  nBlendShapeNode: a mesh that morphs between up to seven target shapes,
//  each with a weight that blend-shape animators write every frame.
//
//  Placeholder until its subsystem is built: the shape weights only; no
//  meshes, material, drawing or commands.
//------------------------------------------------------------------------------
#include "scene/nscenenode.h"

class nBlendShapeNode : public nSceneNode
{
public:
    enum
    {
        MaxShapes = 7,
    };

    nBlendShapeNode();

    void SetWeightAt(int index, float weight);
    float GetWeightAt(int index) const;

protected:
    ~nBlendShapeNode() override;

    float weights[MaxShapes];
};

#endif
