#ifndef MSG_CAMERARESET_H
#define MSG_CAMERARESET_H
//------------------------------------------------------------------------------
//  Message::CameraReset: returns a chase camera to its default angles and distance.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class CameraReset : public Msg
{
    VL_DECLARE_FACTORY(CameraReset)
    VL_DECLARE_MSGID
public:
    CameraReset();
    virtual ~CameraReset();
};
}
#endif
