//------------------------------------------------------------------------------
//  Messages, ports, dispatchers and the message server.
//------------------------------------------------------------------------------
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "message/messageclasses.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "message/dispatcher.h"
#include "message/msg.h"
#include "message/port.h"
#include "message/server.h"
#include "support/testenv.h"

namespace
{
// Test message whose int value each RecordingPort writes into the log, so log entries show which
// message reached which port and in what order.
class Ping : public Message::Msg
{
    VL_DECLARE_CLASS(Ping)
    VL_DECLARE_MSGID
public:
    virtual ~Ping() {}
    // The number after the colon in each log entry; a Ping from Create carries 0 until MakePing
    // sets it.
    int value = 0;
};

/// derives from Ping but is a message of its own
class Pong : public Ping
{
    // Pong's RTTI parent is Ping, so RecordingPort can read its value through the Ping cast, but
    // its message id is its own.
    VL_DECLARE_CLASS(Pong)
    VL_DECLARE_MSGID
public:
    virtual ~Pong() {}
};

/// Accepts the message ids it is given and logs what it handles as
/// "<port name>:<message value>"; a test hook may run inside the handler.
class RecordingPort : public Message::Port
{
    VL_DECLARE_CLASS(RecordingPort)
public:
    virtual ~RecordingPort() {}

    // Returns true at the first id in accepted that CheckId matches. An empty list accepts
    // nothing. CheckId compares ids exactly, so a port listing only Ping::Id rejects a Pong even
    // though Pong derives from Ping.
    bool Accepts(Message::Msg* msg) override
    {
        for (const Message::MsgId* id : this->accepted)
        {
            if (msg->CheckId(*id))
            {
                return true;
            }
        }
        return false;
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // The static_cast is only sound because every message sent in these tests is a Ping or a
        // Pong. log must point at a vector before any message arrives; MakePort sets it.
        log->push_back(this->name + ":" + std::to_string(static_cast<Ping*>(msg)->value));
        // The hook runs after this port's own entry is logged, so anything it logs or triggers
        // appears after that entry.
        if (this->onHandle)
        {
            this->onHandle(msg);
        }
    }

    std::string name;
    // Ids are compared by CheckId in Accepts; the pointers refer to each class's static Id.
    std::vector<const Message::MsgId*> accepted;
    // Not owned; MakePort points every port at the fixture's one log, so entries from all ports
    // form a single ordered sequence.
    std::vector<std::string>* log = 0;
    // Optional hook called from HandleMessage; tests use it to send, register, unregister or drop
    // references while a delivery is in progress.
    std::function<void(Message::Msg*)> onHandle;
};
}

// These registrations pair with the declare macros above; Pong is registered with Ping as its
// parent class.
VL_IMPLEMENT_CLASS(Ping, Message::Msg)
VL_IMPLEMENT_MSGID(Ping)
VL_IMPLEMENT_CLASS(Pong, Ping)
VL_IMPLEMENT_MSGID(Pong)
VL_IMPLEMENT_CLASS(RecordingPort, Message::Port)

namespace
{
class MessageTest : public ::testing::Test
{
protected:
    // Each test gets a fresh, open server, which also becomes the instance
    // Message::Server::Instance returns.
    void SetUp() override
    {
        this->server = Message::Server::Create();
        this->server->Open();
    }
    // The server is closed and released before the count is compared, so its own objects are gone
    // and any difference from liveBefore points at objects the test left behind.
    void TearDown() override
    {
        this->server->Close();
        this->server = 0;
        EXPECT_EQ(this->liveBefore, Foundation::RefCounted::GetNumLiveObjects()) << "leaked framework objects";
    }

    // The port is neither registered with the server nor attached to a dispatcher; each test
    // decides that itself.
    Ptr<RecordingPort> MakePort(const char* name, std::vector<const Message::MsgId*> accepted)
    {
        Ptr<RecordingPort> port = RecordingPort::Create();
        port->name = name;
        port->accepted = accepted;
        port->log = &this->log;
        return port;
    }
    static Ptr<Ping> MakePing(int value)
    {
        Ptr<Ping> msg = Ping::Create();
        msg->value = value;
        return msg;
    }
    static Ptr<Pong> MakePong(int value)
    {
        Ptr<Pong> msg = Pong::Create();
        msg->value = value;
        return msg;
    }

