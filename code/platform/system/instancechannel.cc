//------------------------------------------------------------------------------
//  The running instance's line over a Unix socket.
//------------------------------------------------------------------------------
#include "platform/system/instancechannel.h"

#include "platform/system/folders.h"
#include "platform/system/instancelock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
typedef std::chrono::steady_clock Clock;

// Each answered request gets exactly one of these bytes. Ask treats any other byte as NoAnswer.
const char YesByte = 'y';
const char NoByte = 'n';
/// how long the holder waits for a whole request from its accept
const int RequestTimeoutMs = 1000;
/// requests read side by side; a new one beyond them drops the oldest,
/// which a sender that answers at once has long finished
const size_t MaxPending = 64;

/// The socket address of the file in the folder of that descriptor,
/// reached through the descriptor; false when even that does not fit.
bool AddressOf(int folder, const std::string& file, sockaddr_un* address)
{
    // Zeroed first, so sun_path stays terminated whatever is copied in.
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // For folder descriptor 5 and file "ostrel-x.sock" this gives "/proc/self/fd/5/ostrel-x.sock".
    // The length must leave room for the terminator in sun_path.
    const std::string reachable = "/proc/self/fd/" + std::to_string(folder) + "/" + file;
    if (reachable.size() >= sizeof(address->sun_path))
    {
        return false;
    }
    memcpy(address->sun_path, reachable.c_str(), reachable.size() + 1);
    return true;
}

