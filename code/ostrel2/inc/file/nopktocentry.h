#ifndef N_OPKTOCENTRY_H
#define N_OPKTOCENTRY_H
//------------------------------------------------------------------------------
//  nOpkTocEntry: one folder or file in the table of contents of a mounted
//  archive. Folders own their children in a 32-bucket hash list, created
//  with the first child, that keeps the order in which they were added.
//------------------------------------------------------------------------------
#include "util/nhashlist.h"
#include "util/nhashnode.h"

class nOpkFileWrapper;
class nOpkToc;

class nOpkTocEntry : public nHashNode
{
public:
    enum Type
    {
        DIR = 0,
        FILE = 1,
    };

    nOpkTocEntry(nOpkToc* toc, nOpkFileWrapper* wrapper, nOpkTocEntry* parent, const char* name, Type type);
    /// deletes the children too
    ~nOpkTocEntry();

    /// appends a child; the entry must be a folder
    void AddChild(nOpkTocEntry* child);
    /// the child of that exact name, or null
    nOpkTocEntry* FindChildEntry(const char* name) const;
    nOpkTocEntry* GetHeadChild() const;
    nOpkTocEntry* GetNextSibling() const;
    bool HasChildren() const;

    Type GetType() const { return this->type; }
    nOpkTocEntry* GetParent() const { return this->parent; }
    nOpkToc* GetToc() const { return this->toc; }
    /// the folder that holds the archive
    const nString& GetRootPath() const;
    nOpkFileWrapper* GetFileWrapper() const { return this->fileWrapper; }

    void SetFileOffset(uint offset) { this->fileOffset = offset; }
    /// absolute offset of the content in the archive file
    uint GetFileOffset() const { return this->fileOffset; }
    void SetFileLength(uint length) { this->fileLength = length; }
    uint GetFileLength() const { return this->fileLength; }

    /// the root path, "/" and the names from the root entry down to this one
    nString GetFullName() const;

private:
    nOpkTocEntry(const nOpkTocEntry&) = delete;
    nOpkTocEntry& operator=(const nOpkTocEntry&) = delete;

    Type type;
    nOpkTocEntry* parent;
    nHashList* children;
    uint fileOffset;
    uint fileLength;
    nOpkToc* toc;
    nOpkFileWrapper* fileWrapper;
};

#endif
