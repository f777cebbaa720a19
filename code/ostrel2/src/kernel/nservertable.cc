//------------------------------------------------------------------------------
//  nservertable.cc
//------------------------------------------------------------------------------
#include "kernel/nservertable.h"
#include "kernel/ntypes.h"

#include <cstring>

namespace
{
// One server: the tree path it is placed at and the class it is made from.
struct Entry
{
    const char* path;
    const char* className;
};

/// indexed by nServerTable::Slot
const Entry Entries[] = {
    {"/sys/servers/script", "ntclserver"},
    {"/sys/servers/console", "nconserver"},
    {"/sys/servers/gfx", "nd3d9server"},
    {"/sys/servers/scene", "nsceneserver"},
    {"/sys/servers/variable", "nvariableserver"},
    {"/sys/servers/resource", "nresourceserver"},
    {"/sys/servers/input", "ndi8server"},
    {"/sys/servers/anim", "nanimationserver"},
    {"/sys/servers/audio", "ndsoundserver3"},
    {"/sys/servers/particle", "nparticleserver"},
    {"/sys/servers/particle2", "nparticleserver2"},
    {"/sys/servers/gui", "nguiserver"},
    {"/sys/servers/shadow", "nshadowserver2"},
    {"/sys/servers/video", "ndshowserver"},
    {"/sys/servers/locale", "nlocaleserver"},
    {"/sys/servers/capture", "ncaptureserver"},
    {"/sys/servers/pref", "nwin32prefserver"},
    {"/sys/servers/sql", "nsqlite3server"},
};
// Keeps the table and the Slot enumeration the same length, so a slot added without an entry, or
// an entry without a slot, stops the build.
static_assert(sizeof(Entries) / sizeof(Entries[0]) == nServerTable::NumSlots, "one entry per slot");

/// users before what they use; locale and preferences go with the tree
const nServerTable::Slot ReleaseOrder[] = {
    nServerTable::Sql,       nServerTable::Capture,   nServerTable::Shadow,   nServerTable::Video,
    nServerTable::Gui,       nServerTable::Particle,  nServerTable::Particle2, nServerTable::Audio,
    nServerTable::Anim,      nServerTable::Input,     nServerTable::Variable, nServerTable::Scene,
    nServerTable::Gfx,       nServerTable::Resource,  nServerTable::Console,  nServerTable::Script,
};
// Sixteen slots are released, against eighteen entries; Locale and Pref are not in the list.
const int NumReleaseOrder = int(sizeof(ReleaseOrder) / sizeof(ReleaseOrder[0]));
}

const char* nServerTable::Path(Slot slot)
{
    n_assert2(slot >= 0 && slot < NumSlots, "a server slot of the table");
    return Entries[slot].path;
}

const char* nServerTable::ClassName(Slot slot)
{
    n_assert2(slot >= 0 && slot < NumSlots, "a server slot of the table");
    return Entries[slot].className;
}

// Compares exact strings in table order. NumSlots serves as the not-found answer, and Path and
// ClassName assert on it, so callers must test for it first. For example "/sys/servers/gfx" gives
// Gfx, while "/sys/servers/gfx/" gives NumSlots.
nServerTable::Slot nServerTable::Find(const char* path)
{
    n_assert2(path, "a path to look up");
    for (int i = 0; i < NumSlots; i++)
    {
        if (0 == strcmp(path, Entries[i].path))
        {
            return Slot(i);
        }
    }
    return NumSlots;
}

int nServerTable::NumReleased()
{
    return NumReleaseOrder;
}

// Index 0 gives Sql and index NumReleased() - 1 gives Script.
nServerTable::Slot nServerTable::ReleasedAt(int i)
{
    n_assert2(i >= 0 && i < NumReleaseOrder, "an index into the release order");
    return ReleaseOrder[i];
}
