//------------------------------------------------------------------------------
//  nResourceBundle
//------------------------------------------------------------------------------
#include "gfx2/nresourcebundle.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

#include <cstring>
#include <vector>

// Loads a bundle file that packs several resources and keeps references to them until unload.
// LoadResource opens the file twice, checks an 8-byte header (a four-character code and an entry
// count), reads the whole entry table at once and hands each decoded entry to LoadEntry. LoadEntry
// checks that the entry's data block lies inside the file, then asks the graphics or resource
// server for a mesh, animation or texture of the entry's name. It keeps a resource only if that
// resource is already loaded. UnloadResource releases every kept reference and marks the bundle
// unloaded.
N_IMPLEMENT_CLASS(nResourceBundle, "nresource")

namespace
{
const nFourCC Magic = N_FOURCC('O', 'R', 'B', '0');
const nFourCC TypeMesh = N_FOURCC('M', 'E', 'S', 'H');
const nFourCC TypeAnim = N_FOURCC('M', 'A', 'N', 'I');
const nFourCC TypeTexture = N_FOURCC('T', 'X', 'T', 'R');

// Assembles four bytes with the first byte as the lowest, so bytes 01 00 00 00 give 1 whatever the
// host byte order.
uint ReadU32(const uchar* p)
{
    return uint(p[0]) | (uint(p[1]) << 8) | (uint(p[2]) << 16) | (uint(p[3]) << 24);
}

/// reads exactly that many bytes
bool ReadExactly(nFile* file, void* buf, int bytes)
{
    // A short read, such as one at the end of the file, counts as failure.
    return file->Read(buf, bytes) == bytes;
}

// Each opened or merely created file object goes through here on every exit path, so none is left
// open or unreleased.
void CloseAndRelease(nFile* file)
{
    if (file->IsOpen())
    {
        file->Close();
    }
    file->Release();
}
}

nResourceBundle::nResourceBundle() :
    resourceArray(128, 128)
{
}

