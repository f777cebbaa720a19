#ifndef TESTS_SUPPORT_TESTENV_H
#define TESTS_SUPPORT_TESTENV_H
//------------------------------------------------------------------------------
//  Test environment shared by every test program.
//
//  Before any test runs, HOME, TMPDIR and the XDG folders point into a fresh
//  temporary folder that is removed afterwards, so tests never read or write
//  the real user's files. No display is visible and SDL uses its offscreen
//  video and dummy audio drivers.
//------------------------------------------------------------------------------
#include <string>

namespace testenv
{
/// the temporary folder standing in for the user's home (no trailing slash)
const std::string& HomeDir();
/// makes the isolated home unless there is one (benchmarks call it; test
/// programs get it before their first test); it goes when the program ends
void EnsureHome();
/// a fresh empty folder below the temporary home, unique per call
std::string MakeTempDir(const char* hint);
/// the project's source tree (for fixtures under tests/ and data/)
std::string SourceDir();
/// the game program the build puts beside the data tree, of this build's type
std::string GameProgramPath();
/// where the test run compiles its extra locales once (LOCPATH)
std::string LocaleDir();
/// read a whole file into a string; empty when it cannot be read
std::string ReadFile(const std::string& path);
/// write a whole file, creating missing folders; false on failure
bool WriteFile(const std::string& path, const std::string& contents);
/// puts a folder of another user (uid 65534) at path, open to all: a real
/// one when asked (only root can give a folder away), else a link to
/// `theirs`, which is opened to all; false on failure
bool PlantForeignFolder(const std::string& path, const std::string& theirs, bool realFolder);
}


#include <unistd.h>

/// Expects the statement to end the process through the engine's fatal-error
/// path (exit code 3) with output matching the regex. The engine prints to
/// standard output, so the statement runs with stdout joined to stderr,
/// which is what death tests match against.
#define EXPECT_OSTREL_FATAL(statement, regex) \
    EXPECT_EXIT({ dup2(2, 1); statement; }, ::testing::ExitedWithCode(3), regex)
#endif
