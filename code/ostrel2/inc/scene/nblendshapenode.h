#ifndef N_BLENDSHAPENODE_H
#define N_BLENDSHAPENODE_H
//------------------------------------------------------------------------------
//  nBlendShapeNode: a mesh that morphs between up to seven target shapes,
//  each with a weight that blend-shape animators write every frame.
//
//  Placeholder until its subsystem is built: a material node with the shape
//  weights only; no target meshes, drawing or commands of its own.
//------------------------------------------------------------------------------
#include "scene/nmaterialnode.h"

class nBlendShapeNode : public nMaterialNode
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
