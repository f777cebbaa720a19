#ifndef N_ABSTRACTCAMERANODE_H
#define N_ABSTRACTCAMERANODE_H
//------------------------------------------------------------------------------
//  nAbstractCameraNode: a scene node that renders one section of the render
//  path from a view of its own. The scene server asks it for a view and a
//  projection matrix (RenderCamera), pushes them and renders the section.
//  The concrete classes compute the two matrices; this one computes none.
//------------------------------------------------------------------------------
#include "scene/ntransformnode.h"
#include "util/nstring.h"

class nAbstractCameraNode : public nTransformNode
{
public:
    nAbstractCameraNode();

    bool SaveCmds(nPersistServer* ps) override;
    bool HasCamera() const override;
    /// false: no view of its own
    bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                      const matrix44& projectionMatrix) override;

    void SetRenderPathSection(const nString& s) { this->renderPathSection = s; }
    const nString& GetRenderPathSection() const { return this->renderPathSection; }
    /// the result of the last RenderCamera()
    const matrix44& GetViewMatrix() const { return this->viewMatrix; }
    const matrix44& GetProjectionMatrix() const { return this->projectionMatrix; }

protected:
    ~nAbstractCameraNode() override;

    matrix44 viewMatrix;
    matrix44 projectionMatrix;
    nString renderPathSection;
};

#endif
