//------------------------------------------------------------------------------
//  Input::Chain: serving order, the priority each sink sees, sinks removed
//  and attached while the chain dispatches.
//------------------------------------------------------------------------------
#include "input/chain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
/// writes "<name>:<event index>@<priority>" for every event it gets
class NamedSink : public Message::Port
{
    // Together with the VL_IMPLEMENT_CLASS after the namespace, this registers the class with
    // Message::Port as its base; Sink() builds every instance through NamedSink::Create.
    VL_DECLARE_CLASS(NamedSink)
public:
    virtual ~NamedSink() {}
    // Only input events get through, and a sink with accepts cleared refuses them all, so the
    // chain still counts it as a sink but it never writes to the log.
    bool Accepts(Message::Msg* msg) override { return accepts && msg->CheckId(Input::Event::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        // The cast holds because Accepts admits only messages that carry the Input::Event id.
        Input::Event* event = static_cast<Input::Event*>(msg);
        // The priority is read from the event as this sink receives it, so the same event shows a
        // different priority at each sink; character 1 served at priority 10 to "ten1" gives
        // "ten1:1@10".
        const std::string entry = this->name + ":" + std::to_string(event->GetCharacter()) + "@" +
                                  std::to_string(event->GetPriority());
        // log must point at a vector before any event arrives; Sink() points it at the fixture's,
        // so every sink writes to one shared log and their order across sinks is kept.
        this->log->push_back(entry);
        // The hook runs after the entry is written, so the log still shows the event during which
        // a test removed or attached a sink.
        if (this->onEvent)
        {
            this->onEvent(event);
        }
    }

    std::string name;
    std::vector<std::string>* log = nullptr;
    bool accepts = true;
    std::function<void(Input::Event*)> onEvent;
};
}
VL_IMPLEMENT_CLASS(NamedSink, Message::Port)

namespace
{
class ChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->chain = Input::Chain::Create();
        // Characters 0, 1 and 2 make the number after the colon in each log entry the event's
        // index.
        for (int i = 0; i < 3; i++)
        {
            Ptr<Input::Event> event = Input::Event::Create();
            event->SetType(Input::Event::Character);
            event->SetCharacter(i);
            this->events.Append(event);
        }
    }

    Ptr<NamedSink> Sink(const char* name)
    {
        Ptr<NamedSink> sink = NamedSink::Create();
        sink->name = name;
        sink->log = &this->log;
        return sink;
    }

    // The entries are joined with single spaces and the log is emptied, so each expectation sees
    // only what was written since the previous call.
    std::string TakeLog()
    {
        std::string text;
        for (const std::string& entry : this->log)
        {
            text += (text.empty() ? "" : " ") + entry;
        }
        this->log.clear();
        return text;
    }

    Ptr<Input::Chain> chain;
    nArray<Ptr<Input::Event>> events;
    std::vector<std::string> log;
};
}

// every event goes to one sink before the next sink gets any
TEST_F(ChainTest, SinksAreServedByDescendingPriorityEqualOnesInTheOrderAdded)
{
    Ptr<NamedSink> zero = this->Sink("zero");
    Ptr<NamedSink> firstTen = this->Sink("ten1");
    Ptr<NamedSink> secondTen = this->Sink("ten2");
    Ptr<NamedSink> five = this->Sink("five");
    Ptr<NamedSink> refuses = this->Sink("refuses");
    // With priority 7, this sink would come between the tens and the five if it accepted anything.
    refuses->accepts = false;
    this->chain->AddSink(0, zero);
    this->chain->AddSink(10, firstTen);
    this->chain->AddSink(10, secondTen);
    this->chain->AddSink(5, five);
    this->chain->AddSink(7, refuses);
    // Sinks that refuse every message are counted too.
    EXPECT_EQ(5, this->chain->GetNumSinks());

    // Only events 0 and 1 are left to dispatch.
    this->events.Erase(2);
    this->chain->Dispatch(this->events);
    // ten1 takes both events before ten2 gets either, because equal priorities keep the order they
    // were added in; then 5 and 0 follow, and the refusing sink at 7 is absent.
    EXPECT_EQ("ten1:0@10 ten1:1@10 ten2:0@10 ten2:1@10 five:0@5 five:1@5 zero:0@0 zero:1@0", this->TakeLog());
    // After the dispatch, the event carries no mapping.
    EXPECT_EQ(nullptr, this->events[0]->GetMapping());
}

TEST_F(ChainTest, ASinkThatRemovesItselfGetsNoneOfTheRemainingEvents)
{
    Ptr<NamedSink> high = this->Sink("high");
    Ptr<NamedSink> quitter = this->Sink("quitter");
    Ptr<NamedSink> low = this->Sink("low");
    this->chain->AddSink(9, high);
    this->chain->AddSink(5, quitter);
    this->chain->AddSink(1, low);
    // Raw pointers are captured because a Ptr to the quitter inside its own onEvent would make the
    // sink hold a reference to itself.
    Input::Chain* chain = this->chain;
    NamedSink* self = quitter;
    quitter->onEvent = [chain, self](Input::Event*) {
        chain->RemoveSink(self);
        // the entry stays in place while the loop runs
        EXPECT_EQ(3, chain->GetNumEntries());
        EXPECT_EQ(2, chain->GetNumSinks());
    };
    // the chain holds the last reference: removal must not pull it away
    // under its own handler
    quitter = nullptr;

    this->chain->Dispatch(this->events);
    // The quitter logs only event 0 and gets neither event 1 nor event 2, while the sinks around
    // it are served in full.
    EXPECT_EQ("high:0@9 high:1@9 high:2@9 quitter:0@5 low:0@1 low:1@1 low:2@1", this->TakeLog());
    // Once the dispatch ends, the removed entry is gone, and the ports drop with it.
    EXPECT_EQ(2, this->chain->GetNumEntries());
    EXPECT_EQ(2, this->chain->GetNumPorts());
}

