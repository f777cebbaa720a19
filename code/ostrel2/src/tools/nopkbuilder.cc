//------------------------------------------------------------------------------
//  nOpkBuilder
//------------------------------------------------------------------------------
#include "tools/nopkbuilder.h"
#include "file/ndirectory.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "file/nopktoc.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Packs a directory tree into a single archive file. Pack opens the source folder and a
// replacement file. BuildToc then walks the folder recursively, recording each file's lower-case
// name, offset and length in an nOpkToc and its source path in srcPaths. WriteHeader serializes
// that toc as tagged little-endian records, and WriteData copies the file contents in toc order
// and patches the data start and length fields. The archive is committed only when every step
// succeeds; otherwise the replacement is closed and the previous archive stays. fileOffset,
// srcPaths and srcIndex tie the toc pass to the data pass: files are written in the order they
// were added, which an assertion on the write position checks.
const nFourCC TagMagic = N_FOURCC('O', 'P', 'K', '0');
const nFourCC TagDir = N_FOURCC('D', 'I', 'R', '_');
const nFourCC TagFile = N_FOURCC('F', 'I', 'L', 'E');
const nFourCC TagDirEnd = N_FOURCC('D', 'E', 'N', 'D');
const nFourCC TagData = N_FOURCC('D', 'A', 'T', 'A');
/// the byte after the magic: the size of the data block start field
const uint HeaderLength = 4;
/// offset of the data block start field
const int DataBlockStartPos = 8;
/// copy granularity for file contents
const int CopyChunkSize = 64 * 1024;

// Keeps only the file-name part and lower-cases it, so for example "maps/Level.TXT" becomes
// "level.txt", the form stored in the toc.
nString LowerFileName(const nString& path)
{
    nString name = path.FileNamePart();
    nOpkToc::ToLower(name);
    return name;
}
}

nOpkBuilder::nOpkBuilder() :
    tocObject(0),
    opkFile(0),
    srcPaths(64, 64),
    srcIndex(0),
    fileOffset(0),
    dataBlockStart(0),
    dataBlockOffset(0),
    dataSize(0)
{
}

nOpkBuilder::~nOpkBuilder()
{
    // Pack resets both pointers on every return path, so these hold unless a Pack call was
    // interrupted.
    n_assert(0 == this->tocObject);
    n_assert(0 == this->opkFile);
}

// Requires non-empty arguments and an idle builder. Returns false if the folder can't be opened,
// the replacement file can't be started, any pass fails or the commit fails.
bool nOpkBuilder::Pack(const nString& rootPath, const nString& dirName, const nString& opkName, bool noTopLevelName)
{
    n_assert(!rootPath.IsEmpty());
    n_assert(!dirName.IsEmpty());
    n_assert(!opkName.IsEmpty());
    n_assert(0 == this->tocObject);
    n_assert(0 == this->opkFile);
    nFileServer2* server = nFileServer2::Instance();

    nString dirPath = rootPath;
    dirPath.Append("/");
    dirPath.Append(dirName);
    nDirectory* dir = server->NewDirectoryObject();
    if (!dir->Open(dirPath))
    {
        delete dir;
        return false;
    }
    // the archive replaces an older one only once it is complete and synced
    this->opkFile = server->NewFileObject();
    if (!this->opkFile->OpenReplacement(opkName))
    {
        this->opkFile->Release();
        this->opkFile = 0;
        dir->Close();
        delete dir;
        return false;
    }
    // Stored mangled so AddFile can compare it with mangled source paths and leave the archive out
    // of itself.
    this->opkPath = server->ManglePath(opkName);
    this->tocObject = new nOpkToc;
    this->tocObject->SetRootPath(rootPath);
    // Clearing these lets the same builder run Pack again; offsets restart at the start of the
    // data block.
    this->srcPaths.Clear();
    this->fileOffset = 0;

    // a dirName with separators names its last folder
    nString rootName = dirName;
    // For example "data/textures/" becomes "textures", which names the root entry.
    rootName.StripTrailingSlash();
    // Short-circuiting keeps the order: the header needs the finished toc, and the data pass needs
    // the header already written so its start position is known.
    bool ok = this->BuildToc(dir, rootName.FileNamePart()) && this->WriteHeader(noTopLevelName) &&
              this->WriteData();

    // WriteData is the last user of the toc, so it can be freed before the commit.
    delete this->tocObject;
    this->tocObject = 0;
    if (ok)
    {
        ok = this->opkFile->CommitReplacement();
    }
    else
    {
        this->opkFile->Close();
    }
    // Only replacement errors are logged here; failures in the toc or data passes log their own
    // message before returning false.
    if (!ok && this->opkFile->GetReplacementError().IsValid())
    {
        n_log_print("nOpkBuilder: could not write '%s' (%s), the old archive stays\n", opkName.Get(),
                    this->opkFile->GetReplacementError().Get());
    }
    this->opkFile->Release();
    this->opkFile = 0;
    dir->Close();
    delete dir;
    return ok;
}

