//------------------------------------------------------------------------------
//  Attribute ids: the registries, lookup by name and the id tables.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <memory>

#include "attr/_attridtyped.h"
#include "attr/attributeid.h"
#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "attr/typedattributeid.h"
#include "game/timesource.h"
#include "support/testenv.h"

using Attr::AttributeID;

namespace
{
// Expected registration of one id: its name, the record that the global Attr id points to, its
// nVariant type, and its access mode as the raw number GetAccessMode returns.
struct IdRow
{
    const char* name;
    const Attr::AttrIdTyped* record;
    int type;
    int access;
};

// every id of the program: the framework's own, then those of the
// properties and time sources
const IdRow idTable[] = {
    { "TestFloatAttr", Attr::TestFloatAttr, nVariant::Float, 3 },
    { "TestIntAttr", Attr::TestIntAttr, nVariant::Int, 3 },
    { "TestStringAttr", Attr::TestStringAttr, nVariant::String, 3 },
    { "TestVector3Attr", Attr::TestVector3Attr, nVariant::Vector3, 3 },
    { "TestVector4Attr", Attr::TestVector4Attr, nVariant::Vector4, 3 },
    { "TestBoolAttr", Attr::TestBoolAttr, nVariant::Bool, 3 },
    { "_Dummy", Attr::_Dummy, nVariant::String, 3 },
    { "_Type", Attr::_Type, nVariant::String, 3 },
    { "_Category", Attr::_Category, nVariant::String, 3 },
    { "_Level", Attr::_Level, nVariant::String, 7 },
    { "_Layers", Attr::_Layers, nVariant::String, 3 },
    { "_ID", Attr::_ID, nVariant::String, 3 },
    { "StartLevel", Attr::StartLevel, nVariant::Bool, 3 },
    { "RandomEncounterLevel", Attr::RandomEncounterLevel, nVariant::Bool, 3 },
    { "GUID", Attr::GUID, nVariant::String, 7 },
    { "Center", Attr::Center, nVariant::Vector3, 3 },
    { "Extents", Attr::Extents, nVariant::Vector3, 3 },
    { "CurrentLevel", Attr::CurrentLevel, nVariant::String, 7 },
    { "Id", Attr::Id, nVariant::String, 3 },
    { "Name", Attr::Name, nVariant::String, 3 },
    { "Placeholder", Attr::Placeholder, nVariant::String, 3 },
    { "Rot180", Attr::Rot180, nVariant::Bool, 3 },
    { "Transform", Attr::Transform, nVariant::Matrix44, 7 },
    { "AnimIndex", Attr::AnimIndex, nVariant::Int, 3 },
    { "Physics", Attr::Physics, nVariant::String, 3 },
    { "Audio", Attr::Audio, nVariant::String, 3 },
    { "Collide", Attr::Collide, nVariant::Bool, 3 },
    { "AllowScale", Attr::AllowScale, nVariant::Bool, 3 },
    { "PhysicMaterial", Attr::PhysicMaterial, nVariant::String, 3 },
    { "AudioInnerRadius", Attr::AudioInnerRadius, nVariant::Float, 3 },
    { "AudioOuterRadius", Attr::AudioOuterRadius, nVariant::Float, 3 },
    { "AudioFadein", Attr::AudioFadein, nVariant::Bool, 3 },
    { "TargetEntityId", Attr::TargetEntityId, nVariant::Int, 7 },
    { "Time", Attr::Time, nVariant::Float, 7 },
    { "File", Attr::File, nVariant::String, 3 },
    { "EntityGroup", Attr::EntityGroup, nVariant::String, 7 },
    { "VelocityVector", Attr::VelocityVector, nVariant::Vector3, 3 },
    { "RelVelocity", Attr::RelVelocity, nVariant::Float, 3 },
    { "MaxVelocity", Attr::MaxVelocity, nVariant::Float, 3 },
    { "Following", Attr::Following, nVariant::Bool, 3 },
    { "Moving", Attr::Moving, nVariant::Bool, 3 },
    { "Graphics", Attr::Graphics, nVariant::String, 3 },
    { "AnimSet", Attr::AnimSet, nVariant::String, 3 },
    { "CharacterSet", Attr::CharacterSet, nVariant::String, 3 },
    { "SoundSet", Attr::SoundSet, nVariant::String, 3 },
    { "VideoCameraCenterOfInterest", Attr::VideoCameraCenterOfInterest, nVariant::Vector3, 3 },
    { "VideoCameraDefaultUpVec", Attr::VideoCameraDefaultUpVec, nVariant::Vector3, 3 },
    { "CameraFocus", Attr::CameraFocus, nVariant::Bool, 7 },
    { "FieldOfView", Attr::FieldOfView, nVariant::Float, 3 },
    { "CameraDistance", Attr::CameraDistance, nVariant::Float, 3 },
    { "CameraMinDistance", Attr::CameraMinDistance, nVariant::Float, 3 },
    { "CameraMaxDistance", Attr::CameraMaxDistance, nVariant::Float, 3 },
    { "CameraDistanceStep", Attr::CameraDistanceStep, nVariant::Float, 3 },
    { "CameraOffset", Attr::CameraOffset, nVariant::Vector3, 3 },
    { "CameraLowStop", Attr::CameraLowStop, nVariant::Float, 3 },
    { "CameraHighStop", Attr::CameraHighStop, nVariant::Float, 3 },
    { "CameraAngularVelocity", Attr::CameraAngularVelocity, nVariant::Float, 3 },
    { "CameraLinearGain", Attr::CameraLinearGain, nVariant::Float, 3 },
    { "CameraAngularGain", Attr::CameraAngularGain, nVariant::Float, 3 },
    { "CameraDefaultTheta", Attr::CameraDefaultTheta, nVariant::Float, 3 },
    { "InputFocus", Attr::InputFocus, nVariant::Bool, 7 },
    { "LightType", Attr::LightType, nVariant::String, 3 },
    { "LightColor", Attr::LightColor, nVariant::Vector4, 3 },
    { "LightPos", Attr::LightPos, nVariant::Vector3, 3 },
    { "LightRange", Attr::LightRange, nVariant::Float, 3 },
    { "LightRot", Attr::LightRot, nVariant::Vector4, 3 },
    { "LightAmbient", Attr::LightAmbient, nVariant::Vector4, 3 },
    { "LightCastShadows", Attr::LightCastShadows, nVariant::Bool, 3 },
    { "FilmAspectRatio", Attr::FilmAspectRatio, nVariant::Float, 3 },
    { "NearClipPlane", Attr::NearClipPlane, nVariant::Float, 3 },
    { "FarClipPlane", Attr::FarClipPlane, nVariant::Float, 3 },
    { "ProjectionMatrix", Attr::ProjectionMatrix, nVariant::Matrix44, 3 },
    { "AnimPath", Attr::AnimPath, nVariant::String, 3 },
    { "AnimRelative", Attr::AnimRelative, nVariant::Bool, 3 },
    { "AnimLoop", Attr::AnimLoop, nVariant::Bool, 3 },
    { "AnimPlaying", Attr::AnimPlaying, nVariant::Bool, 3 },
    { "Saturation", Attr::Saturation, nVariant::Float, 3 },
    { "Luminance", Attr::Luminance, nVariant::Vector4, 3 },
    { "Balance", Attr::Balance, nVariant::Vector4, 3 },
    { "BrightPassThreshold", Attr::BrightPassThreshold, nVariant::Float, 3 },
    { "BrightPassOffset", Attr::BrightPassOffset, nVariant::Float, 3 },
    { "BloomScale", Attr::BloomScale, nVariant::Float, 3 },
    { "FogColor", Attr::FogColor, nVariant::Vector4, 3 },
    { "FogNearDist", Attr::FogNearDist, nVariant::Float, 3 },
    { "FogFarDist", Attr::FogFarDist, nVariant::Float, 3 },
    { "FocusDist", Attr::FocusDist, nVariant::Float, 3 },
    { "FocusLength", Attr::FocusLength, nVariant::Float, 3 },
    { "NoiseIntensity", Attr::NoiseIntensity, nVariant::Float, 3 },
    { "NoiseScale", Attr::NoiseScale, nVariant::Float, 3 },
    { "NoiseFrequency", Attr::NoiseFrequency, nVariant::Float, 3 },
    { "MaxDistance", Attr::MaxDistance, nVariant::Float, 3 },
    { "Enabled", Attr::Enabled, nVariant::Bool, 3 },
    { "TimeSourceId", Attr::TimeSourceId, nVariant::String, 3 },
    { "TimeSourceTime", Attr::TimeSourceTime, nVariant::Float, 3 },
    { "TimeSourceFactor", Attr::TimeSourceFactor, nVariant::Float, 3 },
    { "TimeSourceFrameId", Attr::TimeSourceFrameId, nVariant::Int, 3 },
};

// Registries exist per type and can be absent; a null registry counts as size 0, so a type with no
// records reads the same as an empty one.
int RegistrySize(int type)
{
    const nArray<const Attr::AttrIdTyped*>* registry = Attr::AttrIdTyped::GetRegistry(type);
    return registry ? registry->Size() : 0;
}
}

