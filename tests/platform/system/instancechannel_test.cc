#include "platform/system/instancechannel.h"

#include "platform/system/instancelock.h"
#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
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

TEST(InstanceChannel, APathTooLongForASocketListensNowhere)
{
    // a runtime folder deep enough that the socket's path does not fit
    const std::string deep = testenv::MakeTempDir("deep") + "/" + std::string(100, 'd');
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", deep.c_str());
    InstanceChannel holder;
    EXPECT_FALSE(holder.Listen("long", [](const std::string&) { return true; }));
    EXPECT_FALSE(holder.IsListening());
    EXPECT_EQ(InstanceChannel::NoAnswer, InstanceChannel::Ask("long", "x", 300));
}