bool nOpkBuilder::BuildToc(nDirectory* dir, const nString& dirName)
{
    nString name = dirName;
    nOpkToc::ToLower(name);
    // A zero result means the nesting limit was hit. The early return leaves the entry open, which
    // is harmless because Pack discards the whole toc on failure.
    if (0 == this->tocObject->BeginDirEntry(name.Get()))
    {
        n_log_print("nOpkBuilder: folders nested deeper than %d levels can't be archived\n", int(nOpkToc::MaxDepth));
        return false;
    }
    // The do-while reads the current entry before advancing, so an empty folder must be skipped to
    // avoid reading a missing entry.
    if (!dir->IsEmpty())
    {
        do
        {
            const nString fullName = dir->GetEntryName();
            if (nDirectory::FILE == dir->GetEntryType())
            {
                if (!this->AddFile(fullName))
                {
                    return false;
                }
            }
            else if (nDirectory::DIRECTORY == dir->GetEntryType())
            {
                nDirectory* subDir = nFileServer2::Instance()->NewDirectoryObject();
                // A subfolder that can't be opened is skipped silently; only a failure inside it
                // aborts the pack.
                if (subDir->Open(fullName))
                {
                    const bool ok = this->BuildToc(subDir, fullName.FileNamePart());
                    subDir->Close();
                    if (!ok)
                    {
                        delete subDir;
                        return false;
                    }
                }
                delete subDir;
            }
        } while (dir->SetToNextEntry());
    }
    this->tocObject->EndDirEntry();
    return true;
}

bool nOpkBuilder::AddFile(const nString& fullName)
{
    nFileServer2* server = nFileServer2::Instance();
    const nString path = server->ManglePath(fullName);
    // The prefix length adds 5 for ".tmp.", so any temporary file named after the archive matches
    // as well as the archive itself. Skipping returns true, so this is not a failure.
    if (path == this->opkPath || 0 == strncmp(path.Get(), (this->opkPath + ".tmp.").Get(), this->opkPath.Length() + 5))
    {
        // the archive being written, or its new contents beside it (see
        // platform AtomicFile), lies inside the folder
        return true;
    }
    const nString name = LowerFileName(fullName);
    nOpkTocEntry* curDir = this->tocObject->GetCurrentDirEntry();
    // Names that are invalid, or that collide after lower-casing (for example "Readme.txt" after
    // "README.TXT"), are logged and dropped without failing the pack.
    if (!nOpkToc::IsValidName(name) || curDir->FindChildEntry(name.Get()))
    {
        n_log_print("nOpkBuilder: left out '%s': its lower-case name can't be looked up in the archive\n",
                    fullName.Get());
        return true;
    }
    nFile* file = server->NewFileObject();
    // A file that can't be opened is left out silently and takes no offset.
    if (file->Open(fullName, "rb"))
    {
        const int size = file->GetSize();
        file->Close();
        // The sum is done in 64 bits to avoid wrapping. For example, an offset of 2,147,000,000
        // plus a 1,000,000-byte file exceeds 2,147,483,647 and fails, because offsets are later
        // read back as int.
        if (uint64_t(this->fileOffset) + uint64_t(size) > uint64_t(INT32_MAX))
        {
            n_log_print("nOpkBuilder: the files reach past 2 GiB at '%s'\n", fullName.Get());
            file->Release();
            return false;
        }
        // The offset is relative to the first byte after the data block's tag and length.
        // Appending the path at the same time keeps srcPaths indices in step with file entries.
        this->tocObject->AddFileEntry(name.Get(), this->fileOffset, uint(size));
        this->srcPaths.Append(fullName);
        this->fileOffset += uint(size);
    }
    file->Release();
    return true;
}

bool nOpkBuilder::WriteU32(uint value)
{
    // Bytes are written low first whatever the host order, so 0x11223344 is stored as 44 33 22 11.
    const uchar bytes[4] = {uchar(value), uchar(value >> 8), uchar(value >> 16), uchar(value >> 24)};
    return this->opkFile->Write(bytes, 4) == 4;
}

bool nOpkBuilder::WriteU16(uint value)
{
    const uchar bytes[2] = {uchar(value), uchar(value >> 8)};
    return this->opkFile->Write(bytes, 2) == 2;
}

bool nOpkBuilder::WriteName(const char* name)
{
    const int len = int(strlen(name));
    // Names carry a 16-bit length prefix and no terminator.
    return this->WriteU16(uint(len)) && this->opkFile->Write(name, len) == len;
}

