/*
 * Tests the kernel's log handlers through the n_log_* macros and direct calls. The default handler
 * echoes each formatted text to standard output and keeps it in its line buffer. The file handler
 * instead writes to a log file named after its title under the data folder, keeps the same lines,
 * and shows messages on standard error when there is no display. SetLogHandler opens an installed
 * handler, and passing null closes it and puts a default handler back, so every test that installs
 * one removes it before the handler goes out of scope.
 */
#include "kerneltest.h"

#include "kernel/ndefaultloghandler.h"
#include "kernel/nwin32loghandler.h"
#include "platform/system/filelock.h"
#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <cstdlib>
#include <string>

namespace
{
// Builds the path the file handler should pick for a title from the same XDG_DATA_HOME the handler
// reads. A test can then seed the file before the handler opens it and read it afterwards. The
// variable has to be set when this runs.
std::string LogPath(const char* title)
{
    return std::string(getenv("XDG_DATA_HOME")) + "/PellamLabs/Ostrel2/" + title + ".log";
}

/// every line of a line buffer, oldest first, joined without separators
std::string AllLines(nLineBuffer* lb)
{
    // GetLines hands back the newest line first, which is why the loop below runs from num - 1
    // down to 0. Only the 256 newest lines can be collected.
    const char* lines[256];
    int num = lb->GetLines(lines, 256);
    std::string text;
    for (int i = num - 1; i >= 0; i--)
    {
        text += lines[i];
    }
    return text;
}
}

TEST_F(KernelTest, DefaultHandlerPrintsAndKeepsLines)
{
    nLogHandler* handler = ks->GetLogHandler();
    ASSERT_NE(nullptr, handler);
    EXPECT_TRUE(handler->IsOpen());
    testing::internal::CaptureStdout();
    n_log_print("value %d\n", 42);
    n_log_message("%s\n", "shown");
    ks->Print("%s", "kernel ");
    ks->Message("%.1f\n", 1.5);
    // Both macros and both kernel calls reach standard output unchanged, newlines included.
    EXPECT_EQ("value 42\nshown\nkernel 1.5\n", testing::internal::GetCapturedStdout());
    // Lines are kept without their newline, so the joined text has none.
    EXPECT_EQ("value 42shownkernel 1.5", AllLines(handler->GetLineBuffer()));

    // a text longer than the line buffer takes goes whole to standard output
    const std::string longText(3000, 'x');
    testing::internal::CaptureStdout();
    n_log_print("%s|%d\n", longText.c_str(), 7);
    EXPECT_EQ(longText + "|7\n", testing::internal::GetCapturedStdout());
    // The 3000 x's plus "|7" make a 3002-character line. The buffer keeps only its first 2047
    // characters, so "|7" is lost there, while standard output got all of it.
    EXPECT_EQ("value 42shownkernel 1.5" + std::string(2047, 'x'), AllLines(handler->GetLineBuffer()));
}

namespace
{
using LogCall = void (nLogHandler::*)(const char*, va_list);

/// hands the text to one of the handler's operations as n_log_print does
void Send(nLogHandler* handler, LogCall call, const char* format, ...)
{
    // The operations take a va_list, so a variadic wrapper has to build one; va_end must follow
    // the call before args goes out of scope.
    va_list args;
    va_start(args, format);
    (handler->*call)(format, args);
    va_end(args);
}
}

// Runs each of the four operations on a fresh default handler, then on a bare nLogHandler, whose
// operations print nothing and which has no line buffer at all.
TEST(LogHandler, EveryOperationOfTheDefaultHandlerPrintsAndKeepsTheText)
{
    const struct Case
    {
        const char* what;
        // Pointer to one of nLogHandler's va_list operations, so a single loop body can drive all
        // four.
        LogCall call;
    } cases[] = {
        {"Print", &nLogHandler::Print},
        {"Message", &nLogHandler::Message},
        {"Error", &nLogHandler::Error},
        {"OutputDebug", &nLogHandler::OutputDebug},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        nDefaultLogHandler handler;
        testing::internal::CaptureStdout();
        Send(&handler, c.call, "%s %d\n", c.what, 7);
        EXPECT_EQ(std::string(c.what) + " 7\n", testing::internal::GetCapturedStdout());
        EXPECT_EQ(std::string(c.what) + " 7", AllLines(handler.GetLineBuffer()));

        // the base handler shows and keeps nothing
        nLogHandler base;
        testing::internal::CaptureStdout();
        Send(&base, c.call, "%s\n", c.what);
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(nullptr, base.GetLineBuffer());
    }
}

