//------------------------------------------------------------------------------
//  Properties::AbstractGraphicsProperty and GraphicsProperty: the graphics
//  entities made for segments and for physics bodies, where they go on an
//  UpdateTransform, hiding and showing, deactivation, and bad input.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "msg/gfxsetvisible.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"
#include "physics/composite.h"
#include "properties/graphicsproperty.h"
#include "properties/physicsproperty.h"
#include "scene/ntransformnode.h"
#include "support/testenv.h"

using propertytest::At;

namespace
{
/// a model of two segments ("hull" with a shadow, "wing" without) and a
/// child that is no segment
const char* const ShipBody = "new ntransformnode model\n"
                             "sel model\n"
                             "new ntransformnode hull\n"
                             "sel hull\n"
                             ".addhints 4\n"
                             "sel ..\n"
                             "new nshapenode wing\n"
                             "sel wing\n"
                             ".addhints 4\n"
                             "sel ..\n"
                             "new ntransformnode glow\n"
                             "sel ..\n"
                             "new ntransformnode shadow\n"
                             "sel shadow\n"
                             "new ntransformnode hull\n"
                             "sel ..\n";

// SetUp writes the physics composites, the two-segment ship model and a plain box resource before
// each graphics property test.
class GraphicsPropertyTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        this->WriteComposites();
        // In ShipBody the nodes given hints, "hull" and "wing", become segments and "glow" does
        // not; "shadow/hull" carries hull's name, which is where the hull's shadow resource comes
        // from, while the wing has no shadow node.
        this->WriteResource("test/ship", ShipBody);
        this->WriteResource("test/box");
    }

    /// an entity of the properties, the resource and the physics composite
    /// (none when null), at the position, attached
    Ptr<Game::Entity> Attach(const std::vector<std::string>& props, const char* resource, const char* composite,
                             const vector3& position = vector3(0, 0, 0))
    {
        Ptr<Game::Entity> entity = this->MakeEntity(props);
        // The name "thing" is the one the missing-resource log message quotes.
        entity->SetString(Attr::Name, "thing");
        entity->SetString(Attr::Graphics, resource);
        // A null composite leaves Attr::Physics unset, so any PhysicsProperty on the entity has no
        // composite to load.
        if (composite)
        {
            entity->SetString(Attr::Physics, composite);
        }
        // The transform is set before attaching so that activation already places the graphics at
        // the position.
        entity->SetMatrix44(Attr::Transform, At(position));
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    static const nArray<Ptr<Graphics::Entity>>& Gfx(Game::Entity* entity)
    {
        // The property is looked up by class on each call, so the helper works whatever order the
        // entity's properties were listed in.
        return Find<Properties::GraphicsProperty>(entity)->GetGraphicsEntities();
    }

    template <class MSG> static void Send(Game::Entity* entity, const matrix44& m)
    {
        Ptr<MSG> msg = MSG::Create();
        msg->transform = m;
        entity->SendSync(msg);
    }
};
}

TEST_F(GraphicsPropertyTest, ClassesAndDefaults)
{
    struct Case
    {
        const char* name;
        const char* parent;
    } cases[] = {{"Properties::AbstractGraphicsProperty", "Game::Property"},
                 {"Properties::GraphicsProperty", "Properties::AbstractGraphicsProperty"}};
    for (const Case& c : cases)
    {
        Ptr<Game::Property> prop = static_cast<Game::Property*>(Foundation::Factory::Instance()->Create(c.name));
        // The parent is read one step up the RTTI chain, so GraphicsProperty must derive directly
        // from AbstractGraphicsProperty, and that directly from Game::Property.
        EXPECT_STREQ(c.parent, prop->GetRtti()->GetParent()->GetName().Get()) << c.name;
        EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools()) << c.name;
    }
    Ptr<Game::Entity> entity = this->MakeEntity({"GraphicsProperty"});
    // Attr::Graphics starts empty, and setting it after the entity is made is enough for
    // GetGraphicsResource to report it.
    EXPECT_STREQ("", entity->GetString(Attr::Graphics).Get());
    entity->SetString(Attr::Graphics, "test/box");
    EXPECT_STREQ("test/box", Find<Properties::AbstractGraphicsProperty>(entity)->GetGraphicsResource().Get());
}

