//------------------------------------------------------------------------------
//  The skin list reader on any text: whatever it takes must name whole
//  three-part skins, each of which it then lists; whatever it refuses must
//  leave nothing behind.
//------------------------------------------------------------------------------
#include "character/nskinlist.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void TheKernel()
{
    static nKernelServer* ks = nullptr;
    if (!ks)
    {
        ks = new nKernelServer;
        ks->AddPackage(Ostrel2Package);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
    {
        return 0;
    }
    TheKernel();
    nSkinList list;
    const bool read = list.Parse("fuzz.xml", reinterpret_cast<const char*>(data), int(size));
    const nArray<nString> paths = list.GetSkinPaths();
    if (!read && (list.GetSkins().IsValid() || list.GetVariation().IsValid() || paths.Size() != 0))
    {
        abort();
    }
    int blanks = 0;
    for (int i = 0; i < list.GetSkins().Length(); i++)
    {
        blanks += (' ' == list.GetSkins()[i]) ? 1 : 0;
    }
    if (blanks != 3 * paths.Size())
    {
        abort();
    }
    for (int i = 0; i < paths.Size(); i++)
    {
        if (!list.Lists(paths[i]))
        {
            abort();
        }
    }
    return 0;
}
