#ifndef MSG_CAMERAORBIT_H
#define MSG_CAMERAORBIT_H
//------------------------------------------------------------------------------
//  Message::CameraOrbit: turns a chase camera around its entity.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class CameraOrbit : public Msg
{
    VL_DECLARE_FACTORY(CameraOrbit)
    VL_DECLARE_MSGID
public:
    CameraOrbit();
    virtual ~CameraOrbit();

    float horizontalRotation; // scaled by the camera's angular velocity and the frame time
    float verticalRotation; // as horizontalRotation
};
}
#endif