    // Initialised when the fixture is constructed, before SetUp creates the server, so the
    // baseline counts nothing made by this test.
    int liveBefore = Foundation::RefCounted::GetNumLiveObjects();
    Ptr<Message::Server> server;
    std::vector<std::string> log;
};

typedef std::vector<std::string> Log;
}

// SendSync must run HandleMessage before it returns, and only for messages the port accepts.
TEST_F(MessageTest, SyncSendIsHandledBeforeReturningAndOnlyWhenAccepted)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    MakePing(1)->SendSync(a);
    EXPECT_EQ(Log({ "a:1" }), this->log);

    // Pong derives from Ping but has its own id
    MakePong(2)->SendSync(a);
    EXPECT_EQ(Log({ "a:1" }), this->log);
    // A synchronous send leaves nothing queued, whether the message was handled or rejected.
    EXPECT_EQ(0, a->GetNumPendingMessages());
}

TEST_F(MessageTest, AsyncSendQueuesAcceptedMessagesAndHandlesThemInOrder)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    for (int i = 1; i <= 3; i++)
    {
        MakePing(i)->SendAsync(a);
        MakePong(10 + i)->SendAsync(a);
    }
    EXPECT_TRUE(this->log.empty());
    // Each Pong is rejected at send time, so only the three Pings wait, and nothing is handled
    // until HandlePendingMessages runs.
    EXPECT_EQ(3, a->GetNumPendingMessages());

    a->HandlePendingMessages();
    EXPECT_EQ(Log({ "a:1", "a:2", "a:3" }), this->log);
    EXPECT_EQ(0, a->GetNumPendingMessages());
}

TEST_F(MessageTest, OneMessageMayWaitInSeveralQueues)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Ping::Id });
    Ptr<Ping> msg = MakePing(7);
    msg->SendAsync(a);
    msg->SendAsync(b);
    // One reference is held by msg and one by each of the two queues.
    EXPECT_EQ(3, msg->GetRefCount());
    b->HandlePendingMessages();
    a->HandlePendingMessages();
    // Order follows which queue is drained first, not the order of the sends.
    EXPECT_EQ(Log({ "b:7", "a:7" }), this->log);
    // Each queue releases its reference once it has handled the message.
    EXPECT_EQ(1, msg->GetRefCount());
}

TEST_F(MessageTest, BroadcastsReachEveryRegisteredPortThatAccepts)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Pong::Id });
    Ptr<RecordingPort> c = MakePort("c", { &Ping::Id, &Pong::Id });
    Ptr<RecordingPort> unregistered = MakePort("x", { &Ping::Id, &Pong::Id });
    this->server->RegisterPort(a);
    this->server->RegisterPort(b);
    this->server->RegisterPort(c);

    MakePing(1)->BroadcastSync();
    MakePong(2)->BroadcastSync();
    // Each synchronous broadcast visits the registered ports in registration order: a then c for
    // the Ping, b then c for the Pong. The unregistered port x gets neither.
    EXPECT_EQ(Log({ "a:1", "c:1", "b:2", "c:2" }), this->log);

    this->log.clear();
    MakePing(3)->BroadcastAsync();
    MakePong(4)->BroadcastAsync();
    EXPECT_TRUE(this->log.empty());
    EXPECT_EQ(1, a->GetNumPendingMessages());
    EXPECT_EQ(1, b->GetNumPendingMessages());
    // c accepts both ids, so it queued both asynchronous broadcasts.
    EXPECT_EQ(2, c->GetNumPendingMessages());
    EXPECT_EQ(0, unregistered->GetNumPendingMessages());

    // an unregistered port gets nothing more; the freed slot is reused
    this->server->UnregisterPort(a);
    // Unregistering drops the server's reference, leaving only the test's Ptr on a.
    EXPECT_EQ(1, a->GetRefCount());
    MakePing(5)->BroadcastSync();
    c->HandlePendingMessages();
    // c:5 is logged first because the synchronous broadcast runs at once, while 3 and 4 wait in
    // c's queue until HandlePendingMessages.
    EXPECT_EQ(Log({ "c:5", "c:3", "c:4" }), this->log);
    this->server->UnregisterPort(b);
    this->server->UnregisterPort(c);
    // Each unregistration made outside a broadcast compacts the slots, so none remain.
    EXPECT_EQ(0, this->server->GetNumPortSlots());
}

