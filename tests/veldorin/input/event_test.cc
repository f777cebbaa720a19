//------------------------------------------------------------------------------
//  Input::Event: a fresh event, the checked setters, IsHandled over related
//  events.
//------------------------------------------------------------------------------
#include "input/event.h"
#include "input/eventpool.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
/// every field as a new event has it
void ExpectFresh(const Input::Event* event)
{
    EXPECT_EQ(11, int(event->GetType()));
    EXPECT_EQ(Input::Event::NoButton, event->GetButton());
    EXPECT_EQ(nullptr, event->GetMapping());
    EXPECT_EQ(-1.0f, event->GetMousePos().x);
    EXPECT_EQ(-1.0f, event->GetMousePos().y);
    EXPECT_FALSE(event->HasMousePos());
    EXPECT_EQ(0.0f, event->GetRelMousePos().x);
    EXPECT_EQ(0.0f, event->GetRelMousePos().y);
    EXPECT_EQ(0, event->GetAbsMousePosX());
    EXPECT_EQ(0, event->GetAbsMousePosY());
    EXPECT_EQ(0.0f, event->GetAxisValue());
    EXPECT_EQ(-1, event->GetCharacter());
    EXPECT_EQ(0, event->GetNumRelatedEvents());
    EXPECT_FALSE(event->IsHandled(3));
    EXPECT_EQ(0, event->GetPriority());
}
}

TEST(InputEvent, AFreshEventCarriesNothing)
{
    Ptr<Input::Event> event = Input::Event::Create();
    ExpectFresh(event.get());
    EXPECT_TRUE(event->CheckId(Input::Event::Id));

    event->SetMousePos(vector2(0.5f, 0.25f));
    EXPECT_TRUE(event->HasMousePos());
}

TEST(InputEvent, TypesAndButtonsOutsideTheirRangesAreFatal)
{
    Ptr<Input::Event> event = Input::Event::Create();
    EXPECT_OSTREL_FATAL(event->SetType(Input::Event::Type(10)), "t >= 0 && t < NumEventType");
    EXPECT_OSTREL_FATAL(event->SetType(Input::Event::Type(-1)), "t >= 0 && t < NumEventType");
    EXPECT_OSTREL_FATAL(event->SetButton(Input::Event::ButtonType(4)), "b >= 0 && b < NumButtonTypes");
    EXPECT_OSTREL_FATAL(event->SetMapping(nullptr), "expression: m\n");
    event->SetType(Input::Event::EndFrame);
    event->SetButton(Input::Event::RightButton);
    EXPECT_EQ(Input::Event::EndFrame, event->GetType());
    EXPECT_EQ(Input::Event::RightButton, event->GetButton());
}

// a press taken by a control: its click counts as handled one link away,
// and the release and click relating each other do not loop
TEST(InputEvent, IsHandledLooksAsFarAsTheDepthAlongRelatedEvents)
{
    Ptr<Input::Event> down = Input::Event::Create();
    Ptr<Input::Event> up = Input::Event::Create();
    Ptr<Input::Event> click = Input::Event::Create();
    click->AddRelatedEvent(up);
    click->AddRelatedEvent(down);
    up->AddRelatedEvent(click);
    down->SetHandled();

    EXPECT_TRUE(down->IsHandled(0));
    EXPECT_TRUE(click->IsHandled(1));
    EXPECT_FALSE(click->IsHandled(0));
    EXPECT_FALSE(up->IsHandled(1));
    EXPECT_TRUE(up->IsHandled(2));

    Ptr<Input::Event> lone = Input::Event::Create();
    Ptr<Input::Event> other = Input::Event::Create();
    lone->AddRelatedEvent(other);
    other->AddRelatedEvent(lone);
    EXPECT_FALSE(lone->IsHandled(50));

    up->ClearRelatedEvents();
    lone->ClearRelatedEvents();
    EXPECT_EQ(0, up->GetNumRelatedEvents());
}

