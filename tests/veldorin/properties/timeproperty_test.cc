//------------------------------------------------------------------------------
//  Properties::TimeProperty: Attr::Time counts the game time since the
//  property was activated.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "game/gametimesource.h"
#include "properties/timeproperty.h"

TEST_F(PropertyTest, TimeCountsTheGameTimeSinceActivationAndStandsStillWhilePaused)
{
    Game::GameTimeSource* clock = Game::GameTimeSource::Instance();
    // Game time passes before the property exists. Attr::Time must not count it.
    clock->UpdateTime(5.0);
    Ptr<Game::Entity> entity = this->MakeEntity({"TimeProperty"});
    auto* prop = Find<Properties::TimeProperty>(entity);
    EXPECT_STREQ("Game::Property", prop->GetRtti()->GetParent()->GetName().Get());
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    EXPECT_EQ(0.0f, entity->GetFloat(Attr::Time));
    this->entityManager->AttachEntity(entity);

    // Every frame is run at 0.0, so any change in Attr::Time comes from the game clock, not from
    // the frame's own time.
    this->FrameAt(0.0);
    EXPECT_EQ(0.0f, entity->GetFloat(Attr::Time));
    clock->UpdateTime(0.5);
    this->FrameAt(0.0);
    // Taking each UpdateTime value as time passed, activation came at 5.0. Another 0.5 brings the
    // total to 5.5, which is 0.5 since activation.
    EXPECT_FLOAT_EQ(0.5f, entity->GetFloat(Attr::Time));

    clock->Pause();
    clock->UpdateTime(0.5);
    this->FrameAt(0.0);
    // The 0.5 that passes while paused is not counted.
    EXPECT_FLOAT_EQ(0.5f, entity->GetFloat(Attr::Time));
    clock->Continue();
    clock->UpdateTime(0.25);
    this->FrameAt(0.0);
    // After Continue, 0.25 more gives 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, entity->GetFloat(Attr::Time));
}