TEST_F(MessageTest, PortUnregisteredDuringABroadcastIsSkippedAndCompactedLater)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Ping::Id });
    Ptr<RecordingPort> c = MakePort("c", { &Ping::Id });
    this->server->RegisterPort(a);
    this->server->RegisterPort(b);
    this->server->RegisterPort(c);

    // a unregisters b and itself while handling: b must not get the message,
    // a must survive its own handler, c still gets it
    Message::Server* srv = this->server;
    RecordingPort* bRaw = b;
    // a is captured by reference, so the lambda unregisters the very port whose handler is
    // running. The test's Ptr a keeps it alive, and b is held by the test's Ptr b.
    a->onHandle = [srv, bRaw, &a](Message::Msg*) {
        srv->UnregisterPort(bRaw);
        srv->UnregisterPort(a);
    };
    MakePing(1)->BroadcastSync();
    // b's slot was emptied before the broadcast reached it, so b is skipped, while c, further on,
    // is still reached.
    EXPECT_EQ(Log({ "a:1", "c:1" }), this->log);
    // the slots stay until the next registration change outside a broadcast
    EXPECT_EQ(3, this->server->GetNumPortSlots());
    this->server->UnregisterPort(c);
    EXPECT_EQ(0, this->server->GetNumPortSlots());
}

TEST_F(MessageTest, PortRegisteredDuringABroadcastInAFreedSlotReceivesIt)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Ping::Id });
    Ptr<RecordingPort> late = MakePort("late", { &Ping::Id });
    Ptr<RecordingPort> appended = MakePort("appended", { &Ping::Id });
    this->server->RegisterPort(a);
    this->server->RegisterPort(b);
    Message::Server* srv = this->server;
    // Captures by reference, so the registrations act on the fixture's ports while a's handler
    // runs.
    a->onHandle = [&](Message::Msg*) {
        srv->UnregisterPort(b);
        srv->RegisterPort(late);     // lands in b's slot, after a
        srv->RegisterPort(appended); // beyond the count read at the start
    };
    MakePing(1)->BroadcastSync();
    // With slots [a, b] read as a count of 2 at the start, late takes b's freed slot 1, which the
    // loop has yet to visit, so it is handled. appended lands in slot 2, past that count, so it is
    // not.
    EXPECT_EQ(Log({ "a:1", "late:1" }), this->log);
    this->server->UnregisterPort(a);
    this->server->UnregisterPort(late);
    this->server->UnregisterPort(appended);
}

namespace
{
/// The registry as plain slots: a removal nulls the slot, a registration
/// fills the first null slot, and the nulls are squeezed out at every change
/// made outside a broadcast. The server must deliver in exactly this order
/// however many ports it holds.
struct SlotModel
{
    // Registered ports in delivery order; nullptr marks a freed slot.
    std::vector<RecordingPort*> slots;
    // Nesting depth of a simulated broadcast; while it is above zero, removals leave holes instead
    // of shrinking the vector.
    int broadcasting = 0;

    void Squeeze()
    {
        if (0 == this->broadcasting)
        {
            // The erase-remove idiom drops every nullptr and keeps the order of the remaining
            // ports.
            this->slots.erase(std::remove(this->slots.begin(), this->slots.end(), nullptr), this->slots.end());
        }
    }
    // Outside a broadcast the squeeze removes all holes first, so the port is appended. Inside
    // one, it fills the first hole: [p1, null, p3] becomes [p1, p4, p3].
    void Register(RecordingPort* port)
    {
        this->Squeeze();
        auto hole = std::find(this->slots.begin(), this->slots.end(), nullptr);
        if (hole != this->slots.end())
        {
            *hole = port;
        }
        else
        {
            this->slots.push_back(port);
        }
    }
    void Unregister(RecordingPort* port)
    {
        *std::find(this->slots.begin(), this->slots.end(), port) = nullptr;
        this->Squeeze();
    }
    bool Has(RecordingPort* port) const
    {
        return std::find(this->slots.begin(), this->slots.end(), port) != this->slots.end();
    }
};
}

