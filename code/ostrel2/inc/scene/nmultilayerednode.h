#ifndef N_MULTILAYEREDNODE_H
#define N_MULTILAYEREDNODE_H
//------------------------------------------------------------------------------
//  nMultiLayeredNode: a shape node for materials of up to six texture
//  layers. Before drawing it hands the current shader the layers'
//  texture-coordinate stretch factors: the first ones together in
//  "MLPUVStretch" (row by row in a matrix that is otherwise the identity),
//  and the second set one matrix each in "UVStretch0".."UVStretch4".
//
//  The stretch factors start at 1, which leaves coordinates unchanged.
//------------------------------------------------------------------------------
#include "scene/nshapenode.h"

class nMultiLayeredNode : public nShapeNode
{
public:
    enum
    {
        MaxLayers = 6,
    };

    nMultiLayeredNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// the stretch matrices on the current shader, then the mesh group
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    /// layer 0..5
    void SetUVStretch(int layer, float f);
    float GetUVStretch(int layer) const;
    void SetDx7UVStretch(int layer, float f);
    float GetDx7UVStretch(int layer) const;
    /// layers in use, at most 6
    void SetTexCount(int num);
    int GetTexCount() const { return this->texCount; }
    /// stored and saved; drawing does not read it
    void SetPartIndex(int i) { this->partIndex = i; }
    int GetPartIndex() const { return this->partIndex; }

protected:
    ~nMultiLayeredNode() override;

    float uvStretch[MaxLayers];
    float dx7uvStretch[MaxLayers];
    int texCount;
    int partIndex;
};

#endif