TEST_F(GraphicsPropertyTest, ASegmentedResourceGivesOneEntityPerSegmentAndHidingHidesThemAll)
{
    // With no composite and no PhysicsProperty, the graphics follow the messages directly.
    Ptr<Game::Entity> ship = this->Attach({"GraphicsProperty"}, "test/ship", nullptr, vector3(5, 0, 0));
    const nArray<Ptr<Graphics::Entity>>& gfx = Gfx(ship);
    ASSERT_EQ(2, gfx.Size());
    // Row i holds the expected resource and shadow names of segment i; each name is the resource
    // joined with the node path, and the wing's shadow name is empty because it has no shadow
    // node.
    const char* const names[][2] = {{"test/ship/model/hull", "test/ship/shadow/hull"}, {"test/ship/model/wing", ""}};
    for (int i = 0; i < 2; i++)
    {
        EXPECT_STREQ(names[i][0], gfx[i]->GetResourceName().Get());
        EXPECT_STREQ(names[i][1], gfx[i]->GetShadowResourceName().Get());
        // Every segment entity carries the game entity's unique id as its owner.
        EXPECT_EQ(ship->GetUniqueId(), gfx[i]->GetOwnerEntityId());
        EXPECT_TRUE(gfx[i]->IsActive());
        EXPECT_NE(nullptr, gfx[i]->GetCell());
        EXPECT_EQ(vector3(5, 0, 0), gfx[i]->GetTransform().Translation());
    }
    EXPECT_EQ(2, this->NumInCells());

    // A freshly created GfxSetVisible hides the entities; the same message, sent again with
    // visible set to true, shows them.
    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    ship->SendSync(hide);
    for (int i = 0; i < 2; i++)
    {
        EXPECT_FALSE(gfx[i]->GetVisible());
        EXPECT_NE(nullptr, gfx[i]->GetCell()) << "hidden entities keep their cells";
    }
    hide->visible = true;
    ship->SendSync(hide);
    EXPECT_TRUE(gfx[0]->GetVisible() && gfx[1]->GetVisible());

    // without physics the graphics take the message's transform
    Send<Message::UpdateTransform>(ship, At(vector3(0, 0, 9)));
    EXPECT_EQ(vector3(0, 0, 9), gfx[0]->GetTransform().Translation());
    EXPECT_EQ(vector3(0, 0, 9), gfx[1]->GetTransform().Translation());

    // Removing the entity takes both segment entities out of their cells.
    this->entityManager->RemoveEntity(ship);
    EXPECT_EQ(0, this->NumInCells());
}

