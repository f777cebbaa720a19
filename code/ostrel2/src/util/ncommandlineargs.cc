//------------------------------------------------------------------------------
//  nCommandLineArgs
//------------------------------------------------------------------------------
#include "util/ncommandlineargs.h"

#include <cstring>

namespace
{
// Holds a command line as argc/argv, either taken from the process through Initialize or built
// from a text by Split. Split cuts the stored copy of the text in place and points args into it.
// Slot 0 always holds a program-name placeholder, so FindArg returns index 0 to mean "not found".
// The typed getters read the argument that follows a named option, falling back to a default.
const char* const Separators = " \t\r\n";
}

// A lone placeholder keeps argc at least 1, like a real argv.
nCommandLineArgs::nCommandLineArgs() : argc(1), argv(args), numArgs(1)
{
    this->args[0] = "invalid";
}

nCommandLineArgs::nCommandLineArgs(const nString& text) : argc(0), argv(args), cmdLine(text), numArgs(0)
{
    this->Split();
}

void nCommandLineArgs::Initialize(int argCount, const char* const* argValues)
{
    n_assert(argCount >= 1 && argValues);
    this->argc = argCount;
    // Only the pointer is stored, so the caller's array must stay valid as long as this object is
    // used.
    this->argv = argValues;
}

void nCommandLineArgs::Split()
{
    this->args[0] = "invalid";
    this->numArgs = 1;
    const int len = this->cmdLine.Length();
    // Terminators are written into cmdLine's own buffer and args point into it, so cmdLine must
    // not change after Split.
    char* text = &this->cmdLine[0];
    char* const end = text + len;
    char* ptr = text;
    // At most MaxArgs entries, counting the placeholder, are kept; words beyond that are ignored.
    while ((this->numArgs < MaxArgs) && (ptr < end))
    {
        // every separator is skipped here, so trailing blanks or line ends
        // never make an empty argument
        while ((ptr < end) && strchr(Separators, *ptr))
        {
            ptr++;
        }
        if (ptr >= end)
        {
            break;
        }
        if ('"' == *ptr)
        {
            // A quoted argument may contain separators; for example, -name "a b" -x yields
            // "-name", "a b" and "-x".
            char* closing = strchr(ptr + 1, '"');
            if (closing)
            {
                *closing = 0;
                this->args[this->numArgs++] = ptr + 1;
                ptr = closing + 1;
                continue;
            }
            // no closing quote: the quote is dropped, the word taken as is
            ptr++;
            if (ptr >= end)
            {
                break;
            }
        }
        this->args[this->numArgs++] = ptr;
        char* sep = strpbrk(ptr, Separators);
        if (!sep)
        {
            break;
        }
        *sep = 0;
        ptr = sep + 1;
    }
    this->argc = this->numArgs;
    this->argv = this->args;
}

int nCommandLineArgs::FindArg(const nString& name) const
{
    for (int i = 0; i < this->argc; i++)
    {
        if (0 == strcmp(this->argv[i], name.Get()))
        {
            return i;
        }
    }
    return 0;
}

bool nCommandLineArgs::GetBoolArg(const nString& name) const
{
    return 0 != this->FindArg(name);
}

const char* nCommandLineArgs::ValueOf(const nString& name) const
{
    const int i = this->FindArg(name);
    // An option given as the last argument has no value, so the getters return their default. For
    // example, "-w 800" makes GetIntArg("-w", 640) return 800.
    return ((0 != i) && (i + 1 < this->argc)) ? this->argv[i + 1] : nullptr;
}

nString nCommandLineArgs::GetStringArg(const nString& name, const nString& defaultValue) const
{
    const char* value = this->ValueOf(name);
    return value ? nString(value) : defaultValue;
}

int nCommandLineArgs::GetIntArg(const nString& name, int defaultValue) const
{
    const char* value = this->ValueOf(name);
    return value ? nString(value).AsInt() : defaultValue;
}

float nCommandLineArgs::GetFloatArg(const nString& name, float defaultValue) const
{
    const char* value = this->ValueOf(name);
    return value ? nString(value).AsFloat() : defaultValue;
}