void SetTimeouts(int fd, int ms)
{
    timeval limit;
    limit.tv_sec = ms / 1000;
    // 1500 ms gives 1 s and 500000 µs. The same limit bounds both receiving and sending, and
    // setsockopt failures are ignored.
    limit.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

/// waits for fd to become readable; false on timeout or error
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p = {fd, POLLIN, 0};
    int result;
    do
    {
        // Retried on a signal, each time with the full timeout.
        result = poll(&p, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE. A result of 0 is
        // treated as failure so the loop cannot spin.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

/// only the folder's mode keeps others away from the socket: should it
/// change, they are still not served
bool IsOurUser(int connection)
{
    ucred peer;
    socklen_t size = sizeof(peer);
    // SO_PEERCRED gives the connecting process's credentials, whose uid must equal ours.
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

/// milliseconds until the deadline, rounded up, at least 0
int MsUntil(Clock::time_point deadline, Clock::time_point now)
{
    if (deadline <= now)
    {
        return 0;
    }
    // Rounded up so poll does not wake just before the deadline and spin with 0 ms: 0.4 ms left
    // casts to 0, and +1 makes it 1.
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
}
}

InstanceChannel::InstanceChannel() :
    listenFd(-1),
    wakeFds{-1, -1},
    folderFd(-1)
{
}

InstanceChannel::~InstanceChannel()
{
    this->Close();
}

bool InstanceChannel::Listen(const char* name, const Handler& answer)
{
    // The folder is opened only for this call. The other overload keeps its own duplicate, so
    // closing it here is fine.
    const int folder = OpenLockFolder(nullptr);
    if (folder < 0)
    {
        return false;
    }
    const bool listening = this->Listen(folder, name, answer);
    close(folder);
    return listening;
}

bool InstanceChannel::Listen(int folder, const char* name, const Handler& answer)
{
    sockaddr_un address;
    // Fails on a second Listen while listening, an empty handler, a negative folder, or a name
    // that gives no file name or whose address does not fit.
    if (this->listenFd >= 0 || !answer || folder < 0 || !InstanceLock::FileNameOf(name, ".sock", &this->fileName) ||
        !AddressOf(folder, this->fileName, &address))
    {
        return false;
    }
    // The listening socket is non-blocking so Serve's accept loop ends with EAGAIN once the
    // backlog is empty.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // the caller holds the lock: a socket file there is a crashed holder's
    unlinkat(folder, this->fileName.c_str(), 0);
    // bind creates the socket file, which fchmodat then sets to 0600.
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // The order matters for cleanup. bound tells whether a file exists to remove. The folder
    // duplicate comes last, so on any failure folderFd can simply be reset.
    if (!bound || fchmodat(folder, this->fileName.c_str(), 0600, 0) != 0 || listen(fd, int(MaxPending)) != 0 ||
        pipe2(this->wakeFds, O_CLOEXEC) != 0 || (this->folderFd = fcntl(folder, F_DUPFD_CLOEXEC, 0)) < 0)
    {
        if (fd >= 0)
        {
            close(fd);
        }
        if (bound)
        {
            unlinkat(folder, this->fileName.c_str(), 0);
        }
        // Both pipe ends are reset to -1 whether or not pipe2 got to run.
        for (int& end : this->wakeFds)
        {
            if (end >= 0)
            {
                close(end);
            }
            end = -1;
        }
        this->folderFd = -1;
        return false;
    }
    this->listenFd = fd;
    this->handler = answer;
    // The thread starts last, once every field it reads is set.
    this->thread = std::thread(&InstanceChannel::Serve, this);
    return true;
}

void InstanceChannel::Close()
{
    if (this->listenFd < 0)
    {
        return;
    }
    const char wake = 0;
    // One byte on the pipe wakes Serve's poll and ends its loop; a write interrupted by a signal
    // is retried.
    while (write(this->wakeFds[1], &wake, 1) < 0 && errno == EINTR)
    {
    }
    // Joined before the descriptors close, so the thread never polls a closed descriptor.
    this->thread.join();
    // The socket is removed through the same folder descriptor it was bound in.
    unlinkat(this->folderFd, this->fileName.c_str(), 0);
    close(this->listenFd);
    close(this->wakeFds[0]);
    close(this->wakeFds[1]);
    close(this->folderFd);
    this->listenFd = -1;
    this->wakeFds[0] = this->wakeFds[1] = -1;
    this->folderFd = -1;
    this->handler = nullptr;
}

void InstanceChannel::Serve()
{
    struct Pending
    {
        int fd;
        Clock::time_point deadline;
        std::string request;
    };
    // oldest first
    std::deque<Pending> pending;
    std::vector<pollfd> polls;
    for (;;)
    {
        Clock::time_point now = Clock::now();
        // Index 0 is the listening socket, 1 the wake pipe, and pending connections follow from 2
        // in deque order; the revents lookups below rely on this layout.
        polls.assign({{this->listenFd, POLLIN, 0}, {this->wakeFds[0], POLLIN, 0}});
        // Waits forever when nothing is pending; otherwise until the nearest deadline.
        int timeoutMs = -1;
        for (const Pending& p : pending)
        {
            polls.push_back({p.fd, POLLIN, 0});
            const int left = MsUntil(p.deadline, now);
            timeoutMs = (timeoutMs < 0 || left < timeoutMs) ? left : timeoutMs;
        }
        // On EINTR every revents stays 0 as assigned, so the pass below only checks deadlines.
        if (poll(polls.data(), polls.size(), timeoutMs) < 0 && errno != EINTR)
        {
            break;
        }
        // Any event on the wake pipe, hangup included, ends the thread.
        if (polls[1].revents != 0)
        {
            break;
        }
        // what came in on the connections, and the deadlines that passed
        now = Clock::now();
        std::deque<Pending> kept;
        for (size_t i = 0; i < pending.size(); i++)
        {
            Pending& p = pending[i];
            // A connection closes once Reply is done with it or its deadline has passed. A sender
            // that sent half a request and then stopped is closed 1000 ms after its accept.
            const bool done = (polls[i + 2].revents != 0 && this->Reply(p.fd, &p.request)) || p.deadline <= now;
            if (done)
            {
                close(p.fd);
            }
            else
            {
                kept.push_back(std::move(p));
            }
        }
        pending.swap(kept);
        if ((polls[0].revents & POLLIN) == 0)
        {
            continue;
        }
        // every waiting connection; a request sent at once is answered here
        for (;;)
        {
            // Drains every waiting connection; EAGAIN or any other error besides EINTR and
            // ECONNABORTED ends the drain.
            const int connection = accept4(this->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0)
            {
                if (errno == EINTR || errno == ECONNABORTED)
                {
                    continue;
                }
                break;
            }
            std::string request;
            // Another user's connection is closed unread, and a request already whole at accept is
            // answered here and closed.
            if (!IsOurUser(connection) || this->Reply(connection, &request))
            {
                close(connection);
                continue;
            }
            // With 64 pending, the oldest is dropped to make room.
            if (pending.size() >= MaxPending)
            {
                close(pending.front().fd);
                pending.pop_front();
            }
            // The deadline counts from accept, and the bytes read so far travel with the
            // connection.
            pending.push_back({connection, Clock::now() + std::chrono::milliseconds(RequestTimeoutMs), request});
        }
    }
    // Connections still pending at shutdown are closed without an answer.
    for (const Pending& p : pending)
    {
        close(p.fd);
    }
}

bool InstanceChannel::Reply(int connection, std::string* request)
{
    char buffer[256];
    for (;;)
    {
        // The connection is non-blocking, so reading stops at EAGAIN (incomplete), end of stream
        // (complete) or an error.
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            // nothing more yet, or a broken connection
            return errno != EAGAIN && errno != EWOULDBLOCK;
        }
        if (n == 0)
        {
            // End of stream means the sender shut its writing side, so the request is whole.
            break;
        }
        request->append(buffer, size_t(n));
        // A request over MaxRequest (1025 bytes, say) is done with and closed unanswered.
        if (request->size() > MaxRequest)
        {
            return true;
        }
    }
    // The handler runs on the serving thread. A failed send is ignored because the connection
    // closes either way.
    const char answer = this->handler(*request) ? YesByte : NoByte;
    SendAll(connection, &answer, 1);
    return true;
}

InstanceChannel::Answer InstanceChannel::Ask(const char* name, const std::string& request, int timeoutMs)
{
    // Each Ask opens the lock folder and closes it again.
    const int folder = OpenLockFolder(nullptr);
    if (folder < 0)
    {
        return NoAnswer;
    }
    const Answer answer = Ask(folder, name, request, timeoutMs);
    close(folder);
    return answer;
}

InstanceChannel::Answer InstanceChannel::Ask(int folder, const char* name, const std::string& request,
                                             int timeoutMs)
{
    std::string file;
    sockaddr_un address;
    // An oversized request is not sent, since the holder would drop it unanswered.
    if (request.size() > MaxRequest || folder < 0 || !InstanceLock::FileNameOf(name, ".sock", &file) ||
        !AddressOf(folder, file, &address))
    {
        return NoAnswer;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Answer result = NoAnswer;
    if (fd >= 0)
    {
        // a holder whose backlog is full does not keep us waiting either
        SetTimeouts(fd, timeoutMs);
        char answer = 0;
        // shutdown is what gives Reply its end of stream. Each step keeps its own limit, so the
        // whole call can take longer than timeoutMs.
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
            SendAll(fd, request.data(), request.size()) && shutdown(fd, SHUT_WR) == 0 &&
            WaitReadable(fd, timeoutMs) && recv(fd, &answer, 1, 0) == 1)
        {
            // 'y' gives Yes, 'n' gives No, and any other byte gives NoAnswer.
            result = (answer == YesByte) ? Yes : (answer == NoByte ? No : NoAnswer);
        }
        close(fd);
    }
    return result;
}
}