// many ports, registered and unregistered in a random order, also from
// handlers while a broadcast runs: delivery follows the slot order above
TEST_F(MessageTest, ManyPortsAreDeliveredToInSlotOrderThroughEveryChange)
{
    const int numPorts = 60;
    std::vector<Ptr<RecordingPort>> ports;
    for (int i = 0; i < numPorts; i++)
    {
        ports.push_back(MakePort(("p" + std::to_string(i)).c_str(), {&Ping::Id}));
    }
    SlotModel model;
    // Tracks the server side on its own, so toggleServer can choose register or unregister even
    // when called from a handler during a broadcast.
    std::vector<bool> onServer(size_t(numPorts), false);
    auto toggleServer = [&](int i) {
        if (onServer[size_t(i)])
        {
            this->server->UnregisterPort(ports[size_t(i)]);
        }
        else
        {
            this->server->RegisterPort(ports[size_t(i)]);
        }
        onServer[size_t(i)] = !onServer[size_t(i)];
    };
    auto toggleModel = [&](int i) {
        RecordingPort* port = ports[size_t(i)];
        if (model.Has(port))
        {
            model.Unregister(port);
        }
        else
        {
            model.Register(port);
        }
    };
    // The fixed seed makes every run take the same steps. The unsigned update wraps modulo 2^32,
    // and (seed >> 16) % n yields a value in [0, n).
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    for (int step = 0; step < 400; step++)
    {
        // About seven steps in ten toggle one port directly; the rest run a broadcast.
        if (next(10) < 7)
        {
            const int i = next(numPorts);
            toggleServer(i);
            toggleModel(i);
            // After every change both sides must hold the same number of slots, holes included, so
            // they compact at the same moments.
            ASSERT_EQ(int(model.slots.size()), this->server->GetNumPortSlots()) << "step " << step;
            continue;
        }
        // a broadcast in which every handler toggles one port
        std::vector<int> targets;
        for (int i = 0; i < numPorts; i++)
        {
            // The targets are drawn before the broadcast so that the server run and the model
            // replay apply the same toggles. A target may repeat or be the handler's own port.
            targets.push_back(next(numPorts));
        }
        for (int i = 0; i < numPorts; i++)
        {
            // The hooks toggle only the server; the model catches up in the replay below.
            ports[size_t(i)]->onHandle = [&toggleServer, &targets, i](Message::Msg*) { toggleServer(targets[size_t(i)]); };
        }
        this->log.clear();
        MakePing(step)->BroadcastSync();
        for (int i = 0; i < numPorts; i++)
        {
            ports[size_t(i)]->onHandle = nullptr;
        }

        Log expected;
        // Raising the depth makes toggles during the replay leave holes, as the server does during
        // a broadcast.
        model.broadcasting++;
        // The slot count is read once, so a port placed beyond it during the replay is not
        // visited, matching the appended case tested above.
        const size_t numSlots = model.slots.size();
        for (size_t slot = 0; slot < numSlots; slot++)
        {
            if (RecordingPort* port = model.slots[slot])
            {
                expected.push_back(port->name + ":" + std::to_string(step));
                // The port's index is recovered from its name "p<i>" to look up the toggle its
                // handler applied.
                toggleModel(targets[size_t(std::stoi(port->name.substr(1)))]);
            }
        }
        // Lowering the depth does not squeeze by itself; holes stay until the next register or
        // unregister, as on the server, so the slot counts are compared at this point.
        model.broadcasting--;
        ASSERT_EQ(expected, this->log) << "step " << step;
        ASSERT_EQ(int(model.slots.size()), this->server->GetNumPortSlots()) << "step " << step;
    }
    // Ports still registered are unregistered so the server ends with no slots.
    for (int i = 0; i < numPorts; i++)
    {
        if (onServer[size_t(i)])
        {
            this->server->UnregisterPort(ports[size_t(i)]);
        }
    }
    EXPECT_EQ(0, this->server->GetNumPortSlots());
}

// A pass handles only the messages queued when it began. Values 1 and 2 queue 11 and 12, which
// wait for the second pass; 11 and 12 queue nothing.
TEST_F(MessageTest, MessageQueuedWhileHandlingTheQueueWaitsForTheNextPass)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    RecordingPort* self = a;
    a->onHandle = [self](Message::Msg* msg) {
        Ping* ping = static_cast<Ping*>(msg);
        if (ping->value < 3)
        {
            MakePing(ping->value + 10)->SendAsync(self);
        }
    };
    MakePing(1)->SendAsync(a);
    MakePing(2)->SendAsync(a);
    a->HandlePendingMessages();
    EXPECT_EQ(Log({ "a:1", "a:2" }), this->log);
    EXPECT_EQ(2, a->GetNumPendingMessages());
    a->HandlePendingMessages();
    EXPECT_EQ(Log({ "a:1", "a:2", "a:11", "a:12" }), this->log);
    EXPECT_EQ(0, a->GetNumPendingMessages());
}

