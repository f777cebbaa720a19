#ifndef VFX_CAMERASHAKE_H
#define VFX_CAMERASHAKE_H
//------------------------------------------------------------------------------
//  VFX::CameraShake
//
//  Turns the shake effects near a camera into a shaking camera transform:
//  the owner (the camera property) copies the camera's transform and
//  orientation in, calls Update and gives the camera the shake transform.
//  The random offsets change at most once per 0.01 s of VFX server time;
//  they are scaled by the shake intensity at the camera every update.
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/matrix33.h"
#include "mathlib/vector.h"

namespace VFX
{
class CameraShake
{
public:
    CameraShake();

    /// the camera's transform without shake
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    /// the camera's orientation
    void SetRotation(const matrix33& m) { this->rotation = m; }
    const matrix33& GetRotation() const { return this->rotation; }
    /// per axis, in units
    void SetDisplaceIntensity(const vector3& v) { this->displaceIntensity = v; }
    const vector3& GetDisplaceIntensity() const { return this->displaceIntensity; }
    /// per axis, in radians
    void SetRotateIntensity(const vector3& v) { this->rotateIntensity = v; }
    const vector3& GetRotateIntensity() const { return this->rotateIntensity; }

    /// new offsets when due, then the shake transform
    void Update();
    const matrix44& GetShakeTransform() const { return this->shakeTransform; }
    /// the current random offsets, before the intensity
    const vector3& GetDisplace() const { return this->displace; }
    const vector3& GetRotate() const { return this->rotate; }

private:
    /// uniform in [-1, 1] from the process-wide random numbers
    static float RandomUnit();

    matrix44 transform;
    matrix33 rotation;
    vector3 displaceIntensity;
    vector3 rotateIntensity;
    double lastTime;
    vector3 displace;
    vector3 rotate;
    matrix44 shakeTransform;
};
}
#endif
