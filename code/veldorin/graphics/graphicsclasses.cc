//------------------------------------------------------------------------------
//  GraphicsClasses
//------------------------------------------------------------------------------
#include "graphics/graphicsclasses.h"
#include "foundation/factory.h"
#include "graphics/animtable.h"
#include "graphics/cameraentity.h"
#include "graphics/cell.h"
#include "graphics/charentity.h"
#include "graphics/entity.h"
#include "graphics/gfxaddattachment.h"
#include "graphics/level.h"
#include "graphics/lightentity.h"
#include "graphics/resource.h"
#include "graphics/server.h"

// Registration happens only after AddModule accepts the "graphics" module; a false result returns
// before any class reaches the factory.
void GraphicsClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("graphics"))
    {
        return;
    }
    // Each RegisterWithFactory call makes one class creatable through this factory.
    Graphics::AnimTable::RegisterWithFactory(factory);
    Graphics::CameraEntity::RegisterWithFactory(factory);
    Graphics::Cell::RegisterWithFactory(factory);
    Graphics::CharEntity::RegisterWithFactory(factory);
    Graphics::Entity::RegisterWithFactory(factory);
    Graphics::Level::RegisterWithFactory(factory);
    Graphics::LightEntity::RegisterWithFactory(factory);
    Graphics::Resource::RegisterWithFactory(factory);
    Graphics::Server::RegisterWithFactory(factory);
    // GfxAddAttachment belongs to the Message namespace, but this module registers it because its
    // header depends on Graphics::Entity.
    Message::GfxAddAttachment::RegisterWithFactory(factory);
}
