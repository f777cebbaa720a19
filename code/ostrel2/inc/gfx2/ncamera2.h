#ifndef N_CAMERA2_H
#define N_CAMERA2_H
//------------------------------------------------------------------------------
//  nCamera2: the projection of a camera, as a value.
//  Placeholder until its subsystem is built: the perspective projection and
//  its inverse only (no orthogonal or given-matrix camera, no shadow
//  projection, no view volume).
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/nmath.h"

class nCamera2
{
public:
    enum Type
    {
        Perspective = 0,
        Orthogonal = 1,
        ProjectionMatrix = 2,
    };

    nCamera2() {}
    /// the angle of view in degrees
    nCamera2(float aov, float aspect, float nearp, float farp) :
        angleOfView(aov * 3.1415927f * 0.0055555557f),
        aspectRatio(aspect),
        nearPlane(nearp),
        farPlane(farp)
    {
    }

    /// vertical angle of view in radians
    void SetAngleOfView(float a) { this->angleOfView = a; this->projDirty = true; }
    float GetAngleOfView() const { return this->angleOfView; }
    void SetAspectRatio(float a) { this->aspectRatio = a; this->projDirty = true; }
    float GetAspectRatio() const { return this->aspectRatio; }
    void SetNearPlane(float v) { this->nearPlane = v; this->projDirty = true; }
    float GetNearPlane() const { return this->nearPlane; }
    void SetFarPlane(float v) { this->farPlane = v; this->projDirty = true; }
    float GetFarPlane() const { return this->farPlane; }

    const matrix44& GetProjection()
    {
        this->UpdateProjection();
        return this->projection;
    }
    const matrix44& GetInvProjection()
    {
        this->UpdateProjection();
        return this->invProjection;
    }

private:
    void UpdateProjection()
    {
        if (this->projDirty)
        {
            this->projDirty = false;
            this->projection.PerspFovRh(this->angleOfView, this->aspectRatio, this->nearPlane, this->farPlane);
            this->invProjection = this->projection;
            this->invProjection.Invert();
        }
    }

    int type = Perspective;
    float angleOfView = 1.0471976f;
    float aspectRatio = 1.3333334f;
    float nearPlane = 0.1f;
    float farPlane = 10000.0f;
    bool projDirty = true;
    matrix44 projection;
    matrix44 invProjection;
};

#endif