// a few related events live in the event itself, more beyond them: the
// order, the count and the release are one list's either way
TEST(InputEvent, RelatedEventsKeepTheirOrderPastTheFirstFew)
{
    Ptr<Input::Event> event = Input::Event::Create();
    std::vector<Ptr<Input::Event>> related;
    for (int i = 0; i < 7; i++)
    {
        related.push_back(Input::Event::Create());
        event->AddRelatedEvent(related.back());
        ASSERT_EQ(i + 1, event->GetNumRelatedEvents());
    }
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(related[i], event->GetRelatedEventAt(i));
        EXPECT_EQ(2, related[i]->GetRefCount());
    }
    EXPECT_OSTREL_FATAL(event->GetRelatedEventAt(7), "index < this->numRelatedEvents");
    // only the last one is handled: found past the first few
    related[6]->SetHandled();
    EXPECT_TRUE(event->IsHandled(1));

    event->ClearRelatedEvents();
    EXPECT_EQ(0, event->GetNumRelatedEvents());
    for (const Ptr<Input::Event>& r : related)
    {
        EXPECT_EQ(1, r->GetRefCount());
    }
    EXPECT_FALSE(event->IsHandled(1));
    // room again, in the same order
    event->AddRelatedEvent(related[3]);
    EXPECT_EQ(related[3], event->GetRelatedEventAt(0));
}

// sources and chains reuse their events: only those nobody else holds
TEST(InputEventPool, AnEventIsReusedOnlyOnceNobodyElseHoldsIt)
{
    Input::EventPool pool;
    Ptr<Input::Event> kept = pool.Obtain();
    kept->SetType(Input::Event::ButtonDown);
    kept->SetHandled();
    Ptr<Input::Event> other = pool.Obtain();
    EXPECT_NE(kept, other);
    other->SetType(Input::Event::Character);
    other->AddRelatedEvent(kept);
    Input::Event* released = other;
    other = nullptr;

    // round the pool once: every free event comes back fresh, the kept one never
    const int size = pool.GetSize();
    bool sawReleased = false;
    std::vector<Ptr<Input::Event>> taken;
    for (int i = 0; i < size - 1; i++)
    {
        Ptr<Input::Event> event = pool.Obtain();
        EXPECT_NE(kept, event);
        EXPECT_EQ(11, int(event->GetType()));
        EXPECT_EQ(0, event->GetNumRelatedEvents());
        EXPECT_FALSE(event->IsHandled(0));
        sawReleased = sawReleased || (event.get() == released);
        taken.push_back(event);
    }
    EXPECT_TRUE(sawReleased);
    EXPECT_EQ(Input::Event::ButtonDown, kept->GetType());
    EXPECT_EQ(2, kept->GetRefCount());
    // all busy: the pool grows
    Ptr<Input::Event> extra = pool.Obtain();
    EXPECT_LT(size, pool.GetSize());
    EXPECT_NE(kept, extra);
}

// a pooled event takes any role next: whatever it carried, it comes back
// as a new one, field by field
TEST(InputEventPool, AReusedEventIsFreshWhateverItCarried)
{
    Ptr<Input::Event> other = Input::Event::Create();
    const struct
    {
        const char* carried;
        std::function<void(Input::Event*)> set;
    } cases[] = {
        {"type and button", [](Input::Event* e) { e->SetType(Input::Event::ButtonUp); e->SetButton(Input::Event::LeftButton); }},
        {"mouse position", [](Input::Event* e) { e->SetMousePos(vector2(0.5f, 0.25f)); }},
        {"relative position", [](Input::Event* e) { e->SetRelMousePos(vector2(0.5f, 0.25f)); }},
        {"absolute position", [](Input::Event* e) { e->SetAbsMousePos(320, 240); }},
        {"axis value", [](Input::Event* e) { e->SetAxisValue(1.5f); }},
        {"character", [](Input::Event* e) { e->SetCharacter('x'); }},
        {"related event", [&other](Input::Event* e) { e->AddRelatedEvent(other); }},
        {"many related events",
         [&other](Input::Event* e) {
             for (int i = 0; i < 6; i++)
             {
                 e->AddRelatedEvent(other);
             }
         }},
        {"handled", [](Input::Event* e) { e->SetHandled(); }},
        {"priority", [](Input::Event* e) { e->SetPriority(7); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.carried);
        Input::EventPool pool;
        Input::Event* used = pool.Obtain();
        c.set(used);
        // round the pool until the used event comes back
        Input::Event* event = nullptr;
        for (int i = 0; i < pool.GetSize() && event != used; i++)
        {
            event = pool.Obtain();
        }
        ASSERT_EQ(used, event);
        ExpectFresh(event);
    }
    EXPECT_EQ(1, other->GetRefCount());
}
