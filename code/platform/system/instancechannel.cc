//------------------------------------------------------------------------------
//  The running instance's line over a Unix socket.
//------------------------------------------------------------------------------
#include "platform/system/instancechannel.h"

#include "platform/system/instancelock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
const char YesByte = 'y';
const char NoByte = 'n';
/// how long the holder waits for a request that has begun
const int RequestTimeoutMs = 1000;

/// the socket address of the lock of that name; false when its path does
/// not fit a socket address
bool AddressOf(const char* name, sockaddr_un* address, std::string* path)
{
    if (!InstanceLock::PathOf(name, ".sock", path) || path->size() >= sizeof(address->sun_path))
    {
        return false;
    }
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    memcpy(address->sun_path, path->c_str(), path->size() + 1);
    return true;
}

void SetTimeouts(int fd, int ms)
{
    timeval limit;
    limit.tv_sec = ms / 1000;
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
        result = poll(&p, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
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
}

InstanceChannel::InstanceChannel() :
    listenFd(-1),
    wakeFds{-1, -1}
{
}

InstanceChannel::~InstanceChannel()
{
    this->Close();
}

bool InstanceChannel::Listen(const char* name, const Handler& answer)
{
    if (this->listenFd >= 0 || !answer)
    {
        return false;
    }
    sockaddr_un address;
    if (!AddressOf(name, &address, &this->path))
    {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return false;
    }
    // the caller holds the lock: a socket file there is a crashed holder's
    unlink(this->path.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(this->path.c_str(), 0600) != 0 || listen(fd, 4) != 0 || pipe2(this->wakeFds, O_CLOEXEC) != 0)
    {
        close(fd);
        unlink(this->path.c_str());
        this->wakeFds[0] = this->wakeFds[1] = -1;
        return false;
    }
    this->listenFd = fd;
    this->handler = answer;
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
    while (write(this->wakeFds[1], &wake, 1) < 0 && errno == EINTR)
    {
    }
    this->thread.join();
    unlink(this->path.c_str());
    close(this->listenFd);
    close(this->wakeFds[0]);
    close(this->wakeFds[1]);
    this->listenFd = -1;
    this->wakeFds[0] = this->wakeFds[1] = -1;
    this->handler = nullptr;
}

void InstanceChannel::Serve()
{
    for (;;)
    {
        pollfd p[2] = {{this->listenFd, POLLIN, 0}, {this->wakeFds[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return;
        }
        if (p[1].revents != 0)
        {
            return;
        }
        if (p[0].revents & POLLIN)
        {
            const int connection = accept4(this->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
            {
                this->Reply(connection);
                close(connection);
            }
        }
    }
}

void InstanceChannel::Reply(int connection)
{
    // the folder is the user's own, but a runtime folder of the user's
    // choosing may not be: others are not served
    ucred peer;
    socklen_t size = sizeof(peer);
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid())
    {
        return;
    }
    SetTimeouts(connection, RequestTimeoutMs);
    std::string request;
    char buffer[256];
    for (;;)
    {
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            return;  // too slow
        }
        if (n == 0)
        {
            break;
        }
        request.append(buffer, size_t(n));
        if (request.size() > MaxRequest)
        {
            return;
        }
    }
    const char answer = this->handler(request) ? YesByte : NoByte;
    SendAll(connection, &answer, 1);
}

InstanceChannel::Answer InstanceChannel::Ask(const char* name, const std::string& request, int timeoutMs)
{
    sockaddr_un address;
    std::string path;
    if (request.size() > MaxRequest || !AddressOf(name, &address, &path))
    {
        return NoAnswer;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return NoAnswer;
    }
    // a holder whose backlog is full does not keep us waiting either
    SetTimeouts(fd, timeoutMs);
    Answer result = NoAnswer;
    char answer = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        SendAll(fd, request.data(), request.size()) && shutdown(fd, SHUT_WR) == 0 && WaitReadable(fd, timeoutMs) &&
        recv(fd, &answer, 1, 0) == 1)
    {
        result = (answer == YesByte) ? Yes : (answer == NoByte ? No : NoAnswer);
    }
    close(fd);
    return result;
}
}
