//------------------------------------------------------------------------------
//  Message delivery: synchronous sends through an entity-style dispatcher;
//  registering and unregistering many ports at the server (as a level load
//  does, one port per entity) beside a raw hash set of our own doing the
//  same inserts and erases; "ratio" is the server's CPU time over the set's.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

#include "foundation/ptr.h"
#include "message/dispatcher.h"
#include "message/msg.h"
#include "message/port.h"
#include "message/server.h"

namespace
{
class BenchMsg : public Message::Msg
{
    VL_DECLARE_CLASS(BenchMsg)
    VL_DECLARE_MSGID
public:
    virtual ~BenchMsg() {}
};

/// like a property: accepts one message class and counts what it handles
class CountingPort : public Message::Port
{
    VL_DECLARE_CLASS(CountingPort)
public:
    virtual ~CountingPort() {}
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(BenchMsg::Id); }
    void HandleMessage(Message::Msg*) override { this->numHandled++; }
    long numHandled = 0;
};
}

VL_IMPLEMENT_CLASS(BenchMsg, Message::Msg)
VL_IMPLEMENT_MSGID(BenchMsg)
VL_IMPLEMENT_CLASS(CountingPort, Message::Port)

// 1M synchronous sends per iteration through a dispatcher with 10 ports
static void BM_SyncSendThroughDispatcher(benchmark::State& state)
{
    Ptr<Message::Server> server = Message::Server::Create();
    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    Ptr<CountingPort> ports[10];
    for (Ptr<CountingPort>& port : ports)
    {
        port = CountingPort::Create();
        dispatcher->AttachPort(port);
    }
    Ptr<BenchMsg> msg = BenchMsg::Create();
    for (auto _ : state)
    {
        for (int i = 0; i < 1000000; i++)
        {
            msg->SendSync(dispatcher);
        }
    }
    benchmark::DoNotOptimize(ports[9]->numHandled);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_SyncSendThroughDispatcher)->Unit(benchmark::kMillisecond);

// asynchronous send and one pending-message pass, 10 ports
static void BM_AsyncSendAndHandle(benchmark::State& state)
{
    Ptr<Message::Server> server = Message::Server::Create();
    Ptr<Message::Dispatcher> dispatcher = Message::Dispatcher::Create();
    Ptr<CountingPort> ports[10];
    for (Ptr<CountingPort>& port : ports)
    {
        port = CountingPort::Create();
        dispatcher->AttachPort(port);
    }
    Ptr<BenchMsg> msg = BenchMsg::Create();
    for (auto _ : state)
    {
        msg->SendAsync(dispatcher);
        for (Ptr<CountingPort>& port : ports)
        {
            port->HandlePendingMessages();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AsyncSendAndHandle);

// every port registered, then every second one unregistered and the rest
// in reverse order: the time per registration or removal
static void BM_RegisterAndUnregisterPorts(benchmark::State& state)
{
    Ptr<Message::Server> server = Message::Server::Create();
    const int num = int(state.range(0));
    std::vector<Ptr<CountingPort>> ports;
    for (int i = 0; i < num; i++)
    {
        ports.push_back(CountingPort::Create());
    }
    auto project = [&]() {
        for (Ptr<CountingPort>& port : ports)
        {
            server->RegisterPort(port);
        }
        for (int i = 0; i < num; i += 2)
        {
            server->UnregisterPort(ports[size_t(i)]);
        }
        for (int i = num - 1; i >= 0; i--)
        {
            if (i % 2)
            {
                server->UnregisterPort(ports[size_t(i)]);
            }
        }
    };
    std::unordered_set<Message::Port*> raw;
    raw.reserve(size_t(num));
    auto rawRun = [&]() {
        for (Ptr<CountingPort>& port : ports)
        {
            raw.insert(port.get());
        }
        for (int i = 0; i < num; i += 2)
        {
            raw.erase(ports[size_t(i)].get());
        }
        for (int i = num - 1; i >= 0; i--)
        {
            if (i % 2)
            {
                raw.erase(ports[size_t(i)].get());
            }
        }
    };
    for (auto _ : state)
    {
        project();
    }
    state.SetItemsProcessed(state.iterations() * 2 * num);
    sidebyside::Report(state, project, rawRun, 3);
}
BENCHMARK(BM_RegisterAndUnregisterPorts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
