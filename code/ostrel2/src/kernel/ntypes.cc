//------------------------------------------------------------------------------
//  The kernel's free routines: log output with the standard-output fallback,
//  assertions, fatal errors and small string helpers.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
// The process ends with the exit code the runtime's abort gives on the
// original platform, after the output is flushed, so callers and tests can
// tell a fatal error from a crash.
[[noreturn]] void TerminateAfterFatalError()
{
    // _exit skips the stdio flush, so both streams are flushed by hand first.
    fflush(stdout);
    fflush(stderr);
    _exit(3);
}
}

namespace
{
/// the kernel's current handler, or null before the kernel exists
nLogHandler* CurrentLogHandler()
{
    // InstanceOrNull lets logging run before the kernel exists or after it is gone.
    nKernelServer* ks = nKernelServer::InstanceOrNull();
    return ks ? ks->GetLogHandler() : nullptr;
}
}

void n_log_print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    nLogHandler* handler = CurrentLogHandler();
    if (handler)
    {
        handler->Print(format, args);
    }
    else
    {
        vprintf(format, args);
    }
    va_end(args);
}

void n_log_message(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    nLogHandler* handler = CurrentLogHandler();
    if (handler)
    {
        handler->Message(format, args);
    }
    else
    {
        vprintf(format, args);
    }
    va_end(args);
}

void n_fatal_error(const char* format, ...)
{
    // a fatal error raised while the handler reports one must not recurse
    // into the handler again
    static bool inFatalError = false;
    va_list args;
    va_start(args, format);
    // On a second fatal error, the text goes straight to standard output.
    nLogHandler* handler = inFatalError ? nullptr : CurrentLogHandler();
    inFatalError = true;
    if (handler)
    {
        handler->Error(format, args);
    }
    else
    {
        vprintf(format, args);
        fflush(stdout);
    }
    va_end(args);
    // Control never returns to the caller of a fatal error or a failed assertion.
    TerminateAfterFatalError();
}

void n_assert_failed(const char* expression, const char* file, int line)
{
    n_fatal_error("*** OSTREL ASSERTION ***\nexpression: %s\nfile: %s\nline: %d\n", expression, file, line);
}

void n_assert_failed_msg(const char* expression, const char* explanation, const char* file, int line)
{
    n_fatal_error("*** OSTREL ASSERTION ***\nprogrammer says: %s\nexpression: %s\nfile: %s\nline: %d\n",
                  explanation, expression, file, line);
}

void n_sleep_seconds(double seconds)
{
    // Truncates to whole milliseconds: 0.0015 s sleeps 1 ms, and 0.0009 s returns at once.
    long ms = static_cast<long>(seconds * 1000.0);
    if (ms <= 0)
    {
        return;
    }
    timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = (ms % 1000) * 1000000L;
    // nanosleep writes the time still left back into ts, so a sleep cut short by a signal carries
    // on with the remainder.
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

char* n_string_copy(char* dest, const char* src, size_t destSize)
{
    n_assert(dest && src && destSize > 0);
    // strncpy leaves no terminator when src fills the buffer, so the last byte is forced to 0.
    // Copying "abcdef" with a size of 4 gives "abc".
    strncpy(dest, src, destSize);
    dest[destSize - 1] = 0;
    return dest;
}

void n_string_append(char* dest, const char* src, size_t dest_size)
{
    size_t l = strlen(dest) + strlen(src) + 1;
    // The assertion is strict: "ab" plus "cd" gives l = 5 and needs a dest_size of at least 6.
    n_assert(l < dest_size);
    strcat(dest, src);
}

char* n_string_duplicate(const char* from)
{
    n_assert(from);
    // The copy comes from strdup and must be released with free.
    return strdup(from);
}

bool n_wildcard_match(const char* string, const char* pattern)
{
    // '*' matches any run of characters, '?' any one character, '[...]' one character of a set,
    // and '\' takes the next character literally. All other characters must match exactly.
    for (;; ++string, ++pattern)
    {
        char p = *pattern;
        if (p == 0)
        {
            return *string == 0;
        }
        if (p == '*')
        {
            // A trailing '*' matches the rest of the string, whatever it is.
            if (pattern[1] == 0)
            {
                return true;
            }
            // Tries the rest of the pattern against each suffix in turn, the empty one last. For
            // example, "a*c" against "abbc" fails on "bbc" and "bc", then succeeds on "c".
            for (const char* s = string;; ++s)
            {
                if (n_wildcard_match(s, pattern + 1))
                {
                    return true;
                }
                if (*s == 0)
                {
                    return false;
                }
            }
        }
        if (*string == 0)
        {
            return false;
        }
        switch (p)
        {
        case '?':
            break;
        case '[':
        {
            // a set of characters and ranges; the range ends may come in
            // either order
            const uchar c = uchar(*string);
            bool matched = false;
            ++pattern;
            while (!matched)
            {
                if (*pattern == ']' || *pattern == 0)
                {
                    return false;
                }
                uchar lo = uchar(*pattern);
                uchar hi = lo;
                // A '-' forms a range only when a character other than ']' follows it, so in
                // "[a-]" the '-' is a plain member.
                if (pattern[1] == '-' && pattern[2] != 0 && pattern[2] != ']')
                {
                    hi = uchar(pattern[2]);
                    pattern += 2;
                }
                // "[z-a]" matches the same characters as "[a-z]".
                if (lo > hi)
                {
                    uchar t = lo;
                    lo = hi;
                    hi = t;
                }
                matched = (c >= lo && c <= hi);
                ++pattern;
            }
            // skip the rest of the set; an open set ends the pattern here
            while (*pattern != ']' && *pattern != 0)
            {
                ++pattern;
            }
            if (*pattern == 0)
            {
                // Steps back onto the last character so the loop's increment lands on the
                // terminator, and the next pass then requires the string to have ended.
                --pattern;
            }
            break;
        }
        case '\\':
            ++pattern;
            // A trailing backslash matches nothing.
            if (*pattern == 0 || *pattern != *string)
            {
                return false;
            }
            break;
        default:
            if (p != *string)
            {
                return false;
            }
            break;
        }
    }
}

const char* n_fourcc_to_string(nFourCC code)
{
    static char buf[5];
    // The lowest 8 bits of the code become the first character.
    buf[0] = char(code & 0xff);
    buf[1] = char((code >> 8) & 0xff);
    buf[2] = char((code >> 16) & 0xff);
    buf[3] = char((code >> 24) & 0xff);
    buf[4] = 0;
    // The static buffer is overwritten by the next call, so callers must copy the text before
    // converting another code.
    return buf;
}
