#ifndef N_DEFAULTLOGHANDLER_H
#define N_DEFAULTLOGHANDLER_H
//------------------------------------------------------------------------------
//  nDefaultLogHandler: standard output plus a line buffer of the recent
//  lines, which the console shows.
//------------------------------------------------------------------------------
#include "kernel/nloghandler.h"
#include "util/nlinebuffer.h"

class nDefaultLogHandler : public nLogHandler
{
public:
    nDefaultLogHandler();
    ~nDefaultLogHandler() override;
    void Print(const char* msg, va_list argList) override;
    void Message(const char* msg, va_list argList) override;
    void Error(const char* msg, va_list argList) override;
    void OutputDebug(const char* msg, va_list argList) override;
    nLineBuffer* GetLineBuffer() override;

protected:
    /// format the text (at most 2047 characters) into the line buffer
    void PutLineBuffer(const char* msg, va_list argList);

    nLineBuffer lineBuffer;
};

#endif
