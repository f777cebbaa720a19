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
    /// room for the text a line buffer takes: 2047 characters and the end
    static const int LineTextSize = 2048;
    /// the text cut to the buffer, formatted once for every place it goes;
    /// answers the whole text's length as vsnprintf does
    static int FormatLine(char (&buf)[LineTextSize], const char* msg, va_list argList);

    nLineBuffer lineBuffer;
};

#endif
