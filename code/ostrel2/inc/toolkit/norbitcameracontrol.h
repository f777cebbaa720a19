#ifndef N_ORBITCAMERACONTROL_H
#define N_ORBITCAMERACONTROL_H
//------------------------------------------------------------------------------
//  nOrbitCameraControl: a viewer camera that orbits, pans and zooms about a
//  centre of interest. The caller sets the four buttons and four sliders
//  from its input every frame, calls Update() and hands the view matrix to
//  its camera.
//
//  The view matrix is the camera's placement in the world (row vectors,
//  translation in row 3): it looks along its -z axis at the centre from
//  `distance` away. `angles` place the camera: rho turns about y from +z,
//  theta tilts about x, 0 on the horizon and negative above it.
//
//  Horizontal input is left - right, vertical input down - up; a motion
//  uses them only while its button is exactly 1. Reset returns to the
//  default eye and centre. The default up vector is kept for the callers;
//  the orbit itself keeps y up.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "mathlib/matrix44.h"
#include "mathlib/polar.h"
#include "mathlib/vector3.h"

class nOrbitCameraControl
{
public:
    nOrbitCameraControl();

    /// centre, distance and angles from the default eye and centre, then Update()
    void Reset();
    /// once per frame, after the inputs were set
    void Update();

    void SetDefaultEyePos(const vector3& v) { this->defaultEyePos = v; }
    const vector3& GetDefaultEyePos() const { return this->defaultEyePos; }
    void SetDefaultCenterOfInterest(const vector3& v) { this->defaultCenterOfInterest = v; }
    const vector3& GetDefaultCenterOfInterest() const { return this->defaultCenterOfInterest; }
    void SetDefaultUpVec(const vector3& v) { this->defaultUpVec = v; }
    const vector3& GetDefaultUpVec() const { return this->defaultUpVec; }

    /// a button is pressed while it is exactly 1
    void SetOrbitButton(uchar b) { this->orbitButton = b; }
    uchar GetOrbitButton() const { return this->orbitButton; }
    void SetPanButton(uchar b) { this->panButton = b; }
    uchar GetPanButton() const { return this->panButton; }
    void SetZoomButton(uchar b) { this->zoomButton = b; }
    uchar GetZoomButton() const { return this->zoomButton; }
    /// 1 resets at the next Update(), which clears it
    void SetResetButton(uchar b) { this->resetButton = b; }
    uchar GetResetButton() const { return this->resetButton; }
    void SetLeftSlider(float f) { this->sliderLeft = f; }
    float GetLeftSlider() const { return this->sliderLeft; }
    void SetRightSlider(float f) { this->sliderRight = f; }
    float GetRightSlider() const { return this->sliderRight; }
    void SetUpSlider(float f) { this->sliderUp = f; }
    float GetUpSlider() const { return this->sliderUp; }
    void SetDownSlider(float f) { this->sliderDown = f; }
    float GetDownSlider() const { return this->sliderDown; }

    /// the camera's world placement as of the last Update()
    const matrix44& GetViewMatrix() const { return this->viewMatrix; }
    const polar2& GetAngles() const { return this->angles; }
    float GetDistance() const { return this->distance; }
    const vector3& GetCenterOfInterest() const { return this->centerOfInterest; }

private:
    vector3 defaultEyePos;
    vector3 defaultCenterOfInterest;
    vector3 defaultUpVec;
    polar2 angles;
    float distance;
    vector3 centerOfInterest;
    matrix44 viewMatrix;
    uchar orbitButton;
    uchar panButton;
    uchar zoomButton;
    uchar resetButton;
    float sliderLeft;
    float sliderRight;
    float sliderUp;
    float sliderDown;
};

#endif
