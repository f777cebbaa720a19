#ifndef GRAPHICS_CAMERAENTITY_H
#define GRAPHICS_CAMERAENTITY_H
//------------------------------------------------------------------------------
//  Graphics::CameraEntity
//
//  The observer a level is seen through: a projection, the view and
//  view-projection matrices derived from it and the entity's transform
//  (recomputed on first use after either changed), and the frustum test the
//  cells ask for. Its box is the view volume's, so it sits in a cell like
//  any entity. It renders nothing itself: it hands the frame to the
//  entities linked to it.
//------------------------------------------------------------------------------
#include "gfx2/ncamera2.h"
#include "graphics/entity.h"

namespace Graphics
{
class CameraEntity : public Entity
{
    VL_DECLARE_FACTORY(CameraEntity)
public:
    CameraEntity();
    virtual ~CameraEntity();

    Type GetType() const override;
    /// takes the view volume as its box; loads no resource
    void OnActivate() override;
    /// the view frustum test
    ClipStatus GetBoxClipStatus(const bbox3& box) override;
    /// makes the camera the gfx server's, then its linked entities' turn
    void OnRenderBefore() override;
    void OnRenderAfter() override;
    /// every linked entity renders
    void Render() override;
    void SetTransform(const matrix44& m) override;
    /// where another camera's view volume, placed by the transform, lies
    /// against this camera's frustum
    virtual ClipStatus GetViewFrustumClipStatus(const matrix44& transform, nCamera2& otherCamera);

    /// the box follows the new view volume
    void SetCamera(const nCamera2& c);
    nCamera2& GetCamera() { return this->camera; }
    /// recomputed first when the transform or the camera changed
    const matrix44& GetView();
    const matrix44& GetViewProjection();

private:
    void UpdateViewProjection();
    /// one of the camera's linked entities
    Entity* LinkedEntity(int index) const;

    nCamera2 camera;
    matrix44 viewProjection;
    matrix44 view;
    bool viewProjDirty;
};
}
#endif