TEST_F(KernelTest, LogFileHoldsTextExactlyAsFormatted)
{
    const std::string path = LogPath("Kryvane Test - 1.0");
    // The earlier run's text must vanish, which shows the handler recreates the file instead of
    // appending to it.
    testenv::WriteFile(path, "text of an earlier run\n");
    {
        nWin32LogHandler handler("Kryvane Test - 1.0");
        ks->SetLogHandler(&handler);
        EXPECT_TRUE(handler.HasLogFile());
        EXPECT_EQ(path, handler.GetLogFilePath().Get());
        testing::internal::CaptureStdout();
        // "a" and "b\n" together make the single file line "ab", and "%%" becomes one "%".
        n_log_print("a");
        n_log_print("b\n");
        n_log_print("%d%%\n", 50);
        const std::string longText(1500, 'x');
        n_log_print("%s", longText.c_str());
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << "the file handler writes nothing to stdout";
        // The line buffer keeps all 1500 characters of the long text, while the file gets only
        // 1023 of them.
        EXPECT_EQ("ab50%" + longText, AllLines(handler.GetLineBuffer())) << "the line buffer keeps the text whole";
        // Removing the handler closes it, and the kernel falls back to a default handler. The
        // dynamic_cast comparison below confirms that handler is an nDefaultLogHandler, since a
        // failed cast would give null and differ.
        ks->SetLogHandler(nullptr);
        EXPECT_FALSE(handler.IsOpen());
        EXPECT_EQ(ks->GetLogHandler(), dynamic_cast<nDefaultLogHandler*>(ks->GetLogHandler()));
    }
    // created afresh, no stamps or line ends of its own, cut at 1023
    EXPECT_EQ("ab\n50%\n" + std::string(1023, 'x'), testenv::ReadFile(path));
}

// OutputDebug on the file handler writes the text to the log file and to standard error, and
// nothing to standard output.
TEST_F(KernelTest, TheFileHandlersDebugOutputGoesToTheFileAndItsLineToStandardError)
{
    const std::string path = LogPath("debug");
    {
        nWin32LogHandler handler("debug");
        ks->SetLogHandler(&handler);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Send(&handler, &nLogHandler::OutputDebug, "step %d\n", 3);
        EXPECT_EQ("step 3\n", testing::internal::GetCapturedStderr());
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ("step 3", AllLines(handler.GetLineBuffer()));
        ks->SetLogHandler(nullptr);
    }
    // Read only after the handler is removed and destroyed, so the file's content is complete.
    EXPECT_EQ("step 3\n", testenv::ReadFile(path));
}

TEST_F(KernelTest, SecondInstanceLeavesTheRunningLogAlone)
{
    const std::string path = LogPath("locked");
    testenv::WriteFile(path, "the running instance's log\n");
    // Holding the exclusive lock plays a running instance that owns the log.
    int lockFd = platform::LockFileExclusive(path.c_str());
    ASSERT_GE(lockFd, 0);
    {
        nWin32LogHandler handler("locked");
        ks->SetLogHandler(&handler);
        // The handler cannot take the locked file, so it runs without one but still keeps lines.
        EXPECT_FALSE(handler.HasLogFile());
        n_log_print("%s", "second instance\n");
        EXPECT_EQ("second instance", AllLines(handler.GetLineBuffer()));
        ks->SetLogHandler(nullptr);
    }
    // The running instance's text is untouched: it is neither truncated nor appended to.
    EXPECT_EQ("the running instance's log\n", testenv::ReadFile(path));
    platform::UnlockFile(lockFd);

    // once the lock is free the next start takes the file over
    nWin32LogHandler handler("locked");
    ks->SetLogHandler(&handler);
    EXPECT_TRUE(handler.HasLogFile());
    ks->SetLogHandler(nullptr);
    // With the lock gone, the new handler takes the file and empties it; nothing was logged, so
    // the file stays empty.
    EXPECT_EQ("", testenv::ReadFile(path));
}

