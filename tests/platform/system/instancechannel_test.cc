#include "platform/system/instancechannel.h"

#include "platform/system/instancelock.h"
#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string SocketPath(const char* name)
{
    std::string path;
    EXPECT_TRUE(InstanceLock::PathOf(name, ".sock", &path));
    return path;
}

/// a socket bound at path that listens but never answers (a holder that
/// hangs), or just a file there when listening is false (a crashed one)
int BindWithoutAnswering(const std::string& path, bool listening)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    unlink(path.c_str());
    EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    if (listening)
    {
        EXPECT_EQ(0, listen(fd, 4));
    }
    return fd;
}
}

TEST(InstanceChannel, TheHolderAnswersEachRequestWithItsHandler)
{
    InstanceChannel holder;
    std::mutex seenLock;
    std::vector<std::string> seen;
    ASSERT_TRUE(holder.Listen("channel", [&](const std::string& request) {
        std::lock_guard<std::mutex> guard(seenLock);
        seen.push_back(request);
        return request == "Main Window";
    }));
    EXPECT_TRUE(holder.IsListening());
    EXPECT_TRUE(Exists(SocketPath("channel")));

    EXPECT_EQ(InstanceChannel::Yes, InstanceChannel::Ask("channel", "Main Window", 2000));
    EXPECT_EQ(InstanceChannel::No, InstanceChannel::Ask("channel", "Other Window", 2000));
    EXPECT_EQ(InstanceChannel::No, InstanceChannel::Ask("channel", "", 2000));
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask("other channel", "Main Window", 2000))
        << "nobody listens there";
    EXPECT_EQ(InstanceChannel::NoAnswer,
              InstanceChannel::Ask("channel", std::string(InstanceChannel::MaxRequest + 1, 'x'), 2000))
        << "a request too long is not sent";
    {
        std::lock_guard<std::mutex> guard(seenLock);
        EXPECT_EQ((std::vector<std::string>{"Main Window", "Other Window", ""}), seen);
    }

    holder.Close();
    EXPECT_FALSE(holder.IsListening());
    EXPECT_FALSE(Exists(SocketPath("channel"))) << "the socket goes with the channel";
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask("channel", "Main Window", 2000));
}

TEST(InstanceChannel, AnotherProcessAsksTheHolder)
{
    InstanceChannel holder;
    ASSERT_TRUE(holder.Listen("process channel", [](const std::string& request) { return request == "front"; }));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        const bool ok = InstanceChannel::Ask("process channel", "front", 2000) == InstanceChannel::Yes &&
                        InstanceChannel::Ask("process channel", "back", 2000) == InstanceChannel::No;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));
}

TEST(InstanceChannel, ASocketLeftOrHeldByAHolderThatDoesNotAnswerGivesNoAnswer)
{
    // a crashed holder's socket file: nobody accepts; the next holder
    // replaces it
    const std::string path = SocketPath("crashed");
    const int left = BindWithoutAnswering(path, false);
    close(left);
    ASSERT_TRUE(Exists(path));
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask("crashed", "x", 2000));
    InstanceChannel next;
    ASSERT_TRUE(next.Listen("crashed", [](const std::string&) { return true; }));
    EXPECT_EQ(InstanceChannel::Yes, InstanceChannel::Ask("crashed", "x", 2000));
    next.Close();

    // a holder that hangs: the asker waits no longer than it said
    const int hanging = BindWithoutAnswering(SocketPath("hanging"), true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask("hanging", "x", 300));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(3));
    close(hanging);
}

TEST(InstanceChannel, ADeepLockFolderIsReachedThroughItsDescriptor)
{
    // a lock folder deep enough that the socket's path does not fit a
    // socket address: another process still reaches the holder
    const std::string deep = testenv::MakeTempDir("deep") + "/" + std::string(100, 'd');
    ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    ScopedEnv env;
    env.Set("HOME", deep.c_str());
    ASSERT_GE(SocketPath("long").size(), sizeof(sockaddr_un::sun_path));
    InstanceChannel holder;
    ASSERT_TRUE(holder.Listen("long", [](const std::string& request) { return request == "front"; }));
    EXPECT_TRUE(Exists(SocketPath("long")));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        _exit(InstanceChannel::Ask("long", "front", 2000) == InstanceChannel::Yes ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));
    holder.Close();
    EXPECT_FALSE(Exists(SocketPath("long")));

    // a name too long for an address even so listens nowhere
    const std::string longName(150, 'n');
    InstanceChannel tooLong;
    EXPECT_FALSE(tooLong.Listen(longName.c_str(), [](const std::string&) { return true; }));
    EXPECT_FALSE(tooLong.IsListening());
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask(longName.c_str(), "x", 300));
}

