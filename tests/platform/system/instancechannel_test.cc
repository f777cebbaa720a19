#include "platform/system/instancechannel.h"

#include "platform/system/instancelock.h"
#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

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

TEST(InstanceChannel, ADeepRuntimeFolderIsReachedThroughItsDescriptor)
{
    // a runtime folder deep enough that the socket's path does not fit a
    // socket address: another process still reaches the holder
    const std::string deep = testenv::MakeTempDir("deep") + "/" + std::string(100, 'd');
    ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", deep.c_str());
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
    /// a connection to the holder, or -1 when its backlog stays full until
    /// the time is up
    static int Connect(const std::string& path, std::chrono::steady_clock::time_point until)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        do
        {
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            {
                return fd;
            }
            usleep(1000);
        } while (errno == EAGAIN && std::chrono::steady_clock::now() < until);
        close(fd);
        return -1;
    }

    void Attack(const std::string& path, int idleConnections, bool slowSender, int readyFd)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::vector<int> idle;
        for (int i = 0; i < idleConnections; i++)
        {
            idle.push_back(Connect(path, until));
        }
        const int slow = slowSender ? Connect(path, until) : -1;
        const char answer = (slow >= 0 || !slowSender) ? 'r' : 'n';
        (void)!write(readyFd, &answer, 1);
        close(readyFd);
        // a byte every 0.9 s, up to ten, while the holder keeps the line
        int sent = 0;
        pollfd p = {this->stop[0], POLLIN, 0};
        while (poll(&p, 1, 900) == 0 && slow >= 0 && sent < 10)
        {
            char byte = 'x';
            pollfd closed = {slow, POLLIN, 0};
            if (poll(&closed, 1, 0) > 0 || send(slow, &byte, 1, MSG_NOSIGNAL) != 1)
            {
                break;  // the holder dropped it
            }
            sent++;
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
