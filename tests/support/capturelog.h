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
}
#endif
