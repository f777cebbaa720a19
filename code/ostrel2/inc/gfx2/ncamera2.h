#ifndef N_CAMERA2_H
#define N_CAMERA2_H
//------------------------------------------------------------------------------
//  nCamera2: the projection of a camera, as a value: perspective (angle of
//  view, aspect, near, far), orthogonal (width, height, near, far) or a
//  projection matrix given directly.
//
//  The projection, its inverse and the shadow projection are derived
//  lazily: every setter of a projection field marks them (and the view
//  volume) dirty, and the getters bring them up to date. The shadow
//  projection moves both clip planes toward the eye by shadowOffset, so
//  shadow volumes drawn with it do not fight with the depth of the scene.
//------------------------------------------------------------------------------
#include "mathlib/bbox.h"
#include "mathlib/matrix.h"

class nCamera2
{
public:
    enum Type
    {
        Perspective = 0,
        Orthogonal = 1,
        /// the projection is set directly; only its inverse is derived
        ProjectionMatrix = 2,
    };

    /// where a box lies relative to the view volume
    enum ClipStatus
    {
        Outside = 0,
        Inside = 1,
        Clipped = 2,
    };

    nCamera2();
    /// the angle of view in degrees
    nCamera2(float aovDegrees, float aspect, float nearp, float farp);

    void SetType(Type t);
    Type GetType() const { return this->type; }
    /// vertical angle of view in radians
    void SetAngleOfView(float a);
    float GetAngleOfView() const { return this->angleOfView; }
    void SetAspectRatio(float a);
    float GetAspectRatio() const { return this->aspectRatio; }
    void SetNearPlane(float v);
    float GetNearPlane() const { return this->nearPlane; }
    void SetFarPlane(float v);
    float GetFarPlane() const { return this->farPlane; }
    /// orthogonal view size
    void SetWidth(float w);
    float GetWidth() const { return this->width; }
    void SetHeight(float h);
    float GetHeight() const { return this->height; }
    void SetShadowOffset(float o);
    float GetShadowOffset() const { return this->shadowOffset; }
    /// for the ProjectionMatrix type
    void SetProjectionMatrix(const matrix44& m);
    void SetShadowProjectionMatrix(const matrix44& m);
    bool IsProjDirty() const { return this->projDirty; }

    /// recompute the derived matrices; only when they are dirty
    void UpdateProjection();
    const matrix44& GetProjection();
    const matrix44& GetInvProjection();
    const matrix44& GetShadowProjection();
    /// the view-space box of the view volume
    const bbox3& GetViewVolume();
    /// classify the clip-space box seen through invProjection x a x b
    ClipStatus GetClipStatus(const matrix44& a, const matrix44& b);

private:
    /// a projection field changed
    void Touch()
    {
        this->projDirty = true;
        this->viewVolumeDirty = true;
    }

    Type type;
    float width;
    float height;
    float angleOfView;
    float aspectRatio;
    float nearPlane;
    float farPlane;
    bool projDirty;
    bool viewVolumeDirty;
    matrix44 projection;
    matrix44 invProjection;
    matrix44 shadowProjection;
    float shadowOffset;
    bbox3 viewVolume;
};

#endif