// A lookup succeeds only on the exact registered spelling. A miss returns an id that is not valid
// and that compares equal to a default-constructed AttributeID. The first two checks compare in
// both orders, so the typed global and the looked-up id match from either side.
TEST(AttributeID, FindByNameIsExactAndCaseSensitive)
{
    EXPECT_TRUE(AttributeID::FindByName("GUID") == Attr::GUID);
    EXPECT_TRUE(Attr::GUID == AttributeID::FindByName("GUID"));
    // A change of case, a missing last character and a trailing space each miss.
    EXPECT_FALSE(AttributeID::FindByName("guid").IsValid());
    EXPECT_FALSE(AttributeID::FindByName("GUI").IsValid());
    EXPECT_FALSE(AttributeID::FindByName("GUID ").IsValid());
    EXPECT_FALSE(AttributeID::FindByName("").IsValid());
    EXPECT_TRUE(AttributeID::FindByName("_Category") == Attr::_Category);
    // A default id differs from a found one and equals a failed lookup, so a failed lookup can be
    // told from a found one by comparison alone.
    EXPECT_FALSE(AttributeID() == AttributeID::FindByName("GUID"));
    EXPECT_TRUE(AttributeID() == AttributeID::FindByName("nothing"));
}

// Every row must be found by name and point at the same record as its global, with matching name,
// type and access. The per-type tallies then have to equal the registry sizes.
TEST(AttributeID, EveryIdIsRegisteredWithItsNameTypeAndAccess)
{
    // Tallies are indexed by the type value itself; the empty braces start every slot at zero.
    int perType[nVariant::Matrix44 + 1] = {};
    for (const IdRow& row : idTable)
    {
        // Puts the row's name into every failure message raised inside this iteration.
        SCOPED_TRACE(row.name);
        const AttributeID id = AttributeID::FindByName(row.name);
        // ASSERT returns from the whole test, not just this row, so the first unknown name ends
        // the check.
        ASSERT_TRUE(id.IsValid());
        // Record pointers are compared, so the name must lead to the very record object the global
        // Attr id refers to.
        EXPECT_EQ(row.record, id.GetRecord());
        EXPECT_STREQ(row.name, id.GetName().Get());
        EXPECT_EQ(row.type, id.GetType());
        EXPECT_EQ(row.access, id.GetAccessMode());
        perType[row.type]++;
    }
    // Pins the table at 96 rows, so an id added to the program without a row fails both here and
    // in the per-type counts.
    EXPECT_EQ(96u, sizeof(idTable) / sizeof(idTable[0]));
    // nothing else is registered, and nothing twice
    for (int type = nVariant::Int; type <= nVariant::Matrix44; type++)
    {
        // Every row is found in its type's registry, so equal counts leave no room for an unlisted
        // id or a second registration. A type with no rows expects 0, which RegistrySize also
        // gives for a missing registry.
        EXPECT_EQ(perType[type], RegistrySize(type)) << "type " << type;
    }
}

