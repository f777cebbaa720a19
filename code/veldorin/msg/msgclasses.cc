//------------------------------------------------------------------------------
//  MsgClasses
//------------------------------------------------------------------------------
#include "msg/msgclasses.h"
#include "foundation/factory.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "msg/gfxremattachment.h"
#include "msg/gfxsetanimation.h"
#include "msg/gfxsetcharacterset.h"
#include "msg/gfxsetvisible.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/playshakeeffect.h"
#include "msg/playsound.h"
#include "msg/playvisualeffect.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"

// factory is dereferenced without a check, so it must not be null.
void MsgClasses(Foundation::Factory* factory)
{
    // Nothing is registered unless AddModule accepts the "msg" module name; on false the function
    // returns at once.
    if (!factory->AddModule("msg"))
    {
        // Returning here skips every RegisterWithFactory call, so either all classes of the module
        // are registered or none are.
        return;
    }
    // There are 22 calls, one per creatable message class, in the order of the includes above; a
    // new message class needs both its include and a RegisterWithFactory line here.
    Message::AnimPlay::RegisterWithFactory(factory);
    Message::AnimRewind::RegisterWithFactory(factory);
    Message::AnimStop::RegisterWithFactory(factory);
    Message::CameraDistance::RegisterWithFactory(factory);
    Message::CameraOrbit::RegisterWithFactory(factory);
    Message::CameraReset::RegisterWithFactory(factory);
    Message::GfxRemAttachment::RegisterWithFactory(factory);
    Message::GfxSetAnimation::RegisterWithFactory(factory);
    Message::GfxSetCharacterSet::RegisterWithFactory(factory);
    Message::GfxSetVisible::RegisterWithFactory(factory);
    Message::MoveDirection::RegisterWithFactory(factory);
    Message::MoveFollow::RegisterWithFactory(factory);
    Message::MoveGoto::RegisterWithFactory(factory);
    Message::MoveRotate::RegisterWithFactory(factory);
    Message::MoveSetVelocity::RegisterWithFactory(factory);
    Message::MoveStop::RegisterWithFactory(factory);
    Message::MoveTurn::RegisterWithFactory(factory);
    Message::PlayShakeEffect::RegisterWithFactory(factory);
    Message::PlaySound::RegisterWithFactory(factory);
    Message::PlayVisualEffect::RegisterWithFactory(factory);
    Message::SetTransform::RegisterWithFactory(factory);
    Message::UpdateTransform::RegisterWithFactory(factory);
}
