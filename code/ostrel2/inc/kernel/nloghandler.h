#ifndef N_LOGHANDLER_H
#define N_LOGHANDLER_H
//------------------------------------------------------------------------------
//  nLogHandler: where the kernel's print, message and fatal-error output
//  goes. The base class swallows everything.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cstdarg>

class nLineBuffer;

class nLogHandler
{
public:
    nLogHandler();
    virtual ~nLogHandler();
    virtual bool Open();
    virtual void Close();
    /// ordinary output
    virtual void Print(const char* msg, va_list argList);
    /// output the user must see
    virtual void Message(const char* msg, va_list argList);
    /// output after which the program ends
    virtual void Error(const char* msg, va_list argList);
    /// output for an attached debugger
    virtual void OutputDebug(const char* msg, va_list argList);
    /// the recent lines, or null
    virtual nLineBuffer* GetLineBuffer();
    bool IsOpen() const { return this->isOpen; }

protected:
    bool isOpen;
};

#endif