// Reads positions in the string registry to show that registration order is kept.
TEST(AttributeID, RegistriesKeepRegistrationOrder)
{
    const nArray<const Attr::AttrIdTyped*>* strings = Attr::AttrIdTyped::GetRegistry(nVariant::String);
    ASSERT_NE(nullptr, strings);
    // files initialise in link order; within a file the ids keep their order
    auto indexOf = [strings](const char* name) {
        // This is a linear search by name; -1 means the name is not registered.
        for (int i = 0; i < strings->Size(); i++)
        {
            if ((*strings)[i]->GetName() == name)
            {
                return i;
            }
        }
        return -1;
    };
    // TestStringAttr is only checked for presence, not for its position.
    EXPECT_NE(-1, indexOf("TestStringAttr"));
    ASSERT_NE(-1, indexOf("_Dummy"));
    // _Dummy and _Type follow each other in the table, and here they must also sit at adjacent
    // registry positions.
    EXPECT_EQ(indexOf("_Dummy") + 1, indexOf("_Type"));
}

// Records built on the stack join their type's registry when constructed and leave it when
// destroyed. The count rises by 2 inside the block and returns to its old value after it, and ids
// registered earlier are still found.
TEST(AttributeID, ARecordLeavesItsRegistryWhenDestroyed)
{
    const int before = RegistrySize(nVariant::Vector4);
    {
        Attr::Vector4AttrIdTyped first("SampleVectorA", 3);
        Attr::Vector4AttrIdTyped second("SampleVectorB", 7);
        EXPECT_EQ(before + 2, RegistrySize(nVariant::Vector4));
        // A typed handle built straight from a record compares equal to the id found by that
        // record's name.
        Attr::Vector4AttributeID handle(&second);
        EXPECT_TRUE(AttributeID::FindByName("SampleVectorB") == handle);
        // The access mode given to the constructor, 7 here, is read back through the handle.
        EXPECT_EQ(7, handle.GetAccessMode());
    }
    EXPECT_EQ(before, RegistrySize(nVariant::Vector4));
    EXPECT_FALSE(AttributeID::FindByName("SampleVectorA").IsValid());
    EXPECT_FALSE(AttributeID::FindByName("SampleVectorB").IsValid());
    // the others keep their order
    EXPECT_TRUE(AttributeID::FindByName("TestVector4Attr") == Attr::TestVector4Attr);
}

