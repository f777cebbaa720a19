#ifndef N_OPKFILESERVER_H
#define N_OPKFILESERVER_H
//------------------------------------------------------------------------------
//  nOpkFileServer: the file server that also reads read-only "opk" archives.
//
//  An archive in a folder stands for one subfolder of that folder, named
//  after the archive's root folder (normally the archive's file name
//  without extension): data.opk in "home:" answers for "home:data/..."
//  wherever that path does not exist on disk. Loose files always win; among
//  archives covering the same path the one mounted first answers.
//
//  Case: the folder part up to the archive's folder is matched exactly, as
//  on disk; the part inside the archive is folded to lower case, because
//  archives store lower-case names (see nOpkToc).
//
//  Threads: mounting and unmounting happen on the main thread while no other
//  thread opens files; lookups and reads may then run on any thread.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "util/nlist.h"

class nOpkTocEntry;

class nOpkFileServer : public nFileServer2
{
public:
    nOpkFileServer();

    /// an nOpkDirectory
    nDirectory* NewDirectoryObject() const override;
    /// an nOpkFile
    nFile* NewFileObject() const override;

    /// mounts one archive; false when it does not exist or can't be read
    virtual bool AddOpkFile(const nString& path);
    /// mounts every file of the folder with the extension; the count mounted
    virtual int ParseDirectory(const nString& dirName, const nString& extension);
    /// unmounts every archive whose absolute file name matches the pattern
    virtual void RemoveOpkFile(const nString& pattern);
    /// packs the folder rootPath/dirName into the archive opkName
    virtual bool BuildOpkFile(const nString& rootPath, const nString& dirName, const nString& opkName,
                              bool noTopLevelName);

    /// mounts the archive absFilename (absolute, mangled) for the folder
    /// rootPath, replacing an earlier mount of the same file
    bool MountOpkFile(const nString& rootPath, const nString& absFilename);
    /// the entry at an absolute mangled path in the first archive that has
    /// it, or null
    nOpkTocEntry* FindTocEntry(const nString& absPath) const;
    /// the number of mounted archives
    int GetNumOpkFiles() const;

protected:
    ~nOpkFileServer() override;

private:
    /// unmounts every archive whose file name satisfies the test
    template <class MATCH> int Unmount(MATCH match);

    /// nOpkFileWrapper nodes in mount order
    nList archiveList;
};

#endif
