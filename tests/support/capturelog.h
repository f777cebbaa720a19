#ifndef TESTS_SUPPORT_CAPTURELOG_H
#define TESTS_SUPPORT_CAPTURELOG_H
//------------------------------------------------------------------------------
//  A log handler for tests: prints to standard output as the default handler
//  does, and keeps every printed and messaged text so a test can read it.
//
//  Header only: the test support library links no engine, the programs
//  that include this do.
//------------------------------------------------------------------------------
#include "kernel/ndefaultloghandler.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

namespace testenv
{
class CaptureLog : public nDefaultLogHandler
{
public:
    void Print(const char* msg, va_list argList) override
    {
        this->Keep(msg, argList);
        nDefaultLogHandler::Print(msg, argList);
    }
    void Message(const char* msg, va_list argList) override
    {
        this->Keep(msg, argList);
        nDefaultLogHandler::Message(msg, argList);
    }

    /// everything printed since the handler was made or the text cleared
    std::string text;

private:
    void Keep(const char* msg, va_list argList)
    {
        va_list copy;
        va_copy(copy, argList);
        char buf[4096];
        vsnprintf(buf, sizeof(buf), msg, copy);
        va_end(copy);
        this->text += buf;
    }
};

/// the assigns the log says are not defined ("Assign 'x' not defined!"),
/// but those excepted, blank-separated in the order printed. The test
/// worlds define what the game's data defines, so such a line in their logs
/// is a fault.
inline std::string UndefinedAssigns(const std::string& log, const std::set<std::string>& except = {})
{
    static const std::string Prefix = "Assign '";
    static const std::string Suffix = "' not defined!";
    std::string names;
    for (size_t at = log.find(Prefix); at != std::string::npos; at = log.find(Prefix, at + 1))
    {
        const size_t begin = at + Prefix.size();
        const size_t end = log.find(Suffix, begin);
        const size_t lineEnd = log.find('\n', begin);
        const std::string name = log.substr(begin, end == std::string::npos ? 0 : end - begin);
        if (end != std::string::npos && (lineEnd == std::string::npos || end < lineEnd) && !except.count(name))
        {
            names += (names.empty() ? "" : " ") + name;
        }
    }
    return names;
}
}
#endif