// EXPECT_EXIT runs the block in a child process, so destroying the program's Int records there
// leaves the parent intact. Records are taken from the end until GetRegistry returns null, which
// shows the registry goes away with its last record. `ints` is only read while the loop condition
// has just found the registry still present. The child then checks that an Int name is gone while
// a String name is still found. _exit ends it without running static destructors, which would
// destroy the already destroyed records a second time.
TEST(AttributeID, TheRegistryOfATypeGoesWithItsLastRecord)
{
    // every type has ids in the program, so this runs in a child that
    // destroys all records of one type
    EXPECT_EXIT(
        {
            const nArray<const Attr::AttrIdTyped*>* ints = Attr::AttrIdTyped::GetRegistry(nVariant::Int);
            while (Attr::AttrIdTyped::GetRegistry(nVariant::Int) != nullptr)
            {
                // The last entry is taken each time, so every pass removes the registry's final
                // element and Size() - 1 stays in range.
                const Attr::AttrIdTyped* last = (*ints)[ints->Size() - 1];
                // Only the destructor runs, which takes the record out of its registry; the
                // record's storage is not freed.
                last->~AttrIdTyped();
            }
            const bool found = AttributeID::FindByName("AnimIndex").IsValid();
            const bool others = AttributeID::FindByName("GUID").IsValid();
            _exit((!found && others) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The record lives in static, suitably aligned storage through placement new, so neither
// destruction frees memory. The first destroy_at unregisters it; the second no longer finds it in
// its registry, and that lookup must fail fatally with the "iter" assertion.
TEST(AttributeIDDeathTest, UnregisteringARecordThatIsNotRegisteredIsFatal)
{
    EXPECT_OSTREL_FATAL(
        {
            alignas(Attr::IntAttrIdTyped) static unsigned char storage[sizeof(Attr::IntAttrIdTyped)];
            Attr::IntAttrIdTyped* record = new (storage) Attr::IntAttrIdTyped("SampleTwice", 3);
            std::destroy_at(record);
            std::destroy_at(record);
        },
        "expression: iter");
}
