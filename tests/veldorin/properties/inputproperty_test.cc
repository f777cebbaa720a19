//------------------------------------------------------------------------------
//  Properties::InputProperty: the input focus kept in Attr::InputFocus and
//  handed over through the focus manager.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "managers/focusmanager.h"
#include "properties/inputproperty.h"

namespace
{
// Each test gets a focus manager added to the game server; the focus changes it is asked for only
// show in GetInputFocusEntity after its OnFrame.
class InputPropertyTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        this->focusManager = Managers::FocusManager::Create();
        this->gameServer->AddManager(this->focusManager);
    }

    void TearDown() override
    {
        // Clearing the focus and running a frame leaves no entity holding it before the manager is
        // dropped.
        this->focusManager->SetInputFocusEntity(0);
        this->focusManager->OnFrame();
        this->focusManager = 0;
        GameTest::TearDown();
    }

    /// an entity with an input property; "loaded with focus" sets the
    /// attribute as a saved world would before it is attached
    Ptr<Game::Entity> Make(const char* name, bool loadedWithFocus)
    {
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetString(Attr::Name, name);
        Ptr<Properties::InputProperty> prop = Properties::InputProperty::Create();
        entity->AttachProperty(prop);
        // Setting the attribute before attaching is what makes the property claim the focus when
        // it is activated.
        if (loadedWithFocus)
        {
            entity->SetBool(Attr::InputFocus, true);
        }
        return entity;
    }

    std::string Holder()
    {
        Game::Entity* entity = this->focusManager->GetInputFocusEntity();
        // "none" stands for no holder, so the expectations can compare plain strings.
        return entity ? entity->GetString(Attr::Name).Get() : "none";
    }

    static Properties::InputProperty* InputProp(Game::Entity* entity)
    {
        // The entity is searched by RTTI; the static_cast relies on it having an InputProperty.
        return static_cast<Properties::InputProperty*>(entity->FindProperty(&Properties::InputProperty::RTTI));
    }

    Ptr<Managers::FocusManager> focusManager;
};
}

TEST_F(InputPropertyTest, ANewEntityStartsWithoutTheFocusAndTakesNoMessages)
{
    Ptr<Game::Entity> entity = this->Make("fresh", false);
    EXPECT_FALSE(entity->GetBool(Attr::InputFocus));
    this->entityManager->AttachEntity(entity);
    this->focusManager->OnFrame();
    EXPECT_EQ("none", this->Holder());
    Properties::InputProperty* prop = InputProp(entity);
    EXPECT_FALSE(prop->HasInputFocus());
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    Ptr<gametest::Ping> ping = gametest::Ping::Create();
    // The property does not accept a Ping message.
    EXPECT_FALSE(prop->Accepts(ping));
}

TEST_F(InputPropertyTest, OfTwoEntitiesLoadedWithTheFocusTheLastActivatedHoldsIt)
{
    Ptr<Game::Entity> first = this->Make("first", true);
    Ptr<Game::Entity> second = this->Make("second", true);
    // Both entities claim the focus on activation; the second claim clears the first one's
    // attribute at once, while the manager reports no holder until its next frame.
    this->entityManager->AttachEntity(first);
    this->entityManager->AttachEntity(second);
    // handed over in the manager's next frame; the first gave it up at once
    EXPECT_EQ("none", this->Holder());
    EXPECT_FALSE(first->GetBool(Attr::InputFocus));
    this->focusManager->OnFrame();
    EXPECT_EQ("second", this->Holder());
    EXPECT_TRUE(InputProp(second)->HasInputFocus());
    EXPECT_FALSE(InputProp(first)->HasInputFocus());

    // Asking for the first entity clears the second one's attribute immediately, but the first
    // one's attribute is set only when the manager's frame hands the focus over.
    this->focusManager->SetInputFocusEntity(first);
    EXPECT_FALSE(second->GetBool(Attr::InputFocus));
    this->focusManager->OnFrame();
    EXPECT_EQ("first", this->Holder());
    EXPECT_TRUE(first->GetBool(Attr::InputFocus));
}

TEST_F(InputPropertyTest, DeactivatingTheHolderLeavesNobodyWithTheFocus)
{
    Ptr<Game::Entity> holder = this->Make("holder", false);
    Ptr<Game::Entity> other = this->Make("other", false);
    this->entityManager->AttachEntity(holder);
    this->entityManager->AttachEntity(other);
    this->focusManager->SetInputFocusEntity(holder);
    this->focusManager->OnFrame();
    EXPECT_EQ("holder", this->Holder());

    // Removing an entity that does not hold the focus leaves the holder unchanged.
    this->entityManager->RemoveEntity(other);
    this->focusManager->OnFrame();
    EXPECT_EQ("holder", this->Holder());

    // Removing the holder clears its attribute at once and leaves the manager with a null entity
    // pending.
    this->entityManager->RemoveEntity(holder);
    EXPECT_FALSE(holder->GetBool(Attr::InputFocus));
    // the pending entity is null: nobody takes the focus, nothing fails
    this->focusManager->OnFrame();
    EXPECT_EQ("none", this->Holder());
    this->focusManager->OnFrame();
    EXPECT_EQ("none", this->Holder());
}
