//------------------------------------------------------------------------------
//  nOpkDirectory
//------------------------------------------------------------------------------
#include "file/nopkdirectory.h"
#include "file/nopkfileserver.h"
#include "file/nopkfilewrapper.h"
#include "file/nopktocentry.h"

// isOpkDir selects archive-folder mode. showOpkEntry marks a disk entry that was found as an
// archive in the table of contents. curSearchEntry is the table-of-contents cursor in both cases.
nOpkDirectory::nOpkDirectory(const nOpkFileServer* server) :
    server(server),
    isOpkDir(false),
    tocEntry(0),
    curSearchEntry(0),
    showOpkEntry(false)
{
    n_assert(server);
}

nOpkDirectory::~nOpkDirectory()
{
    // nDirectory's destructor sees only folders on disk
    if (this->isOpkDir)
    {
        n_log_print("Warning: Directory destroyed before closing\n");
        this->Close();
    }
}

// The disk folder is tried first. Only if that fails is the mangled name looked up in the mounted
// archives, and only a DIR entry is accepted.
bool nOpkDirectory::Open(const nString& dirName)
{
    n_assert(!this->IsOpen());
    if (nDirectory::Open(dirName))
    {
        return true;
    }
    nOpkTocEntry* entry = this->server->FindTocEntry(this->server->ManglePath(dirName));
    if (0 == entry || nOpkTocEntry::DIR != entry->GetType())
    {
        return false;
    }
    // The extra reference keeps the archive wrapper and its table alive while this directory is
    // open, even if the archive is unmounted meanwhile; Close gives it back.
    entry->GetFileWrapper()->AddRef();
    this->isOpkDir = true;
    this->tocEntry = entry;
    this->curSearchEntry = entry->GetHeadChild();
    this->empty = (0 == this->curSearchEntry);
    return true;
}

void nOpkDirectory::Close()
{
    if (!this->isOpkDir)
    {
        nDirectory::Close();
        this->curSearchEntry = 0;
        this->showOpkEntry = false;
        return;
    }
    // The wrapper is fetched before tocEntry is cleared. Release comes last because it may delete
    // the wrapper that holds the table of contents.
    nOpkFileWrapper* wrapper = this->tocEntry->GetFileWrapper();
    this->isOpkDir = false;
    this->tocEntry = 0;
    this->curSearchEntry = 0;
    this->empty = true;
    wrapper->Release();
}

bool nOpkDirectory::IsOpen() const
{
    return this->isOpkDir || nDirectory::IsOpen();
}

bool nOpkDirectory::IsEmpty()
{
    if (this->isOpkDir)
    {
        return !this->tocEntry->HasChildren();
    }
    return nDirectory::IsEmpty();
}

// For a disk entry that is a file with the opk extension and is found in the table of contents
// under the name the disk directory reports, the cursor is pointed at that entry. Name and type
// are then reported from the archive, so a DIR entry shows as a DIRECTORY.
void nOpkDirectory::CheckOpkEntry()
{
    this->showOpkEntry = false;
    this->curSearchEntry = 0;
    if (FILE != nDirectory::GetEntryType())
    {
        return;
    }
    const nString name = nDirectory::GetEntryName();
    if (!name.CheckExtension("opk"))
    {
        return;
    }
    nOpkTocEntry* entry = this->server->FindTocEntry(name);
    if (entry)
    {
        this->curSearchEntry = entry;
        this->showOpkEntry = true;
    }
}

// In archive mode this rewinds to the first child and returns false for a folder without children.
bool nOpkDirectory::SetToFirstEntry()
{
    if (this->isOpkDir)
    {
        this->curSearchEntry = this->tocEntry->GetHeadChild();
        return 0 != this->curSearchEntry;
    }
    if (!nDirectory::SetToFirstEntry())
    {
        this->showOpkEntry = false;
        return false;
    }
    this->CheckOpkEntry();
    return true;
}

bool nOpkDirectory::SetToNextEntry()
{
    if (this->isOpkDir)
    {
        // The cursor must be valid here, so calling this again after it has returned false is not
        // allowed.
        n_assert(this->curSearchEntry);
        this->curSearchEntry = this->curSearchEntry->GetNextSibling();
        return 0 != this->curSearchEntry;
    }
    if (!nDirectory::SetToNextEntry())
    {
        this->showOpkEntry = false;
        return false;
    }
    this->CheckOpkEntry();
    return true;
}

nString nOpkDirectory::GetEntryName()
{
    if (this->isOpkDir || this->showOpkEntry)
    {
        n_assert(this->curSearchEntry);
        // The full name is stored in apath and returned from there.
        this->apath = this->curSearchEntry->GetFullName();
        return this->apath;
    }
    return nDirectory::GetEntryName();
}

nDirectory::EntryType nOpkDirectory::GetEntryType()
{
    if (this->isOpkDir || this->showOpkEntry)
    {
        n_assert(this->curSearchEntry);
        return nOpkTocEntry::DIR == this->curSearchEntry->GetType() ? DIRECTORY : FILE;
    }
    return nDirectory::GetEntryType();
}
