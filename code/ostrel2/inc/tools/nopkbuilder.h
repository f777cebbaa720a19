#ifndef N_OPKBUILDER_H
#define N_OPKBUILDER_H
//------------------------------------------------------------------------------
//  nOpkBuilder: packs a folder tree into one "opk" archive (format: see
//  nOpkToc and nOpkFileWrapper). A plain object that serves one Pack() at a
//  time; the archive file server makes one per BuildOpkFile().
//
//  The archive stores every name in lower case, but the contents are read
//  under the names the folder listing gave, so mixed-case trees pack on a
//  case-sensitive file system. Two names that only differ in case can't
//  both be looked up: the later one is left out with a message, as are
//  names an archive path can't express.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nDirectory;
class nFile;
class nOpkToc;
class nOpkTocEntry;

class nOpkBuilder
{
public:
    nOpkBuilder();
    ~nOpkBuilder();

    /// Archives the folder rootPath/dirName into opkName. The root folder
    /// is stored as "<noname>" with noTopLevelName (it then takes the
    /// archive's file name when mounted), else as dirName in lower case.
    /// False when the folder or the archive can't be opened, the tree is
    /// deeper than an archive allows or larger than 2 GiB, or a write fails.
    bool Pack(const nString& rootPath, const nString& dirName, const nString& opkName, bool noTopLevelName);

private:
    bool BuildToc(nDirectory* dir, const nString& dirName);
    bool AddFile(const nString& fullName);
    bool WriteHeader(bool noTopLevelName);
    bool WriteEntry(nOpkTocEntry* entry, const char* name);
    bool WriteData();
    bool WriteEntryData(nOpkTocEntry* entry);
    bool WriteU32(uint value);
    bool WriteU16(uint value);
    bool WriteName(const char* name);

    nOpkToc* tocObject;
    nFile* opkFile;
    /// the mangled archive path, left out of the scan with its new
    /// contents being written beside it
    nString opkPath;
    /// the source path of every FILE entry, in table order
    nArray<nString> srcPaths;
    int srcIndex;
    /// the next file's offset relative to the first content byte
    uint fileOffset;
    /// file offset of the "DATA" tag
    int dataBlockStart;
    /// file offset of the first content byte
    int dataBlockOffset;
    /// content bytes written
    uint dataSize;
};

#endif
