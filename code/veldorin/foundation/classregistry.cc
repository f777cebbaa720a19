//------------------------------------------------------------------------------
//  foundation/classregistry.cc
//
//  Every creatable framework class, by its header: including a header
//  registers the class before main (VL_REGISTER_FACTORY) and links its file.
//  The factory names the flag below, so any program that can create by name
//  links this file and therefore knows every class. A new creatable class
//  adds its header here.
//------------------------------------------------------------------------------
#include "application/gamestatehandler.h"
#include "application/guieventhandler.h"
#include "application/guistatehandler.h"
#include "db/entity.h"
#include "db/query.h"
#include "db/server.h"
#include "game/entity.h"
#include "game/server.h"
#include "loader/characterprofile.h"
#include "loader/entityloader.h"
#include "loader/environmentloader.h"
#include "loader/levelloader.h"
#include "loader/navmaploader.h"
#include "loader/server.h"
#include "loader/userprofile.h"
#include "managers/entitymanager.h"
#include "managers/envquerymanager.h"
#include "managers/factorymanager.h"
#include "managers/focusmanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "managers/timemanager.h"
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
#include "physics/server.h"
#include "properties/cameraproperty.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "properties/graphicsproperty.h"
#include "properties/inputproperty.h"
#include "properties/pathanimproperty.h"
#include "properties/physicsproperty.h"
#include "properties/videocameraproperty.h"
#include "script/command.h"
#include "script/server.h"

namespace Foundation
{
extern const bool FrameworkClassesRegistered;
const bool FrameworkClassesRegistered = true;
}