bool nOpkBuilder::WriteHeader(bool noTopLevelName)
{
    nOpkTocEntry* root = this->tocObject->GetRootEntry();
    n_assert(root);
    // The third field is a zero placeholder at DataBlockStartPos, patched by WriteData once the
    // data block's position is known.
    if (!this->WriteU32(TagMagic) || !this->WriteU32(HeaderLength) || !this->WriteU32(0))
    {
        return false;
    }
    // With noTopLevelName set, the root record carries nOpkToc::NoTopLevelName instead of the
    // folder's name.
    return this->WriteEntry(root, noTopLevelName ? nOpkToc::NoTopLevelName : root->GetName());
}

bool nOpkBuilder::WriteEntry(nOpkTocEntry* entry, const char* name)
{
    const uint nameLength = uint(strlen(name));
    if (nOpkTocEntry::FILE == entry->GetType())
    {
        // The record length counts the offset (4), the length (4), the name length prefix (2) and
        // the name. For example, "a.txt" gives 15.
        return this->WriteU32(TagFile) && this->WriteU32(nameLength + 10) && this->WriteU32(entry->GetFileOffset()) &&
               this->WriteU32(entry->GetFileLength()) && this->WriteName(name);
    }
    // A folder record holds only its name (2 + name length). Its children follow depth-first,
    // closed by a DEND tag with length 0.
    if (!this->WriteU32(TagDir) || !this->WriteU32(nameLength + 2) || !this->WriteName(name))
    {
        return false;
    }
    for (nOpkTocEntry* child = entry->GetHeadChild(); child; child = child->GetNextSibling())
    {
        if (!this->WriteEntry(child, child->GetName()))
        {
            return false;
        }
    }
    return this->WriteU32(TagDirEnd) && this->WriteU32(0);
}

bool nOpkBuilder::WriteData()
{
    this->dataBlockStart = this->opkFile->Tell();
    // dataBlockStart is the position of the DATA tag, and skipping the tag and length field gives
    // the base that every file offset is relative to.
    this->dataBlockOffset = this->dataBlockStart + 8;
    if (!this->WriteU32(TagData))
    {
        return false;
    }
    const int lengthPos = this->opkFile->Tell();
    if (!this->WriteU32(0))
    {
        return false;
    }
    this->dataSize = 0;
    this->srcIndex = 0;
    if (!this->WriteEntryData(this->tocObject->GetRootEntry()))
    {
        return false;
    }
    // Seeks back to fill both placeholders, then returns to the end so nothing written later
    // overwrites file contents.
    return this->opkFile->Seek(DataBlockStartPos, nFile::START) && this->WriteU32(uint(this->dataBlockStart)) &&
           this->opkFile->Seek(lengthPos, nFile::START) && this->WriteU32(this->dataSize) &&
           this->opkFile->Seek(0, nFile::END);
}

bool nOpkBuilder::WriteEntryData(nOpkTocEntry* entry)
{
    if (nOpkTocEntry::DIR == entry->GetType())
    {
        for (nOpkTocEntry* child = entry->GetHeadChild(); child; child = child->GetNextSibling())
        {
            if (!this->WriteEntryData(child))
            {
                return false;
            }
        }
        return true;
    }
    const int entryFileOffset = int(entry->GetFileOffset());
    const int entryFileLength = int(entry->GetFileLength());
    // Holds only if the toc lists files in the same order AddFile appended their paths.
    n_assert(this->opkFile->Tell() == (this->dataBlockOffset + entryFileOffset));
    n_assert(this->srcIndex < this->srcPaths.Size());
    const nString& srcPath = this->srcPaths[this->srcIndex++];
    nFile* src = nFileServer2::Instance()->NewFileObject();
    if (!src->Open(srcPath, "rb"))
    {
        // The file opened fine while the toc was built, so failing here is treated as fatal rather
        // than as a pack failure.
        n_fatal_error("nOpkBuilder::WriteEntryData(): failed to open src file '%s'!", srcPath.Get());
    }
    // The buffer holds at least 1 byte so empty files still get a valid buffer, and at most 64
    // KiB. For example, a 200 KiB file is copied in chunks of 64, 64, 64 and 8 KiB.
    std::vector<char> buffer(size_t(n_min(n_max(entryFileLength, 1), CopyChunkSize)));
    int bytesRead = 0;
    int bytesWritten = 0;
    while (bytesRead < entryFileLength)
    {
        const int chunk = n_min(int(buffer.size()), entryFileLength - bytesRead);
        const int numRead = src->Read(buffer.data(), chunk);
        bytesRead += numRead;
        bytesWritten += this->opkFile->Write(buffer.data(), numRead);
        // A short read ends the loop early, and the length check below then reports it.
        if (numRead < chunk)
        {
            break;
        }
    }
    src->Close();
    src->Release();
    if (bytesRead != entryFileLength)
    {
        n_log_print("nOpkBuilder: could not read '%s'\n", srcPath.Get());
        return false;
    }
    // a short write (full disk) fails the archive; the reason comes with
    // the commit
    if (bytesWritten != entryFileLength)
    {
        return false;
    }
    // The running total is patched into the DATA record's length field.
    this->dataSize += uint(entryFileLength);
    return true;
}
