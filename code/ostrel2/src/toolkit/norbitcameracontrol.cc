//------------------------------------------------------------------------------
//  nOrbitCameraControl
//------------------------------------------------------------------------------
#include "toolkit/norbitcameracontrol.h"
#include "mathlib/nmath.h"

namespace
{
const float PanSpeedFactor = 0.08f;
const float MinPanSpeed = 0.08f;
const float ZoomSpeedFactor = 0.25f;
const float MinZoomSpeed = 0.5f;
/// radians per unit of slider input
const float OrbitSpeed = 0.25f;
}

nOrbitCameraControl::nOrbitCameraControl() :
    defaultEyePos(9.0f, 9.0f, 9.0f),
    defaultCenterOfInterest(0.0f, 0.0f, 0.0f),
    defaultUpVec(0.0f, 1.0f, 0.0f),
    angles(0.0f, 0.0f),
    distance(0.0f),
    orbitButton(0),
    panButton(0),
    zoomButton(0),
    resetButton(0),
    sliderLeft(0.0f),
    sliderRight(0.0f),
    sliderUp(0.0f),
    sliderDown(0.0f)
{
    this->Reset();
}

void nOrbitCameraControl::Reset()
{
    this->centerOfInterest = this->defaultCenterOfInterest;
    vector3 dir = this->defaultEyePos - this->defaultCenterOfInterest;
    this->distance = dir.Len();
    dir.Norm();
    this->angles.Set(dir);
    // polar2 counts theta from +y; the orbit counts it from the horizon.
    // The sign already tells above from below, so an eye below the centre
    // stays below.
    this->angles.theta -= N_HALF_PI;
    this->Update();
}

void nOrbitCameraControl::Update()
{
    const float panSpeed = n_max(PanSpeedFactor * this->distance, MinPanSpeed);
    const float zoomSpeed = n_max(ZoomSpeedFactor * this->distance, MinZoomSpeed);
    const float horizontal = this->sliderLeft - this->sliderRight;
    const float vertical = this->sliderDown - this->sliderUp;

    float panHori = 0.0f, panVert = 0.0f;
    if (1 == this->panButton)
    {
        panHori = horizontal * panSpeed;
        panVert = vertical * panSpeed;
    }
    float zoom = 0.0f;
    if (1 == this->zoomButton)
    {
        zoom = (horizontal - vertical) * zoomSpeed;
    }
    float orbitHori = 0.0f, orbitVert = 0.0f;
    if (1 == this->orbitButton)
    {
        orbitHori = horizontal * OrbitSpeed;
        orbitVert = vertical * OrbitSpeed;
    }

    if (1 == this->resetButton)
    {
        // Reset() runs a whole update of its own with the same inputs
        this->resetButton = 0;
        this->Reset();
    }

    // zoomed through the centre last frame: carry on from where the camera is
    if (this->distance < 0.0f)
    {
        this->centerOfInterest = this->viewMatrix.Translation();
        this->distance = 0.0f;
    }

    // pan along the camera's own x and y axes of the previous frame
    this->centerOfInterest += this->viewMatrix.XAxis() * panHori + this->viewMatrix.YAxis() * panVert;
    this->distance += zoom;
    this->angles.theta -= orbitVert;
    this->angles.rho += orbitHori;

    this->viewMatrix.Ident();
    this->viewMatrix.Translate(vector3(0.0f, 0.0f, this->distance));
    this->viewMatrix.RotateX(this->angles.theta);
    this->viewMatrix.RotateY(this->angles.rho);
    this->viewMatrix.Translate(this->centerOfInterest);
}