// On the first message the handler clears the test's only Ptr to the port. The second message must
// still be handled, and the port must be released afterwards, which TearDown's leak check
// confirms.
TEST_F(MessageTest, HandlerMayDropTheLastReferenceToItsPort)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort>* holder = &a;
    a->onHandle = [holder](Message::Msg*) { *holder = 0; };
    MakePing(1)->SendAsync(a);
    MakePing(2)->SendAsync(a);
    // A raw pointer is kept because a becomes null inside the handler.
    RecordingPort* raw = a;
    raw->HandlePendingMessages();
    EXPECT_EQ(Log({ "a:1", "a:2" }), this->log);
    EXPECT_FALSE(a.isvalid());
}

// The inner send completes before the outer handler resumes. Value 2 sends nothing further, so the
// nesting is one level deep.
TEST_F(MessageTest, SyncSendFromAHandlerToTheSamePortNests)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    RecordingPort* self = a;
    a->onHandle = [self](Message::Msg* msg) {
        if (static_cast<Ping*>(msg)->value == 1)
        {
            MakePing(2)->SendSync(self);
            self->log->push_back("after nested");
        }
    };
    MakePing(1)->SendSync(a);
    EXPECT_EQ(Log({ "a:1", "a:2", "after nested" }), this->log);
}

TEST_F(MessageTest, DispatcherForwardsToItsAcceptingPorts)
{
    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Pong::Id });
    dispatcher->AttachPort(a);
    dispatcher->AttachPort(b);
    // Registered as a port, the dispatcher receives broadcasts and passes them on to its attached
    // ports.
    this->server->RegisterPort(dispatcher);

    MakePing(1)->SendSync(dispatcher);
    MakePong(2)->BroadcastSync();
    EXPECT_EQ(Log({ "a:1", "b:2" }), this->log);

    // queued at each accepting port, never at the dispatcher itself
    MakePing(3)->SendAsync(dispatcher);
    MakePing(4)->SendAsync(dispatcher);
    MakePong(5)->BroadcastAsync();
    EXPECT_EQ(0, dispatcher->GetNumPendingMessages());
    // An asynchronous send to the dispatcher queues the message at each attached port that accepts
    // it: a gets 3 and 4, and b gets 5 from the broadcast.
    EXPECT_EQ(2, a->GetNumPendingMessages());
    EXPECT_EQ(1, b->GetNumPendingMessages());
    a->HandlePendingMessages();
    b->HandlePendingMessages();
    EXPECT_EQ(Log({ "a:1", "b:2", "a:3", "a:4", "b:5" }), this->log);

    // Unregistered so the server releases the dispatcher before TearDown counts live objects.
    this->server->UnregisterPort(dispatcher);
}

TEST_F(MessageTest, DispatcherSkipsPortsRemovedWhileForwardingAndCompactsAfterwards)
{
    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    Ptr<RecordingPort> b = MakePort("b", { &Ping::Id });
    Ptr<RecordingPort> c = MakePort("c", { &Ping::Id });
    dispatcher->AttachPort(a);
    dispatcher->AttachPort(b);
    dispatcher->AttachPort(c);

    Message::Dispatcher* d = dispatcher;
    RecordingPort* bRaw = b;
    // During forwarding the dispatcher is locked, so removing b only empties its entry and the
    // port count stays at 3 until CleanupPorts.
    a->onHandle = [d, bRaw](Message::Msg*) {
        d->RemovePort(bRaw);
        EXPECT_TRUE(d->IsHandleMsgLocked());
    };
    // Once b is cleared here, the removal inside a's handler drops b's last reference while
    // forwarding is still under way.
    b = 0; // the dispatcher holds b's only reference
    MakePing(1)->SendSync(dispatcher);
    EXPECT_EQ(Log({ "a:1", "c:1" }), this->log);
    EXPECT_EQ(3, dispatcher->GetNumPorts());
    dispatcher->CleanupPorts();
    EXPECT_EQ(2, dispatcher->GetNumPorts());

    // a dispatcher without ports takes everything and does nothing
    dispatcher->RemovePort(a);
    dispatcher->RemovePort(c);
    EXPECT_EQ(0, dispatcher->GetNumPorts());
    // With no ports attached it accepts any message, yet neither send adds a log entry, so the
    // size stays at 2 (a:1, c:1).
    EXPECT_TRUE(dispatcher->Accepts(MakePong(9)));
    MakePong(9)->SendAsync(dispatcher);
    MakePong(9)->SendSync(dispatcher);
    EXPECT_EQ(2u, this->log.size());
}

