//------------------------------------------------------------------------------
//  Properties::LightProperty: the light built from the attributes at
//  activation, its place every rendered frame, deactivation, bad types.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "properties/lightproperty.h"
#include "support/testenv.h"

using propertytest::At;

namespace
{
// Light entities carry a TransformableProperty as well as the LightProperty; the hook sets
// attributes after the transform and before attaching, since activation builds the light from
// them.
class LightPropertyTest : public PropertyTest
{
protected:
    /// a light entity at the position, its attributes set by the hook
    /// before it is attached
    Ptr<Game::Entity> Attach(const std::function<void(Game::Entity*)>& setup = nullptr,
                             const vector3& position = vector3(0, 0, 0))
    {
        Ptr<Game::Entity> entity = this->MakeEntity({"TransformableProperty", "LightProperty"});
        entity->SetMatrix44(Attr::Transform, At(position));
        if (setup)
        {
            setup(entity);
        }
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    static Graphics::LightEntity* Light(Game::Entity* entity)
    {
        // The light entity exists once the property is activated; the tests read it only after
        // attaching.
        return Find<Properties::LightProperty>(entity)->GetLightEntity();
    }
};
}

TEST_F(LightPropertyTest, ByDefaultAWhitePointLightOfRangeTen)
{
    Ptr<Game::Entity> entity = this->Attach(nullptr, vector3(3, 4, 5));
    auto* prop = Find<Properties::LightProperty>(entity);
    EXPECT_STREQ("Game::Property", prop->GetRtti()->GetParent()->GetName().Get());
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    // The defaults are read back from the attributes: a "Point" light of white colour, range 10,
    // no ambient and no shadows.
    EXPECT_STREQ("Point", entity->GetString(Attr::LightType).Get());
    EXPECT_EQ(vector4(1, 1, 1, 1), entity->GetVector4(Attr::LightColor));
    EXPECT_EQ(10.0f, entity->GetFloat(Attr::LightRange));
    EXPECT_EQ(vector4(0, 0, 0, 0), entity->GetVector4(Attr::LightAmbient));
    EXPECT_FALSE(entity->GetBool(Attr::LightCastShadows));

    Graphics::LightEntity* light = Light(entity);
    ASSERT_NE(nullptr, light);
    const nLight& desc = light->GetLight();
    EXPECT_EQ(nLight::Point, desc.GetType());
    EXPECT_EQ(10.0f, desc.GetRange());
    EXPECT_EQ(vector4(1, 1, 1, 1), desc.GetDiffuse());
    // Specular is taken from the same colour attribute as diffuse.
    EXPECT_EQ(vector4(1, 1, 1, 1), desc.GetSpecular());
    EXPECT_EQ(vector4(0, 0, 0, 0), desc.GetAmbient());
    EXPECT_FALSE(desc.GetCastShadows());
    EXPECT_TRUE(light->IsActive());
    EXPECT_NE(nullptr, light->GetCell());
    // Counting only light entities, exactly the one light is in the cells.
    EXPECT_EQ(1, this->NumInCells(Graphics::Entity::Light));
    EXPECT_EQ(vector3(3, 4, 5), light->GetTransform().Translation());

    // The light is held across the removal, so the test can see that the property released it: it
    // is inactive, out of the cells, and referenced only by held.
    Ptr<Graphics::LightEntity> held = light;
    this->entityManager->RemoveEntity(entity);
    EXPECT_FALSE(held->IsActive());
    EXPECT_EQ(0, this->NumInCells(Graphics::Entity::Light));
    EXPECT_EQ(1, held->GetRefCount());
}

TEST_F(LightPropertyTest, TheTypeDecidesWhetherRangeAndAmbientAreTaken)
{
    // Every case sets range 25 and a non-zero ambient, and the type decides which of the two reach
    // the light.
    struct Case
    {
        const char* type;
        nLight::Type expected;
        float range;
        vector4 ambient;
    } cases[] = {
        {"Point", nLight::Point, 25.0f, vector4(0, 0, 0, 0)},
        {"Directional", nLight::Directional, 1.0f, vector4(0.25f, 0.25f, 0.3f, 1)},
        // fenced and drawn like a point light of its range
        {"Spot", nLight::Spot, 25.0f, vector4(0.25f, 0.25f, 0.3f, 1)},
    };
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> entity = this->Attach([&c](Game::Entity* e) {
            e->SetString(Attr::LightType, c.type);
            e->SetFloat(Attr::LightRange, 25.0f);
            e->SetVector4(Attr::LightAmbient, vector4(0.25f, 0.25f, 0.3f, 1));
            e->SetVector4(Attr::LightColor, vector4(1, 0.5f, 0.25f, 1));
            e->SetBool(Attr::LightCastShadows, true);
        });
        const nLight& desc = Light(entity)->GetLight();
        EXPECT_EQ(c.expected, desc.GetType()) << c.type;
        // A point light takes the range and keeps zero ambient, a directional light keeps range 1
        // and takes the ambient, and a spot light takes both.
        EXPECT_EQ(c.range, desc.GetRange()) << c.type;
        EXPECT_EQ(c.ambient, desc.GetAmbient()) << c.type;
        // Colour and the shadow flag reach the light for every type, with diffuse and specular
        // alike.
        EXPECT_EQ(vector4(1, 0.5f, 0.25f, 1), desc.GetDiffuse()) << c.type;
        EXPECT_EQ(vector4(1, 0.5f, 0.25f, 1), desc.GetSpecular()) << c.type;
        EXPECT_TRUE(desc.GetCastShadows()) << c.type;
        EXPECT_NE(nullptr, Light(entity)->GetCell()) << c.type;
        // Each case's entity is removed before the next one.
        this->entityManager->RemoveEntity(entity);
    }
}

TEST_F(LightPropertyTest, TheLightFollowsTheEntityButKeepsItsColourUntilReactivated)
{
    Ptr<Game::Entity> entity = this->Attach();
    // Both attributes change after activation, with no frame in between.
    entity->SetVector4(Attr::LightColor, vector4(1, 0, 0, 1));
    entity->SetMatrix44(Attr::Transform, At(vector3(0, 0, 40)));
    // The light does not move until a frame runs.
    EXPECT_EQ(vector3(0, 0, 0), Light(entity)->GetTransform().Translation());
    this->FrameAt(0.1);
    // After the frame the light stands at the new transform, while its colour stays white because
    // the light's description is built only at activation.
    EXPECT_EQ(vector3(0, 0, 40), Light(entity)->GetTransform().Translation());
    EXPECT_EQ(vector4(1, 1, 1, 1), Light(entity)->GetLight().GetDiffuse());
}

TEST_F(LightPropertyTest, AnUnknownTypeOrNoLevelIsFatal)
{
    // The type string must match exactly: lower-case "point" is rejected by nLight::StringToType,
    // which is fatal.
    EXPECT_OSTREL_FATAL(this->Attach([](Game::Entity* e) { e->SetString(Attr::LightType, "point"); }),
                        "nLight::StringToType\\(\\): invalid light type string 'point'!");
    // Activation also requires a graphics level.
    EXPECT_OSTREL_FATAL(
        {
            this->graphicsServer->SetLevel(nullptr);
            this->Attach();
        },
        "expression: graphicsLevel");
}
