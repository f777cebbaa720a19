#ifndef PLATFORM_SYSTEM_INSTANCECHANNEL_H
#define PLATFORM_SYSTEM_INSTANCECHANNEL_H
//------------------------------------------------------------------------------
//  A line from a later start to the running instance that holds a
//  single-instance lock (instancelock.h): the holder listens on a Unix
//  socket beside its lock file ("ostrel-<safe name>.sock" in the user's
//  runtime folder); a later start sends it one short request and reads back
//  yes or no.
//
//  The holder answers on a thread of the channel's own, so a main loop that
//  is busy loading never keeps a later start waiting: the handler runs on
//  that thread and must only note what is asked. A request is read within
//  a time and a size limit, and only from a process of the same user.
//
//  Only the lock's holder listens, so a socket file left by a crashed
//  holder can be replaced safely; Close() removes the socket, and must run
//  before the lock is given up.
//------------------------------------------------------------------------------
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace platform
{
class InstanceChannel
{
public:
    enum Answer
    {
        Yes,
        No,
        NoAnswer,  ///< nobody listens, or no answer in time
    };
    /// the longest request in bytes; a longer one gets no answer
    static const size_t MaxRequest = 1024;
    /// answers a request: true is Yes
    typedef std::function<bool(const std::string& request)> Handler;

    InstanceChannel();
    /// Close()
    ~InstanceChannel();

    /// Listens as the holder of the lock of that name, answering with the
    /// handler; false when the socket cannot be made (the name's path too
    /// long for a socket, no runtime folder), and nothing listens then.
    bool Listen(const char* name, const Handler& handler);
    /// Stops listening and removes the socket; nothing when not listening.
    void Close();
    bool IsListening() const { return this->listenFd >= 0; }

    /// Sends the request to the holder of the lock of that name and waits
    /// at most timeoutMs milliseconds for its answer.
    static Answer Ask(const char* name, const std::string& request, int timeoutMs);

private:
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    /// the listening thread: one connection after the other until woken
    void Serve();
    /// reads one request and writes its answer
    void Reply(int connection);

    int listenFd;
    /// written by Close() to wake the listening thread
    int wakeFds[2];
    std::string path;
    Handler handler;
    std::thread thread;
};
}
#endif
