/*
 * Gives the gfx-server double its text measurement and builds a kernel with the engine, Direct3D 9
 * and test classes. The resource server and the test gfx server are created at fixed paths under
 * /sys/servers.
 */
#include "gfxtest.h"
#include "gfx2/direct3d9package.h"
#include "kernel/ostrel2package.h"

#include <algorithm>

N_IMPLEMENT_CLASS(nTestGfxServer, "ngfxserver2")
N_IMPLEMENT_CLASS(nTestFont, "nfont2")

namespace
{
void GfxTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "ntestgfxserver", nTestGfxServer);
    N_ADD_MODULE(ks, "ntestfont", nTestFont);
}
}

// The width counts the characters of the longest line and the height counts lines, so "ab\ncde"
// gives 3 and 2, that is (0.3, 0.1). An empty string gives (0, 0.05).
vector2 nTestGfxServer::GetTextExtent(const nString& text)
{
    int widest = 0;
    int lines = 1;
    int cur = 0;
    for (int i = 0; i < text.Length(); i++)
    {
        if ('\n' == text[i])
        {
            lines++;
            cur = 0;
        }
        else
        {
            widest = std::max(widest, ++cur);
        }
    }
    return vector2(0.1f * float(widest), 0.05f * float(lines));
}

void GfxTest::SetUp()
{
    this->ks = new nKernelServer;
    this->ks->AddPackage(GfxTestPackage);
    this->resourceServer = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
    this->gfx = static_cast<nTestGfxServer*>(this->ks->New("ntestgfxserver", "/sys/servers/gfx"));
}

void GfxTest::TearDown()
{
    delete this->ks;
}
