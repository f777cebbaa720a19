#ifndef N_OPKTOC_H
#define N_OPKTOC_H
//------------------------------------------------------------------------------
//  nOpkToc: the folder tree of one archive, built entry by entry while the
//  table of contents is read (or a folder is scanned by the builder), then
//  immutable.
//
//  Name rule: archives store every name in lower case. The part of a path
//  inside an archive is folded to lower case (ASCII) before the lookup, so
//  it matches whatever case the caller wrote; the folder part up to the
//  archive's folder is compared byte for byte like any Linux path.
//
//  Table-of-contents blocks (all integers little-endian):
//      "DIR_" len  u16 nameLen, name            opens a folder
//      "FILE" len  u32 offset, u32 length, u16 nameLen, name
//      "DEND" 0                                  closes the innermost folder
//  Reading stops at the first other tag (normally "DATA").
//------------------------------------------------------------------------------
#include "file/nopktocentry.h"
#include "util/nstring.h"

class nOpkFileWrapper;

class nOpkToc
{
public:
    /// folders that may be open at once, the root included
    enum { MaxDepth = 16 };
    /// names are shorter than this
    enum { MaxNameLength = 512 };
    /// the name of a root folder that takes the archive's file name
    static const char* const NoTopLevelName;

    nOpkToc();
    ~nOpkToc();

    /// the folder that holds the archive: absolute, mangled, no trailing "/"
    void SetRootPath(const nString& path) { this->rootPath = path; }
    const nString& GetRootPath() const { return this->rootPath; }
    nOpkTocEntry* GetRootEntry() const { return this->rootDir; }

    /// the first call makes the root; later ones a folder in the current
    /// folder, which becomes current. Null when MaxDepth folders are open or
    /// the root was closed already.
    nOpkTocEntry* BeginDirEntry(const char* name);
    /// a file in the current folder; null when no folder is open
    nOpkTocEntry* AddFileEntry(const char* name, uint fileOffset, uint fileLength);
    /// closes the current folder; false when none is open
    bool EndDirEntry();
    nOpkTocEntry* GetCurrentDirEntry() const { return this->curDir; }

    /// the entry at an absolute mangled path, or null
    nOpkTocEntry* FindEntry(const nString& absPath) const;

    /// Builds the tree from the table-of-contents bytes that follow the
    /// header. FILE offsets are relative to firstContentByte and must lie
    /// within dataLength. A root named "<noname>" takes archiveName's file
    /// name. False, with the reason printed, for any table that is not
    /// exactly one well-formed folder tree; the tree is then empty.
    bool Read(const uchar* buf, int bufSize, uint firstContentByte, uint dataLength, const nString& archiveName,
              nOpkFileWrapper* wrapper);

    /// turns ASCII capitals into lower case in place
    static void ToLower(nString& str);
    /// a lower-case name a lookup can reach: one path component of 1 to
    /// MaxNameLength - 1 bytes, not "." or "..", without "/" or "\"
    static bool IsValidName(const nString& name);

private:
    nOpkToc(const nOpkToc&) = delete;
    nOpkToc& operator=(const nOpkToc&) = delete;

    nOpkTocEntry* NewEntry(nOpkTocEntry* parent, const char* name, nOpkTocEntry::Type type);
    void Clear();

    nOpkTocEntry* rootDir;
    nString rootPath;
    nOpkTocEntry* curDir;
    nOpkTocEntry* stack[MaxDepth];
    int curStackIndex;
    /// set while Read() runs, recorded by every entry
    nOpkFileWrapper* wrapper;
};

#endif
