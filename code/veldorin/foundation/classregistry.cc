//------------------------------------------------------------------------------
//  foundation/classregistry.cc
//
//  Every creatable framework class, by its header: including a header
//  registers the class before main (VL_REGISTER_FACTORY) and links its file.
//  The factory names the flag below, so any program that can create by name
//  links this file and therefore knows every class. A new creatable class
//  adds its header here.
//------------------------------------------------------------------------------
#include "db/entity.h"
#include "db/query.h"
#include "db/server.h"
#include "message/dispatcher.h"
#include "message/server.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "msg/gfxaddattachment.h"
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
#include "script/command.h"
#include "script/server.h"

namespace Foundation
{
extern const bool FrameworkClassesRegistered;
const bool FrameworkClassesRegistered = true;
}
