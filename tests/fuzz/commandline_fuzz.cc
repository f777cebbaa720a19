//------------------------------------------------------------------------------
//  The command line: any text splits into at most 64 arguments, and every
//  option query on them stays inside them.
//------------------------------------------------------------------------------
#include "util/ncommandlineargs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nString text;
    text.Set(reinterpret_cast<const char*>(data), int(size));
    nCommandLineArgs args(text);
    const int argc = args.GetArgc();
    if (argc < 1 || argc > nCommandLineArgs::MaxArgs)
    {
        abort();
    }
    for (int i = 0; i < argc; i++)
    {
        const nString name(args.GetArgv()[i]);
        const int found = args.FindArg(name);
        // the first equal argument, or 0 for the placeholder's own text
        const bool placeholder = (name == args.GetArgv()[0]);
        if (i > 0 && (found > i || (found < 1 && !placeholder)))
        {
            abort();
        }
        args.GetBoolArg(name);
        args.GetStringArg(name, "default");
        args.GetIntArg(name, 7);
        args.GetFloatArg(name, 0.5f);
    }
    args.GetStringArg("-never-given", "x");
    return 0;
}
