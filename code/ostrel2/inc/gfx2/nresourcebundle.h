#ifndef N_RESOURCEBUNDLE_H
#define N_RESOURCEBUNDLE_H
//------------------------------------------------------------------------------
//  nResourceBundle: a resource whose file ("ORB0") packs meshes, animations
//  and textures. Loading it finds the packed resources by name in their
//  pools and keeps a reference to each, so later requests for those names
//  meet them there.
//
//  File (little-endian): the magic "ORB0" (bytes "0BRO"), the number of
//  entries, then one 48-byte entry each: type ("MESH", "MANI", "TXTR", as
//  the magic), a NUL-padded 32-byte name, data offset and size (both above
//  0, inside the file) and flags (a mesh's buffer usages). The data blocks
//  are in the format of the resource's own loader.
//
//  No resource class loads from a part of a file, so an entry whose
//  resource is not loaded yet is refused with a warning; the bundle holds
//  the ones that are. A table that does not fit the file, or a wrong magic,
//  leaves the bundle unloaded.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "resource/nresource.h"
#include "util/narray.h"

class nResourceBundle : public nResource
{
public:
    enum
    {
        EntrySize = 48,
        NameSize = 32,
    };

    nResourceBundle();

    /// the resources the bundle holds
    int GetNumResources() const { return this->resourceArray.Size(); }
    nResource* GetResourceAt(int i) const { return this->resourceArray[i].get(); }

protected:
    ~nResourceBundle() override;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    struct Entry
    {
        nFourCC type;
        char name[NameSize + 1];
        int dataOffset;
        int dataSize;
        int flags;
    };

    /// finds the entry's resource and keeps it; false when it fails
    bool LoadEntry(const Entry& entry, nFile* dataFile, int fileSize);

    nArray<nRef<nResource>> resourceArray;
};

#endif