nResourceBundle::~nResourceBundle()
{
    // Only a loaded bundle holds references, so an unloaded one needs no cleanup.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nResourceBundle::LoadResource()
{
    // Loading twice without unloading in between would append the same resources again.
    n_assert(!this->IsLoaded());
    const nString filename = this->GetFilename();
    nFileServer2* fileServer = nFileServer2::Instance();
    nFile* tableFile = fileServer->NewFileObject();
    nFile* dataFile = fileServer->NewFileObject();
    bool result = false;
    if (tableFile->Open(filename, "rb"))
    {
        if (!dataFile->Open(filename, "rb"))
        {
            // the same file once more: only a vanishing file gets here
            n_log_print("nResourceBundle: could not open '%s' a second time\n", filename.Get());
            CloseAndRelease(tableFile);
            CloseAndRelease(dataFile);
            return false;
        }
        const int fileSize = tableFile->GetSize();
        uchar header[8];
        // The whole header must be read before the code is compared, so a file shorter than 8
        // bytes fails here as well.
        if (!ReadExactly(tableFile, header, 8) || Magic != ReadU32(header))
        {
            n_log_print("nResourceBundle: magic number mismatch in file '%s'\n", filename.Get());
            CloseAndRelease(tableFile);
            CloseAndRelease(dataFile);
            return false;
        }
        const uint numEntries = ReadU32(header + 4);
        // Divides instead of multiplying, so a huge count from a damaged header cannot overflow.
        // For example, a file with 8 header bytes and room for exactly 3 whole entries accepts a
        // count of at most 3.
        if (numEntries > uint((fileSize - 8) / EntrySize))
        {
            n_log_print("nResourceBundle: file '%s' is truncated: its %u entries do not fit\n", filename.Get(),
                        numEntries);
            CloseAndRelease(tableFile);
            CloseAndRelease(dataFile);
            return false;
        }
        // Sized from the count checked above, so the allocation never exceeds what the file can
        // hold.
        std::vector<uchar> table(size_t(numEntries) * EntrySize);
        // With zero entries nothing is read, and the load still succeeds with an empty bundle.
        if (numEntries > 0 && !ReadExactly(tableFile, table.data(), int(table.size())))
        {
            n_log_print("nResourceBundle: could not read the entries of file '%s'\n", filename.Get());
            CloseAndRelease(tableFile);
            CloseAndRelease(dataFile);
            return false;
        }
        for (uint i = 0; i < numEntries; i++)
        {
            const uchar* p = &table[size_t(i) * EntrySize];
            Entry entry;
            entry.type = ReadU32(p);
            // Zeroing first means any bytes of the name array beyond the copied name stay zero, so
            // a name that fills all its stored bytes still ends in a zero.
            memset(entry.name, 0, sizeof(entry.name));
            memcpy(entry.name, p + 4, NameSize);
            // The fields sit at fixed byte offsets within each table entry: the type at 0, the
            // name at 4, then offset, size and flags at 36, 40 and 44.
            entry.dataOffset = int(ReadU32(p + 36));
            entry.dataSize = int(ReadU32(p + 40));
            entry.flags = int(ReadU32(p + 44));
            // A failed entry is only logged; the remaining entries are still loaded and the bundle
            // counts as loaded.
            if (!this->LoadEntry(entry, dataFile, fileSize))
            {
                n_log_print("WARNING: Failed to load resource '%s'\n", entry.name);
            }
        }
        result = true;
    }
    CloseAndRelease(tableFile);
    CloseAndRelease(dataFile);
    this->SetState(Valid);
    return result;
}

bool nResourceBundle::LoadEntry(const Entry& entry, nFile* dataFile, int fileSize)
{
    n_assert(dataFile);
    // the data block must lie inside the file; an empty name names nothing
    if (entry.dataOffset <= 0 || entry.dataSize <= 0 || entry.dataOffset > fileSize ||
        entry.dataSize > fileSize - entry.dataOffset || 0 == entry.name[0])
    {
        n_log_print("nResourceBundle: entry '%s' lies outside the file\n", entry.name);
        return false;
    }
    nResource* res = nullptr;
    const char* failure = nullptr;
    switch (entry.type)
    {
    case TypeMesh:
        res = nGfxServer2::Instance()->NewMesh(entry.name);
        n_assert(res);
        failure = "nResourceBundler: failed to load mesh data '%s'!\n";
        break;
    case TypeAnim:
        // what the animation server's memory animations are: shared by name
        // in the animation pool
        res = nResourceServer::Instance()->NewResource("nmemoryanimation", entry.name, nResource::Animation);
        n_assert(res);
        failure = "nResourceBundler: failed to load anim data '%s'!\n";
        break;
    case TypeTexture:
        res = nGfxServer2::Instance()->NewTexture(entry.name);
        n_assert(res);
        failure = "nResourceBundler: failed to load texture data '%s'!\n";
        break;
    // An unknown type fails without a message of its own; the caller logs the warning.
    default:
        return false;
    }
    // The server may hand back an existing resource of that name; only one that is already loaded
    // is kept. A new, unloaded one is released again so it does not linger.
    if (res->IsUnloaded())
    {
        // no class loads from a part of a file: the entry cannot be loaded
        // here, only found loaded
        n_log_print(failure, entry.name);
        res->Release();
        return false;
    }
    // The bundle keeps the reference obtained from the server and releases it in UnloadResource.
    this->resourceArray.Append(nRef<nResource>(res));
    return true;
}

void nResourceBundle::UnloadResource()
{
    // Each valid reference is released exactly once and then invalidated, so a later pass cannot
    // release it again.
    for (int i = 0; i < this->resourceArray.Size(); i++)
    {
        nRef<nResource>& ref = this->resourceArray[i];
        if (ref.isvalid())
        {
            ref->Release();
        }
        ref.invalidate();
    }
    this->resourceArray.Clear();
    this->SetState(Unloaded);
}
