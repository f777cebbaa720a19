#ifndef MSG_CAMERADISTANCE_H
#define MSG_CAMERADISTANCE_H
//------------------------------------------------------------------------------
//  Message::CameraDistance: changes a chase camera's distance.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class CameraDistance : public Msg
{
    VL_DECLARE_FACTORY(CameraDistance)
    VL_DECLARE_MSGID
public:
    CameraDistance();
    virtual ~CameraDistance();

    float relativeDistanceChange; // in steps of the camera's distance step
};
}
#endif