TEST_F(GraphicsPropertyTest, WithPhysicsTheGraphicsAreMadeForTheBodiesAndFollowThem)
{
    // This resource name ends in a slash, yet the names below come out with a single slash, and
    // the twin made without the slash gets the very same node.
    Ptr<Game::Entity> entity =
        this->Attach({"PhysicsProperty", "GraphicsProperty"}, "test/linked/", "linked", vector3(0, 0, -10));
    Physics::Entity* body = Find<Properties::PhysicsProperty>(entity)->GetPhysicsEntity();
    Physics::Composite* composite = body->GetComposite();
    const nArray<Ptr<Graphics::Entity>>& gfx = Gfx(entity);

    // bodies a and c name model nodes; b has no entity and no link index
    ASSERT_EQ(2, gfx.Size());
    // Only bodies that have a graphics entity get a link index: a gets 0, c gets 1, and b gets -1.
    EXPECT_EQ(0, composite->GetBodyAt(0)->GetLinkIndex());
    EXPECT_EQ(-1, composite->GetBodyAt(1)->GetLinkIndex());
    EXPECT_EQ(1, composite->GetBodyAt(2)->GetLinkIndex());
    EXPECT_STREQ("test/linked/a_node", gfx[0]->GetResourceName().Get());
    EXPECT_STREQ("test/linked/a_shadow", gfx[0]->GetShadowResourceName().Get());
    EXPECT_STREQ("test/linked/c_node", gfx[1]->GetResourceName().Get());
    EXPECT_STREQ("", gfx[1]->GetShadowResourceName().Get());
    // The entity sits at (0, 0, -10) and c lies 2 units along x in the composite, so a is drawn at
    // (0, 0, -10) and c at (2, 0, -10).
    EXPECT_EQ(vector3(0, 0, -10), gfx[0]->GetTransform().Translation());
    EXPECT_EQ(vector3(2, 0, -10), gfx[1]->GetTransform().Translation());
    EXPECT_EQ(entity->GetUniqueId(), gfx[1]->GetOwnerEntityId());

    // the model node of c is moved back by c's place in the composite, so
    // drawn at c it shows where the composite puts it; once
    nTransformNode* cNode = static_cast<nTransformNode*>(gfx[1]->GetResourceNode());
    EXPECT_EQ(vector3(-2, 0, 0), cNode->GetTransform().Translation());
    // A second entity of the same resource shares c's model node, and the node stays at (-2, 0,
    // 0), so the shift is applied to the node once, not once per entity.
    Ptr<Game::Entity> twin = this->Attach({"PhysicsProperty", "GraphicsProperty"}, "test/linked", "linked");
    EXPECT_EQ(cNode, Gfx(twin)[1]->GetResourceNode());
    EXPECT_EQ(vector3(-2, 0, 0), cNode->GetTransform().Translation());

    // an UpdateTransform's own matrix is ignored: the bodies lead
    Send<Message::UpdateTransform>(entity, At(vector3(50, 50, 50)));
    EXPECT_EQ(vector3(2, 0, -10), gfx[1]->GetTransform().Translation());
    // a SetTransform moves the bodies, and with them the graphics
    Send<Message::SetTransform>(entity, At(vector3(0, 3, 0)));
    EXPECT_EQ(vector3(0, 3, 0), gfx[0]->GetTransform().Translation());
    EXPECT_EQ(vector3(2, 3, 0), gfx[1]->GetTransform().Translation());
    // and so does the simulation
    body->SetEnabled(true);
    for (int i = 0; i < 3; i++)
    {
        composite->GetBodyAt(i)->SetLinearVelocity(vector3(10, 0, 0));
    }
    this->FrameAt(0.1);
    EXPECT_NEAR(3.0f, gfx[1]->GetTransform().Translation().x, 0.05f);
    EXPECT_EQ(composite->GetBodyAt(2)->GetTransform().Translation(), gfx[1]->GetTransform().Translation());
}

