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

void nDefaultLogHandler::PutLineBuffer(const char* msg, va_list argList)
{
    n_assert(msg);
    n_assert(strlen(msg) < 1024);
    char buf[2048];
    vsnprintf(buf, sizeof(buf), msg, argList);
    this->lineBuffer.Put(buf);
}

void nDefaultLogHandler::Print(const char* msg, va_list argList)
{
    // the argument list is read twice: once for stdout, once for the buffer
    va_list copy;
    va_copy(copy, argList);
    vprintf(msg, argList);
    this->PutLineBuffer(msg, copy);
    va_end(copy);
}

void nDefaultLogHandler::Message(const char* msg, va_list argList)
{
    nDefaultLogHandler::Print(msg, argList);
}

void nDefaultLogHandler::Error(const char* msg, va_list argList)
{
    nDefaultLogHandler::Print(msg, argList);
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
