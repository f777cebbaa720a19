//------------------------------------------------------------------------------
//  The framework core's type records: every class's record names its class
//  and its parent, and exactly the creatable classes are known to the factory
//  before main runs and can be made by name.
//------------------------------------------------------------------------------
#include "application/frameworkclasses.h"
#include "foundation/factory.h"
#include "application/gamestatehandler.h"
#include "application/guieventhandler.h"
#include "application/guistatehandler.h"
#include "db/entity.h"
#include "db/query.h"
#include "db/reader.h"
#include "db/server.h"
#include "db/writer.h"
#include "foundation/factory.h"
#include "game/entity.h"
#include "game/gametimesource.h"
#include "game/guitimesource.h"
#include "game/inputtimesource.h"
#include "game/manager.h"
#include "game/property.h"
#include "game/server.h"
#include "game/systemtimesource.h"
#include "graphics/gfxaddattachment.h"
#include "kernel/nkernelserver.h"
#include "loader/characterprofile.h"
#include "loader/entityloader.h"
#include "loader/entityloaderbase.h"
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
#include "message/msg.h"
#include "message/port.h"
#include "message/server.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "msg/gfxaddskin.h"
#include "msg/gfxremattachment.h"
#include "msg/gfxremskin.h"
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
#include "package/ostrel2package.h"
#include "script/command.h"
#include "script/server.h"
#include "ui/eventhandler.h"

#include <gtest/gtest.h>

namespace
{
// One row of the expected type table: the class's RTTI object, the name that record must report,
// the parent RTTI it must report (null only for the root row), and whether the factory must know
// the class by name after start-up.
struct Record
{
    const Foundation::Rtti* rtti;
    const char* name;
    const Foundation::Rtti* parent;
    bool creatable;
};

// Stringises the type token, so the expected name is the qualified name exactly as written:
// RECORD(Db::Query, Foundation::RefCounted, true) gives {&Db::Query::RTTI, "Db::Query",
// &Foundation::RefCounted::RTTI, true}. The root row is written out by hand because it has no
// parent class whose RTTI the macro could take.
#define RECORD(type, parent, creatable) {&type::RTTI, #type, &parent::RTTI, creatable}

// Rows go root first, then by parent. Of the 65 rows, 16 are not creatable: the root, the bases of
// the ten groups, the four time sources and the two skin messages, which leaves 49.
// UI::EventHandler appears only as a parent, and SetTransform sits two levels below Msg through
// UpdateTransform.
const Record Records[] = {
    {&Foundation::RefCounted::RTTI, "Foundation::RefCounted", nullptr, false},
    RECORD(Game::Server, Foundation::RefCounted, true),
    RECORD(Game::Entity, Foundation::RefCounted, true),
    RECORD(Game::TimeSource, Foundation::RefCounted, false),
    RECORD(Application::StateHandler, Foundation::RefCounted, false),
    RECORD(Message::Msg, Foundation::RefCounted, false),
    RECORD(Message::Port, Foundation::RefCounted, false),
    RECORD(Message::Server, Foundation::RefCounted, true),
    RECORD(Script::Server, Foundation::RefCounted, true),
    RECORD(Script::Command, Foundation::RefCounted, true),
    RECORD(Db::Server, Foundation::RefCounted, true),
    RECORD(Db::Entity, Foundation::RefCounted, true),
    RECORD(Db::Query, Foundation::RefCounted, true),
    RECORD(Db::Reader, Foundation::RefCounted, false),
    RECORD(Db::Writer, Foundation::RefCounted, false),
    RECORD(Loader::Server, Foundation::RefCounted, true),
    RECORD(Loader::LevelLoader, Foundation::RefCounted, true),
    RECORD(Loader::NavMapLoader, Foundation::RefCounted, true),
    RECORD(Loader::EntityLoaderBase, Foundation::RefCounted, false),
    RECORD(Loader::UserProfile, Foundation::RefCounted, true),
    RECORD(Game::Manager, Message::Port, false),
    RECORD(Game::Property, Message::Port, false),
    RECORD(Message::Dispatcher, Message::Port, true),
    RECORD(Managers::EntityManager, Game::Manager, true),
    RECORD(Managers::EnvQueryManager, Game::Manager, true),
    RECORD(Managers::FactoryManager, Game::Manager, true),
    RECORD(Managers::FocusManager, Game::Manager, true),
    RECORD(Managers::SaveGameManager, Game::Manager, true),
    RECORD(Managers::SetupManager, Game::Manager, true),
    RECORD(Managers::TimeManager, Game::Manager, true),
    RECORD(Game::GameTimeSource, Game::TimeSource, false),
    RECORD(Game::SystemTimeSource, Game::TimeSource, false),
    RECORD(Game::InputTimeSource, Game::TimeSource, false),
    RECORD(Game::GuiTimeSource, Game::TimeSource, false),
    RECORD(Application::GameStateHandler, Application::StateHandler, true),
    RECORD(Application::GuiStateHandler, Application::StateHandler, true),
    RECORD(Application::GuiEventHandler, UI::EventHandler, true),
    RECORD(Loader::CharacterProfile, Loader::UserProfile, true),
    RECORD(Loader::EntityLoader, Loader::EntityLoaderBase, true),
    RECORD(Loader::EnvironmentLoader, Loader::EntityLoaderBase, true),
    RECORD(Message::AnimPlay, Message::Msg, true),
    RECORD(Message::AnimRewind, Message::Msg, true),
    RECORD(Message::AnimStop, Message::Msg, true),
    RECORD(Message::CameraDistance, Message::Msg, true),
    RECORD(Message::CameraOrbit, Message::Msg, true),
    RECORD(Message::CameraReset, Message::Msg, true),
    RECORD(Message::GfxAddAttachment, Message::Msg, true),
    RECORD(Message::GfxRemAttachment, Message::Msg, true),
    RECORD(Message::GfxSetAnimation, Message::Msg, true),
    RECORD(Message::GfxSetCharacterSet, Message::Msg, true),
    RECORD(Message::GfxSetVisible, Message::Msg, true),
    RECORD(Message::MoveDirection, Message::Msg, true),
    RECORD(Message::MoveFollow, Message::Msg, true),
    RECORD(Message::MoveGoto, Message::Msg, true),
    RECORD(Message::MoveRotate, Message::Msg, true),
    RECORD(Message::MoveSetVelocity, Message::Msg, true),
    RECORD(Message::MoveStop, Message::Msg, true),
    RECORD(Message::MoveTurn, Message::Msg, true),
    RECORD(Message::PlayShakeEffect, Message::Msg, true),
    RECORD(Message::PlaySound, Message::Msg, true),
    RECORD(Message::PlayVisualEffect, Message::Msg, true),
    RECORD(Message::UpdateTransform, Message::Msg, true),
    RECORD(Message::GfxAddSkin, Message::Msg, false),
    RECORD(Message::GfxRemSkin, Message::Msg, false),
    RECORD(Message::SetTransform, Message::UpdateTransform, true),
};
}

