#ifndef PLATFORM_SYSTEM_INSTANCECHANNEL_H
#define PLATFORM_SYSTEM_INSTANCECHANNEL_H
//------------------------------------------------------------------------------
//  A line from a later start to the running instance that holds a
//  single-instance lock (instancelock.h): the holder listens on a Unix
//  socket beside its lock file ("ostrel-<safe name>.sock" in the user's
//  lock folder); a later start sends it one short request and reads back
//  yes or no.
//
//  The holder answers on a thread of the channel's own, so a main loop that
//  is busy loading never keeps a later start waiting: the handler runs on
//  that thread and must only note what is asked. Requests are read side by
//  side, each within a size limit and one deadline from its accept, and
//  only from a process of the same user: a sender that trickles its bytes
//  or never sends any keeps no other request waiting.
//
//  The socket is bound and reached through a descriptor of the lock's
//  folder (/proc/self/fd/<n>/<socket>): the folder that was checked is the
//  one used, and a folder however deep fits a socket address.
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
    /// handler; false when the socket cannot be made (no lock folder, a
    /// name too long for a socket), and nothing listens then.
    bool Listen(const char* name, const Handler& handler);
    /// The same in the folder of that descriptor, the lock's
    /// (InstanceLock::GetFolder()); the channel keeps a copy of it.
    bool Listen(int folder, const char* name, const Handler& handler);
    /// Stops listening and removes the socket; nothing when not listening.
    void Close();
    bool IsListening() const { return this->listenFd >= 0; }

    /// Sends the request to the holder of the lock of that name and waits
    /// at most timeoutMs milliseconds for its answer.
    static Answer Ask(const char* name, const std::string& request, int timeoutMs);
    /// The same through the socket in the folder of that descriptor.
    static Answer Ask(int folder, const char* name, const std::string& request, int timeoutMs);

private:
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    /// the listening thread: accepts and reads requests side by side, and
    /// answers each one that is complete, until woken
    void Serve();
    /// reads what the connection has; true when it is done with (answered,
    /// too long, broken), false while its request is incomplete
    bool Reply(int connection, std::string* request);

    int listenFd;
    /// written by Close() to wake the listening thread
    int wakeFds[2];
    /// the socket's folder and its name there
    int folderFd;
    std::string fileName;
    Handler handler;
    std::thread thread;
};
}
#endif
