//------------------------------------------------------------------------------
//  vfx/camerashake.cc
//------------------------------------------------------------------------------
#include "vfx/camerashake.h"
#include "mathlib/nmath.h"
#include "vfx/server.h"

namespace VFX
{
CameraShake::CameraShake() :
    displaceIntensity(1.0f, 1.0f, 1.0f),
    rotateIntensity(10.0f, 10.0f, 10.0f),
    lastTime(0.0)
{
}

float CameraShake::RandomUnit()
{
    // This maps n_rand's value over 32767 onto [-1, 1], so 0 gives -1 and 32767 gives 1.
    const float r = float(n_rand()) / 32767.0f;
    return 2.0f * r - 1.0f;
}

void CameraShake::Update()
{
    const Server* server = Server::Instance();
    const double now = server->GetTime();
    // A lastTime of 0 marks the first update; after that, offsets change only after more than 0.01
    // s, so at 60 frames per second (0.0167 s each) every frame gets new ones.
    if ((0.0 == this->lastTime) || ((now - this->lastTime) > 0.01))
    {
        this->lastTime = now;
        this->displace.x = RandomUnit() * this->displaceIntensity.x;
        this->displace.y = RandomUnit() * this->displaceIntensity.y;
        this->displace.z = RandomUnit() * this->displaceIntensity.z;
        this->rotate.x = RandomUnit() * this->rotateIntensity.x;
        this->rotate.y = RandomUnit() * this->rotateIntensity.y;
        this->rotate.z = RandomUnit() * this->rotateIntensity.z;
    }
    // The summed shake is sampled at the camera's own position.
    const float s = server->ComputeShakeIntensity(this->transform.Translation());
    if (s > 0.0f)
    {
        matrix44 r;
        r.RotateX(s * this->rotate.x);
        r.RotateY(s * this->rotate.y);
        r.RotateZ(s * this->rotate.z);
        // The displacement is turned by the camera's orientation, so it moves the camera along its
        // own axes, scaled like the rotation.
        r.SetTranslation(this->rotation.TransformVector(this->displace * s));
        this->shakeTransform = r * this->transform;
    }
    else
    {
        // Without shake nearby, the camera keeps its plain transform.
        this->shakeTransform = this->transform;
    }
}
}