namespace
{
/// Another process of the same user that attacks the holder of name: it
/// opens idle connections, or sends one byte every 0.9 s on one. It says
/// when the attack is in place; Finish() stops it and tells how many bytes
/// the slow sender got out before the holder dropped it.
class Attacker
{
public:
    /// true once the attack is in place
    bool Start(const char* name, int idleConnections, bool slowSender)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(this->stop) != 0 || pipe(this->report) != 0)
        {
            return false;
        }
        const std::string path = SocketPath(name);
        this->pid = fork();
        if (0 == this->pid)
        {
            close(ready[0]);
            close(this->stop[1]);
            close(this->report[0]);
            this->Attack(path, idleConnections, slowSender, ready[1]);
            _exit(0);
        }
        close(ready[1]);
        close(this->stop[0]);
        close(this->report[1]);
        char answer = 0;
        const bool inPlace = (1 == read(ready[0], &answer, 1)) && ('r' == answer);
        close(ready[0]);
        return inPlace;
    }

    std::string Finish()
    {
        close(this->stop[1]);
        std::string text;
        char buffer[64];
        ssize_t n;
        while ((n = read(this->report[0], buffer, sizeof(buffer))) > 0)
        {
            text.append(buffer, size_t(n));
        }
        close(this->report[0]);
        waitpid(this->pid, nullptr, 0);
        return text;
    }

private:
    /// one try at a connection to the holder; -1 while its backlog is full
    static int TryConnect(const std::string& path)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        {
            return fd;
        }
        close(fd);
        return -1;
    }

    /// the connections that are not in yet keep trying
    static void ConnectMissing(const std::string& path, std::vector<int>& fds)
    {
        for (int& fd : fds)
        {
            fd = (fd < 0) ? TryConnect(path) : fd;
        }
    }

    void Attack(const std::string& path, int idleConnections, bool slowSender, int readyFd)
    {
        typedef std::chrono::steady_clock Clock;
        // the slow sender first, then the crowd; the attack is in place once
        // all are in or a second has passed
        std::vector<int> slow(slowSender ? 1 : 0, -1);
        std::vector<int> idle(size_t(idleConnections), -1);
        const auto inPlaceBy = Clock::now() + std::chrono::seconds(1);
        const auto missing = [](const std::vector<int>& fds) {
            return std::count(fds.begin(), fds.end(), -1) > 0;
        };
        while ((missing(slow) || missing(idle)) && Clock::now() < inPlaceBy)
        {
            ConnectMissing(path, slow);
            ConnectMissing(path, idle);
            usleep(1000);
        }
        const char answer = missing(slow) ? 'n' : 'r';
        (void)!write(readyFd, &answer, 1);
        close(readyFd);

        // a byte every 0.9 s, up to ten, while the holder keeps the line;
        // the crowd goes on trying to get in
        int sent = 0;
        auto nextByte = Clock::now() + std::chrono::milliseconds(900);
        pollfd stopped = {this->stop[0], POLLIN, 0};
        while (poll(&stopped, 1, 1) == 0)
        {
            ConnectMissing(path, idle);
            if (slowSender && slow[0] >= 0 && sent < 10 && Clock::now() >= nextByte)
            {
                const char byte = 'x';
                pollfd closed = {slow[0], POLLIN, 0};
                if (poll(&closed, 1, 0) > 0 || send(slow[0], &byte, 1, MSG_NOSIGNAL) != 1)
                {
                    close(slow[0]);  // the holder dropped it
                    slow[0] = -1;
                    continue;
                }
                sent++;
                nextByte += std::chrono::milliseconds(900);
            }
        }
        const std::string text = std::to_string(sent);
        (void)!write(this->report[1], text.data(), text.size());
        for (int fd : idle)
        {
            if (fd >= 0)
            {
                close(fd);
            }
        }
    }

    pid_t pid = -1;
    int stop[2] = {-1, -1};
    int report[2] = {-1, -1};
};
}

TEST(InstanceChannel, ASlowOrIdleSenderKeepsNoRequestWaiting)
{
    InstanceChannel holder;
    ASSERT_TRUE(holder.Listen("attacked", [](const std::string& request) { return request == "front"; }));
    const struct
    {
        const char* what;
        int idleConnections;
        bool slowSender;
    } attacks[] = {
        {"a byte every 0.9 s", 0, true},
        {"200 idle connections", 200, false},
        {"both", 200, true},
    };
    for (const auto& attack : attacks)
    {
        SCOPED_TRACE(attack.what);
        Attacker attacker;
        ASSERT_TRUE(attacker.Start("attacked", attack.idleConnections, attack.slowSender));
        // a later start asks while the attack goes on
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(InstanceChannel::Yes, InstanceChannel::Ask("attacked", "front", 2000));
        const auto asked = std::chrono::steady_clock::now() - start;
        // the slow sender gets one deadline for its whole request: it is
        // dropped after about a second, long before its tenth byte
        std::this_thread::sleep_for(std::chrono::milliseconds(attack.slowSender ? 3500 : 0));
        const std::string sent = attacker.Finish();
        if (attack.slowSender)
        {
            EXPECT_GE(2, std::stoi(sent)) << "bytes the slow sender got out before it was dropped";
        }
        printf("[ attack   ] %s: answered in %.1f ms; slow sender's bytes before the drop: %s\n", attack.what,
               std::chrono::duration<double, std::milli>(asked).count(), attack.slowSender ? sent.c_str() : "-");
    }
    // the holder still answers once the attacks are over
    EXPECT_EQ(InstanceChannel::Yes, InstanceChannel::Ask("attacked", "front", 2000));
}