TEST_F(KernelTest, WithoutAFolderForTheLogTheHandlerWorksWithoutAFile)
{
    // a home that cannot take the log folder (read-only or full; a file
    // stands in its way, which holds for root too)
    ScopedEnv env;
    // A regular file named "file" makes "file/share" impossible to create as a folder.
    const std::string blocker = testenv::MakeTempDir("nolog") + "/file";
    ASSERT_TRUE(testenv::WriteFile(blocker, "x"));
    env.Set("XDG_DATA_HOME", (blocker + "/share").c_str());
    nWin32LogHandler handler("no folder");
    ks->SetLogHandler(&handler);
    // The handler still opens; only its file is missing.
    EXPECT_TRUE(handler.IsOpen());
    EXPECT_FALSE(handler.HasLogFile());
    n_log_print("%s", "kept\n");
    EXPECT_EQ("kept", AllLines(handler.GetLineBuffer()));
    testing::internal::CaptureStderr();
    n_log_message("%s", "still shown");
    // The message goes to standard error with the handler's title as caption.
    EXPECT_EQ("no folder: still shown\n", testing::internal::GetCapturedStderr());
    ks->SetLogHandler(nullptr);
    EXPECT_FALSE(handler.IsOpen());
}

TEST_F(KernelTest, MessageBoxWithoutDisplayGoesToStandardError)
{
    nWin32LogHandler handler("boxes");
    ks->SetLogHandler(&handler);
    testing::internal::CaptureStderr();
    n_log_message("%s", "please note");
    std::string err = testing::internal::GetCapturedStderr();
    ks->SetLogHandler(nullptr);
    EXPECT_NE(std::string::npos, err.find("boxes")) << err;
    EXPECT_NE(std::string::npos, err.find("please note")) << err;
    // The message text also lands in the log file, without a newline of its own.
    EXPECT_EQ("please note", testenv::ReadFile(LogPath("boxes")));
}

TEST(LogHandler, AssertionIsWrittenToTheLogBeforeTheProcessEnds)
{
    // the death test runs in a fresh process with its own temporary home:
    // both must agree on the data folder
    const char* shared = getenv("KERNEL_TEST_DATA_HOME");
    // The child of the death test runs this body again. Finding the variable set, it reuses the
    // parent's folder, so both look at the same log file.
    const std::string dataHome = shared ? shared : testenv::MakeTempDir("assertlog");
    setenv("KERNEL_TEST_DATA_HOME", dataHome.c_str(), 1);
    const std::string path = dataHome + "/PellamLabs/Ostrel2/asserting.log";

    // The child sets its own data home, makes a kernel with the file handler and fails an
    // assertion. Its standard error must show the caption "asserting", followed somewhere by the
    // assertion block.
    EXPECT_OSTREL_FATAL(
        {
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            nKernelServer* ks = new nKernelServer;
            ks->SetLogHandler(new nWin32LogHandler("asserting"));
            n_log_print("before\n");
            n_assert(1 + 1 == 3);
        },
        "asserting(.|\n)*\\*\\*\\* OSTREL ASSERTION \\*\\*\\*\nexpression: 1 \\+ 1 == 3\n");
    const std::string log = testenv::ReadFile(path);
    // find returning 0 means the log starts with "before\n" directly followed by the assertion
    // block, so the handler wrote the text before the process ended.
    EXPECT_EQ(0u, log.find("before\n*** OSTREL ASSERTION ***\nexpression: 1 + 1 == 3\nfile: ")) << log;
    EXPECT_NE(std::string::npos, log.find("nloghandler_test.cc\nline: ")) << log;
    // Cleared so that later tests in this process make their own folder.
    unsetenv("KERNEL_TEST_DATA_HOME");
}

TEST(LogHandler, WithoutKernelOutputGoesToStandardOutput)
{
    // Precondition: no kernel server exists in this test.
    ASSERT_EQ(nullptr, nKernelServer::InstanceOrNull());
    testing::internal::CaptureStdout();
    n_log_print("%s-%d\n", "plain", 1);
    n_log_message("%s", "message");
    // Without a kernel, n_log_message prints straight to standard output and adds no newline.
    EXPECT_EQ("plain-1\nmessage", testing::internal::GetCapturedStdout());
    // n_fatal_error still ends the process when there is no kernel.
    EXPECT_OSTREL_FATAL(n_fatal_error("%s", "fatal without kernel"), "fatal without kernel");
}

TEST(LogHandler, HandlerStateIsChecked)
{
    nLogHandler handler;
    EXPECT_TRUE(handler.Open());
    // A second Open fails the assertion on isOpen, as does a Close of an already closed handler.
    EXPECT_OSTREL_FATAL(handler.Open(), "expression: !this->isOpen");
    handler.Close();
    EXPECT_OSTREL_FATAL(handler.Close(), "expression: this->isOpen");
}