TEST_F(GraphicsPropertyTest, WhereAnUpdateTakesTheGraphics)
{
    // Each case attaches a box at (1, 0, 0), sends an UpdateTransform to (7, 0, 0) and records
    // where the graphics end up.
    struct Case
    {
        const char* what;
        std::vector<std::string> props;
        const char* composite;
        vector3 expected;
    } cases[] = {
        {"no physics property", {"GraphicsProperty"}, nullptr, vector3(7, 0, 0)},
        {"physics off (no composite name)", {"PhysicsProperty", "GraphicsProperty"}, nullptr, vector3(1, 0, 0)},
        {"one body without a model node", {"PhysicsProperty", "GraphicsProperty"}, "box", vector3(1, 0, 0)},
        // listed before the physics: made whole, it follows the composite
        {"graphics made before the physics", {"GraphicsProperty", "PhysicsProperty"}, "box", vector3(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> entity = this->Attach(c.props, "test/box", c.composite, vector3(1, 0, 0));
        ASSERT_EQ(1, Gfx(entity).Size()) << c.what;
        EXPECT_STREQ("test/box", Gfx(entity)[0]->GetResourceName().Get()) << c.what;
        // Only the case without a physics property takes the message's (7, 0, 0); every case with
        // one keeps the graphics at (1, 0, 0), even when no composite is named.
        Send<Message::UpdateTransform>(entity, At(vector3(7, 0, 0)));
        EXPECT_EQ(c.expected, Gfx(entity)[0]->GetTransform().Translation()) << c.what;
        // Where a composite exists, SetTransform moves the body, and the graphics go with it.
        if (c.composite)
        {
            Send<Message::SetTransform>(entity, At(vector3(0, 8, 0)));
            EXPECT_EQ(vector3(0, 8, 0), Gfx(entity)[0]->GetTransform().Translation()) << c.what;
        }
        // forced, the graphics go where they are told
        Find<Properties::GraphicsProperty>(entity)->UpdateTransform(At(vector3(0, 0, 4)), true);
        EXPECT_EQ(vector3(0, 0, 4), Gfx(entity)[0]->GetTransform().Translation()) << c.what;
        // Each case's entity is removed before the next case, so the final count shows that none
        // was left in a cell.
        this->entityManager->RemoveEntity(entity);
    }
    EXPECT_EQ(0, this->NumInCells());
}

TEST_F(GraphicsPropertyTest, ACompositeThatCannotLoadLeavesOneEntityThatFollowsThePhysicsEntity)
{
    // This composite has no bodies: the physics entity logs that it has no physics, the property
    // stays enabled, and the graphics fall back to a single entity that follows the physics
    // entity.
    this->WriteComposite("broken", "<Composite/>");
    Ptr<Game::Entity> entity =
        this->Attach({"PhysicsProperty", "GraphicsProperty"}, "test/box", "broken", vector3(0, 1, 0));
    EXPECT_NE(std::string::npos, this->TakeLog().find("Physics::Entity: no physics for composite 'broken'!"));
    ASSERT_TRUE(Find<Properties::PhysicsProperty>(entity)->IsEnabled());
    ASSERT_EQ(1, Gfx(entity).Size());
    EXPECT_EQ(vector3(0, 1, 0), Gfx(entity)[0]->GetTransform().Translation());
    Send<Message::SetTransform>(entity, At(vector3(0, 2, 0)));
    EXPECT_EQ(vector3(0, 2, 0), Gfx(entity)[0]->GetTransform().Translation());
    // A frame of simulation leaves the graphics where SetTransform put them.
    this->FrameAt(0.1);
    EXPECT_EQ(vector3(0, 2, 0), Gfx(entity)[0]->GetTransform().Translation());
}

TEST_F(GraphicsPropertyTest, AnEntityWithoutAResourceIsNotDrawnAndSaysSo)
{
    // With an empty resource the property makes no graphics entities and logs the entity's name; a
    // later message and the removal must still work with the empty list.
    Ptr<Game::Entity> entity = this->Attach({"GraphicsProperty"}, "", nullptr);
    EXPECT_EQ(0, Gfx(entity).Size());
    EXPECT_NE(std::string::npos, this->TakeLog().find("Properties::GraphicsProperty: entity 'thing' names no graphics "
                                                      "resource, it is not drawn"));
    Send<Message::UpdateTransform>(entity, At(vector3(1, 0, 0)));
    this->entityManager->RemoveEntity(entity);
}

TEST_F(GraphicsPropertyTest, ProgrammingErrorsAreFatal)
{
    Ptr<Game::Entity> entity = this->Attach({"GraphicsProperty"}, "test/box", nullptr);
    // Accepts requires a non-null message.
    EXPECT_OSTREL_FATAL(Find<Properties::GraphicsProperty>(entity)->Accepts(nullptr), "expression: msg\n");
    // The property is activated without attaching its entity, so nothing deactivates it; clearing
    // both Ptrs then ends in the check that its list is empty.
    EXPECT_OSTREL_FATAL(
        {
            // activated by hand and dropped while it holds its entities
            Ptr<Game::Entity> loose = this->MakeEntity({"GraphicsProperty"});
            loose->SetString(Attr::Graphics, "test/box");
            loose->SetMatrix44(Attr::Transform, matrix44());
            Ptr<Game::Property> prop = loose->GetPropertyAt(0);
            prop->OnActivate();
            loose = nullptr;
            prop = nullptr;
        },
        "expression: this->graphicsEntities.Size\\(\\) == 0");
    // Activation requires a graphics level.
    EXPECT_OSTREL_FATAL(
        {
            this->graphicsServer->SetLevel(nullptr);
            this->Attach({"GraphicsProperty"}, "test/box", nullptr);
        },
        "expression: graphicsLevel");
}