// a port attached twice gets every message twice and is removed once per
// attachment, however many ports the dispatcher has
TEST_F(MessageTest, APortAttachedTwiceIsRemovedTwiceAtAnySize)
{
    for (int numOthers : {2, 20})
    {
        // Each size runs with its own dispatcher; the trace labels any failure with numOthers.
        SCOPED_TRACE(numOthers);
        Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
        std::vector<Ptr<RecordingPort>> others;
        for (int i = 0; i < numOthers; i++)
        {
            // The others accept only Pong, so the Ping sends are logged only by twice.
            others.push_back(MakePort(("o" + std::to_string(i)).c_str(), {&Pong::Id}));
            dispatcher->AttachPort(others.back());
        }
        Ptr<RecordingPort> twice = MakePort("twice", {&Ping::Id});
        dispatcher->AttachPort(twice);
        // others[1] is attached a second time, between the two attachments of twice.
        dispatcher->AttachPort(others[1]);
        dispatcher->AttachPort(twice);

        this->log.clear();
        MakePing(1)->SendSync(dispatcher);
        dispatcher->RemovePort(twice);
        MakePing(2)->SendSync(dispatcher);
        dispatcher->RemovePort(twice);
        MakePing(3)->SendSync(dispatcher);
        // Ping 1 reaches both attachments, Ping 2 reaches the one left, and Ping 3 none.
        EXPECT_EQ(Log({"twice:1", "twice:1", "twice:2"}), this->log);
        // With both attachments removed, a third removal is a fatal assertion.
        EXPECT_OSTREL_FATAL(dispatcher->RemovePort(twice), "expression: iter");

        // the compacted list still finds every port
        dispatcher->CleanupPorts();
        for (const Ptr<RecordingPort>& other : others)
        {
            dispatcher->RemovePort(other);
        }
        dispatcher->RemovePort(others[1]);
        EXPECT_EQ(0, dispatcher->GetNumPorts());
    }
}

TEST_F(MessageTest, ServerIsASingletonCreatableByName)
{
    // The server from SetUp is the singleton.
    EXPECT_EQ(static_cast<Message::Server*>(this->server), Message::Server::Instance());
    EXPECT_TRUE(this->server->IsOpen());
    // Registers the message module's creatable classes with the factory; the base Port must not be
    // among them.
    MessageClasses(Foundation::Factory::Instance());
    EXPECT_TRUE(Foundation::Factory::Instance()->Has("Message::Server"));
    EXPECT_TRUE(Foundation::Factory::Instance()->Has("Message::Dispatcher"));
    EXPECT_FALSE(Foundation::Factory::Instance()->Has("Message::Port"));
}

TEST_F(MessageTest, MisuseIsFatal)
{
    Ptr<RecordingPort> a = MakePort("a", { &Ping::Id });
    this->server->RegisterPort(a);
    // Each misuse must end in a fatal assertion whose message matches the pattern; the parentheses
    // are escaped because the pattern is a regular expression.
    EXPECT_OSTREL_FATAL(this->server->RegisterPort(a), "0 == this->portArray.Find\\(port\\)");
    Ptr<RecordingPort> b = MakePort("b", { &Ping::Id });
    EXPECT_OSTREL_FATAL(this->server->UnregisterPort(b), "expression: iter");
    EXPECT_OSTREL_FATAL(this->server->RegisterPort(nullptr), "expression: port");
    EXPECT_OSTREL_FATAL(MakePing(1)->SendSync(nullptr), "expression: port");
    EXPECT_OSTREL_FATAL(a->AddMessage(nullptr), "expression: msg");
    // The server from SetUp is already open, and a second Create is refused while the singleton
    // exists.
    EXPECT_OSTREL_FATAL(this->server->Open(), "!this->isOpen");
    EXPECT_OSTREL_FATAL(Message::Server::Create(), "0 == Singleton");

    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    EXPECT_OSTREL_FATAL(dispatcher->RemovePort(a), "expression: iter");
    // Unlocking with no lock held is fatal.
    EXPECT_OSTREL_FATAL(dispatcher->UnlockHandleMsg(), "this->handleMsgLockCount > 0");
    // Unregistered so the server releases a before TearDown's leak check.
    this->server->UnregisterPort(a);
}

TEST(MessageServerDeathTest, UseWithoutAServerIsFatal)
{
    // No fixture runs here, so no server exists and Instance asserts.
    EXPECT_OSTREL_FATAL(Message::Server::Instance(), "0 != Singleton");
}
