//------------------------------------------------------------------------------
//  nBlendShapeNode (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nblendshapenode.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nBlendShapeNode, "nmaterialnode")

nBlendShapeNode::nBlendShapeNode()
{
    for (float& w : this->weights)
    {
        w = 0.0f;
    }
}

nBlendShapeNode::~nBlendShapeNode()
{
}

void nBlendShapeNode::SetWeightAt(int index, float weight)
{
    n_assert2((index >= 0) && (index < MaxShapes), "a blend-shape node has 7 shapes");
    this->weights[index] = weight;
}

float nBlendShapeNode::GetWeightAt(int index) const
{
    n_assert2((index >= 0) && (index < MaxShapes), "a blend-shape node has 7 shapes");
    return this->weights[index];
}
