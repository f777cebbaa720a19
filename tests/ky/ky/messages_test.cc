//------------------------------------------------------------------------------
//  The game's messages: made by name through the factory once the game's
//  classes are registered, each with its own id and its defaults.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "ky/firemsg.h"
#include "ky/healthmsg.h"
#include "ky/kyclasses.h"
#include "ky/respawn.h"

#include <gtest/gtest.h>

#include <set>

TEST(GameMessages, EachClassIsMadeByNameWithAnIdOfItsOwn)
{
    Foundation::Factory* factory = Foundation::Factory::Instance();
    KyClasses(factory);
    KyClasses(factory);  // a second start-up registers nothing twice
    std::set<const Message::MsgId*> ids;
    for (const char* name : {"Message::FireMsg", "Message::HealthMsg", "Message::Respawn"})
    {
        ASSERT_TRUE(factory->Has(name)) << name;
        Ptr<Message::Msg> msg = static_cast<Message::Msg*>(factory->Create(name));
        EXPECT_STREQ(name, msg->GetRtti()->GetName().Get());
        EXPECT_STREQ("Message::Msg", msg->GetRtti()->GetParent()->GetName().Get()) << name;
        EXPECT_NE(msg->GetId(), &Message::Msg::Id) << name;
        ids.insert(msg->GetId());
    }
    EXPECT_EQ(3u, ids.size());
    Ptr<Message::Msg> fire = Message::FireMsg::Create();
    EXPECT_TRUE(fire->CheckId(Message::FireMsg::Id));
    EXPECT_FALSE(fire->CheckId(Message::HealthMsg::Id));
}

TEST(GameMessages, FreshMessagesCarryTheirDefaults)
{
    // no weapon is named, so neither weapon reacts to a fresh fire message
    Ptr<Message::FireMsg> fire = Message::FireMsg::Create();
    EXPECT_FALSE(fire->firing);
    EXPECT_EQ(-1, fire->weaponSlot);
    Ptr<Message::HealthMsg> health = Message::HealthMsg::Create();
    EXPECT_EQ(0.0f, health->amount);
    EXPECT_FALSE(health->relative);
}
