//------------------------------------------------------------------------------
//  nLogHandler: the do-nothing base.
//------------------------------------------------------------------------------
#include "kernel/nloghandler.h"

nLogHandler::nLogHandler() : isOpen(false)
{
}

nLogHandler::~nLogHandler()
{
}

bool nLogHandler::Open()
{
    // Open and Close must alternate: opening an open handler or closing a closed one trips the
    // asserts.
    n_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

void nLogHandler::Close()
{
    n_assert(this->isOpen);
    this->isOpen = false;
}

// The base discards all four kinds of output; nDefaultLogHandler overrides them to print.
void nLogHandler::Print(const char*, va_list)
{
}

void nLogHandler::Message(const char*, va_list)
{
}

void nLogHandler::Error(const char*, va_list)
{
}

void nLogHandler::OutputDebug(const char*, va_list)
{
}

nLineBuffer* nLogHandler::GetLineBuffer()
{
    // Handlers that keep no line buffer answer null.
    return nullptr;
}
