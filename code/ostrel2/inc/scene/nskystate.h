#ifndef N_SKYSTATE_H
#define N_SKYSTATE_H
//------------------------------------------------------------------------------
//  nSkyState: a state of a sky element: a set of shader arguments and
//  textures that the sky node blends into its element around the state's
//  time. Shader animators may animate it; the element sees the result at
//  its next refresh. It has nothing to draw.
//------------------------------------------------------------------------------
#include "scene/nabstractshadernode.h"

class nSkyState : public nAbstractShaderNode
{
public:
    nSkyState();

    /// the shader animators first, then the transform node's attach
    void Attach(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    /// no geometry, shader or light behind it
    bool HasTransform() const override;

protected:
    ~nSkyState() override;
};

#endif
