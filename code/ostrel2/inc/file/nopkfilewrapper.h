#ifndef N_OPKFILEWRAPPER_H
#define N_OPKFILEWRAPPER_H
//------------------------------------------------------------------------------
//  nOpkFileWrapper: one mounted archive, a node of the archive file server's
//  archive list. It keeps the archive's two handles open (one for files
//  opened in binary mode, one for text mode; both read the same bytes) and
//  its table of contents.
//
//  Reads are positioned (no shared file position), so the main thread and
//  the resource loader thread read the same archive without a lock.
//
//  Lifetime: counted. The server holds one reference while the archive is
//  mounted; every open archived file or folder holds one more, so an archive
//  unmounted while its files are open stays readable until they close.
//------------------------------------------------------------------------------
#include "file/nopktoc.h"
#include "util/nnode.h"
#include "util/nstring.h"

#include <atomic>

class nFileServer2;
class nOpkArchiveHandle;

class nOpkFileWrapper : public nNode
{
public:
    nOpkFileWrapper();

    /// opens the archive and reads its header and table of contents; prints
    /// the reason and answers false when that fails
    bool Open(nFileServer2* server, const nString& rootPath, const nString& absFilename);
    bool IsOpen() const { return this->isOpen; }

    void AddRef() { this->refCount.fetch_add(1); }
    /// drops a reference; the last one closes and deletes the archive
    void Release();

    const nString& GetAbsFilename() const { return this->absFilename; }
    nOpkToc& GetToc() { return this->toc; }
    /// absolute offset of the first content byte
    uint GetDataOffset() const { return this->dataOffset; }

    /// reads count bytes at an absolute archive offset through the text or
    /// the binary handle; the bytes actually read
    int ReadAt(bool ascii, void* buffer, int count, uint offset) const;

private:
    ~nOpkFileWrapper();
    nOpkFileWrapper(const nOpkFileWrapper&) = delete;
    nOpkFileWrapper& operator=(const nOpkFileWrapper&) = delete;

    bool ReadHeaderAndToc();
    void Close();

    std::atomic<int> refCount;
    nString absFilename;
    nOpkToc toc;
    uint dataOffset;
    bool isOpen;
    nOpkArchiveHandle* binaryFile;
    nOpkArchiveHandle* asciiFile;
};

#endif
