#ifndef N_OPKDIRECTORY_H
#define N_OPKDIRECTORY_H
//------------------------------------------------------------------------------
//  nOpkDirectory: the directory object of the archive file server. A folder
//  on disk is listed as by nDirectory; a path that is no folder on disk is
//  looked up in the mounted archives and, when it is an archived folder,
//  listed in the order of the archive's table of contents.
//------------------------------------------------------------------------------
#include "file/ndirectory.h"

class nOpkFileServer;
class nOpkTocEntry;

class nOpkDirectory : public nDirectory
{
public:
    explicit nOpkDirectory(const nOpkFileServer* server);
    ~nOpkDirectory() override;

    bool Open(const nString& dirName) override;
    void Close() override;
    bool IsOpen() const override;
    bool IsEmpty() override;
    bool SetToFirstEntry() override;
    bool SetToNextEntry() override;
    /// archived entries: the archive's folder, "/" and the names from the
    /// archive's root folder down to the entry
    nString GetEntryName() override;
    EntryType GetEntryType() override;

    /// the folder lies inside an archive
    bool IsOpkDir() const { return this->isOpkDir; }

private:
    /// on disk: shows an entry "x.opk" as the archive entry of that path
    /// when there is one
    void CheckOpkEntry();

    const nOpkFileServer* server;
    bool isOpkDir;
    /// the archived folder
    nOpkTocEntry* tocEntry;
    /// the entry of the enumeration: an archived folder's child, or the
    /// archive entry shown in place of a folder entry on disk
    nOpkTocEntry* curSearchEntry;
    /// the current entry of a folder on disk is shown as curSearchEntry
    bool showOpkEntry;
};

#endif
