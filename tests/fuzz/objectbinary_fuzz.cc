//------------------------------------------------------------------------------
//  Binary object files: the bytes as a file run by the binary script
//  server, with a new object as the working object.
//
//  The fuzz input may not reach the disk or make a second server: inputs
//  holding the code of a command that writes, copies or deletes files,
//  changes assigns or renames objects, or "server" (a class name) after
//  the header, are skipped; so are the nEnv setters other than the string
//  one, and the getters (another type than the value's stops the program
//  by design).
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "script/nbinscriptserver.h"

#include <cstring>

N_DECLARE_CLASS(nBinScriptServer)

namespace
{
nBinScriptServer* Setup()
{
    nKernelServer* ks = fuzzenv::Kernel();
    ks->AddModule("nbinscriptserver", n_init_nBinScriptServer, n_new_nBinScriptServer);
    nBinScriptServer* bin = static_cast<nBinScriptServer*>(ks->New("nbinscriptserver", "/sys/servers/bin"));
    bin->SetFailOnError(false);
    fuzzenv::ResetTree();
    return bin;
}

bool Contains(const uint8_t* data, size_t size, const char* text, size_t len)
{
    return memmem(data, size, text, len) != nullptr;
}

/// four-character codes are stored with their last character first
bool HasCode(const uint8_t* data, size_t size, const char* code)
{
    const char stored[4] = {code[3], code[2], code[1], code[0]};
    return Contains(data, size, stored, 4);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nBinScriptServer* bin = Setup();
    // nEnv values stay strings: a setter or getter of another type than
    // the value's stops the program by design
    static const char* const refused[] = {"SAVE", "SVAS", "SASS", "CPFL", "DLFL", "CFLN", "OPEN", "PUTS",
                                          "PRSD", "SNAM", "WTDT", "SETI", "SETF", "SETB", "SETO", "STV4",
                                          "GETI", "GETF", "GETB", "GETO", "GTV4", "GETS"};
    for (const char* code : refused)
    {
        if (HasCode(data, size, code))
        {
            return 0;
        }
    }
    // past the magic and the header string, which names the loader
    const size_t headerEnd = (size >= 6) ? 6 + (size_t(data[4]) | (size_t(data[5]) << 8)) : size;
    if (headerEnd < size && Contains(data + headerEnd, size - headerEnd, "server", 6))
    {
        return 0;
    }
    const std::string path = fuzzenv::WriteInput("input.ob", data, size);
    nKernelServer* ks = fuzzenv::Kernel();
    ks->SetCwd(ks->New("nroot", "/loaded"));
    nString result;
    bin->RunScript(path.c_str(), result);
    fuzzenv::ResetTree();
    return 0;
}
