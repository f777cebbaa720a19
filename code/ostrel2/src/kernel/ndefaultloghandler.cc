//------------------------------------------------------------------------------
//  nDefaultLogHandler: standard output and the line buffer.
//------------------------------------------------------------------------------
#include "kernel/ndefaultloghandler.h"

#include <cstdio>
#include <cstring>

nDefaultLogHandler::nDefaultLogHandler()
{
}

nDefaultLogHandler::~nDefaultLogHandler()
{
}

// Formats into the fixed line buffer and answers what vsnprintf answers: the full length the text
// would need. A result of LineTextSize or more means buf holds a cut but terminated copy, and a
// negative result means formatting failed.
int nDefaultLogHandler::FormatLine(char (&buf)[LineTextSize], const char* msg, va_list argList)
{
    n_assert(msg);
    n_assert(strlen(msg) < 1024);
    return vsnprintf(buf, sizeof(buf), msg, argList);
}

void nDefaultLogHandler::Print(const char* msg, va_list argList)
{
    // formatted once for both places; a text longer than the buffer takes
    // standard output whole, the buffer cut
    va_list copy;
    // FormatLine consumes argList, so the copy is taken first; vprintf needs untouched arguments
    // to print an over-long text in full.
    va_copy(copy, argList);
    char buf[LineTextSize];
    const int length = FormatLine(buf, msg, argList);
    if (length >= 0 && length < int(sizeof(buf)))
    {
        fwrite(buf, 1, size_t(length), stdout);
    }
    else
    {
        vprintf(msg, copy);
    }
    va_end(copy);
    this->lineBuffer.Put(buf);
}

void nDefaultLogHandler::Message(const char* msg, va_list argList)
{
    // The qualified call is not virtual, so a subclass that overrides Print does not change what
    // Message, Error and OutputDebug write.
    nDefaultLogHandler::Print(msg, argList);
}

void nDefaultLogHandler::Error(const char* msg, va_list argList)
{
    nDefaultLogHandler::Print(msg, argList);
    // Errors are flushed at once so they reach standard output without waiting for buffering.
    fflush(stdout);
}

void nDefaultLogHandler::OutputDebug(const char* msg, va_list argList)
{
    nDefaultLogHandler::Print(msg, argList);
    fflush(stdout);
}

nLineBuffer* nDefaultLogHandler::GetLineBuffer()
{
    return &this->lineBuffer;
}