// attached during a dispatch: no entry moves under the loop, so nobody is
// served twice or skipped; the newcomer takes its place afterwards
TEST_F(ChainTest, ASinkAttachedWhileTheChainDispatchesJoinsAfterTheDispatch)
{
    Ptr<NamedSink> first = this->Sink("first");
    Ptr<NamedSink> second = this->Sink("second");
    Ptr<NamedSink> top = this->Sink("top");
    Ptr<NamedSink> bottom = this->Sink("bottom");
    Ptr<NamedSink> gone = this->Sink("gone");
    this->chain->AddSink(10, first);
    this->chain->AddSink(5, second);
    Input::Chain* chain = this->chain;
    NamedSink* topSink = top;
    NamedSink* bottomSink = bottom;
    NamedSink* goneSink = gone;
    // [=] copies the raw pointers, so the handler stored in first holds no reference to first or
    // to the sinks it attaches.
    first->onEvent = [=](Input::Event* event) {
        // The sinks are attached only while event 0 is handled, so later events do not add them
        // again.
        if (0 == event->GetCharacter())
        {
            chain->AddSink(20, topSink);
            chain->AddSink(0, bottomSink);
            // Attached and removed within the same dispatch, gone leaves no entry behind, which is
            // why four sinks remain: first, second, top and bottom.
            chain->AddSink(3, goneSink);
            chain->RemoveSink(goneSink);
            EXPECT_EQ(4, chain->GetNumSinks());
        }
    };

    this->chain->Dispatch(this->events);
    // Neither top at 20 nor bottom at 0 is served during the dispatch in which they were attached.
    EXPECT_EQ("first:0@10 first:1@10 first:2@10 second:0@5 second:1@5 second:2@5", this->TakeLog());
    ASSERT_EQ(4, this->chain->GetNumEntries());
    // Afterwards, top is sorted to the front by its priority of 20 and bottom to the end.
    EXPECT_EQ(static_cast<Message::Port*>(top), this->chain->GetSinkAt(0));
    EXPECT_EQ(static_cast<Message::Port*>(bottom), this->chain->GetSinkAt(3));

    // The hook is cleared so the next dispatch attaches nothing.
    first->onEvent = nullptr;
    // The higher index is erased first so that index 1 still names event 1, which leaves only
    // event 0.
    this->events.Erase(2);
    this->events.Erase(1);
    this->chain->Dispatch(this->events);
    EXPECT_EQ("top:0@20 first:0@10 second:0@5 bottom:0@0", this->TakeLog());
}

// the dispatcher's port list holds every sink once, for queued messages
TEST_F(ChainTest, AddMessageQueuesAtEverySinkAndMarkersCarryNoMapping)
{
    Ptr<NamedSink> a = this->Sink("a");
    Ptr<NamedSink> b = this->Sink("b");
    this->chain->AddSink(1, a);
    this->chain->AddSink(2, b);
    // AddMessage queues the event at each sink instead of delivering it, so both sinks hold one
    // pending message and nothing is logged yet.
    this->chain->AddMessage(this->events[0]);
    EXPECT_EQ(1, a->GetNumPendingMessages());
    EXPECT_EQ(1, b->GetNumPendingMessages());
    EXPECT_EQ("", this->TakeLog());

    // The value is non-null and never dereferenced; reading nullptr afterwards shows that the
    // handler ran and overwrote it.
    Input::Mapping* seen = reinterpret_cast<Input::Mapping*>(1);
    // type starts as Character so that the checks below can only pass if the handler saw the
    // marker's own type.
    Input::Event::Type type = Input::Event::Character;
    a->onEvent = [&](Input::Event* event) {
        seen = event->GetMapping();
        type = event->GetType();
    };
    // The marker is delivered at once, with no Dispatch needed, and like the events after a
    // dispatch it carries no mapping.
    this->chain->SendBeginFrame();
    EXPECT_EQ(Input::Event::BeginFrame, type);
    EXPECT_EQ(nullptr, seen);
    this->chain->SendEndFrame();
    EXPECT_EQ(Input::Event::EndFrame, type);
    EXPECT_EQ(nullptr, seen);

    // Outside a dispatch, removal takes effect at once: sinks, entries and ports all drop to zero.
    this->chain->RemoveSink(a);
    this->chain->RemoveSink(b);
    EXPECT_EQ(0, this->chain->GetNumSinks());
    EXPECT_EQ(0, this->chain->GetNumEntries());
    EXPECT_EQ(0, this->chain->GetNumPorts());
}