// Registers the framework classes in the singleton factory, as start-up does, then checks every
// row's name, parent and factory membership against the RTTI records.
TEST(FrameworkTypeRecords, EveryCoreClassHasItsRecordUnderItsParent)
{
    // what start-up registers
    FrameworkClasses(Foundation::Factory::Instance());
    // A row added to or dropped from the table fails here first; ASSERT stops the test before the
    // loop runs on a table of the wrong size.
    ASSERT_EQ(65u, sizeof(Records) / sizeof(Records[0]));
    int numCreatable = 0;
    for (const Record& r : Records)
    {
        // GetName returns a string object whose Get() yields the C string; STREQ compares
        // contents, so this holds whether or not the record stores the same literal.
        EXPECT_STREQ(r.name, r.rtti->GetName().Get());
        // Parents are compared as RTTI pointers, so the record must point at that exact RTTI
        // object. The root's null parent is compared the same way.
        EXPECT_EQ(r.parent, r.rtti->GetParent()) << r.name;
        // known to the factory after start-up, exactly when creatable
        EXPECT_EQ(r.creatable, Foundation::Factory::Instance()->Has(r.name)) << r.name;
        // Counted here so the total can be checked against the 49 creatable rows once the loop
        // ends.
        numCreatable += r.creatable ? 1 : 0;
    }
    // the list marks 49 classes as creatable
    EXPECT_EQ(49, numCreatable);
}

// Makes every creatable class through the factory by its name, checks the object's type and
// starting reference count, destroys it, and finally checks that no counted object is left alive.
TEST(FrameworkTypeRecords, CreatableClassesAreMadeByName)
{
    // Registration is repeated here so that this test does not depend on the previous one having
    // run first.
    FrameworkClasses(Foundation::Factory::Instance());
    // some constructors read files or publish profilers through the kernel
    nKernelServer* ks = new nKernelServer;
    // The package is added before any object is created, because the constructors that use the
    // kernel need it already in place.
    ks->AddPackage(Ostrel2Package);
    for (const Record& r : Records)
    {
        // Only creatable rows are made by name; the others were already shown to be absent from
        // the factory.
        if (!r.creatable)
        {
            continue;
        }
        // A raw pointer is used, so nothing here holds a reference until AddRef below.
        Foundation::RefCounted* obj = Foundation::Factory::Instance()->Create(r.name);
        ASSERT_NE(nullptr, obj) << r.name;
        // The created object must be of the class whose name was asked for, judged by the row's
        // own RTTI.
        EXPECT_TRUE(obj->IsInstanceOf(r.rtti)) << r.name;
        // A freshly made object starts at zero references; the caller takes the first one.
        EXPECT_EQ(0, obj->GetRefCount()) << r.name;
        // The count goes 0 to 1 and back to 0. The test relies on the release to zero destroying
        // the object; without this pair the object would stay alive and the live-object check
        // below would fail.
        obj->AddRef();
        obj->Release();
    }
    // This counts every live RefCounted object, not only the ones made here, so an object a
    // constructor created and kept alive also fails it. It runs before the kernel server is
    // deleted.
    EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
    delete ks;
}
