//------------------------------------------------------------------------------
//  nOpkFileServer
//------------------------------------------------------------------------------
#include "file/nopkfileserver.h"
#include "file/nopkdirectory.h"
#include "file/nopkfile.h"
#include "file/nopkfilewrapper.h"
#include "kernel/nkernelserver.h"
#include "tools/nopkbuilder.h"

N_IMPLEMENT_CLASS_CMDS(nOpkFileServer, "nfileserver2")

nOpkFileServer::nOpkFileServer()
{
}

// Every archive is unmounted with a match-all predicate. A wrapper still referenced by an open
// file or directory lives on until that object closes.
nOpkFileServer::~nOpkFileServer()
{
    this->Unmount([](const nString&) { return true; });
}

// next is saved before Remove unlinks the node. Each matching wrapper loses the list's reference,
// and the return value is the number removed.
template <class MATCH> int nOpkFileServer::Unmount(MATCH match)
{
    int num = 0;
    nNode* node = this->archiveList.GetHead();
    while (node)
    {
        nNode* next = node->GetSucc();
        nOpkFileWrapper* wrapper = static_cast<nOpkFileWrapper*>(node);
        if (match(wrapper->GetAbsFilename()))
        {
            wrapper->Remove();
            wrapper->Release();
            num++;
        }
        node = next;
    }
    return num;
}

// This override makes directories created through this server also see archive folders.
nDirectory* nOpkFileServer::NewDirectoryObject() const
{
    nDirectory* result = new nOpkDirectory(this);
    n_assert(result != 0);
    return result;
}

// This override makes files created through this server also find archived files.
nFile* nOpkFileServer::NewFileObject() const
{
    nFile* result = new nOpkFile(this);
    n_assert(result != 0);
    return result;
}

// The archive must exist. It is mounted with its own folder as the root of its table of contents.
bool nOpkFileServer::AddOpkFile(const nString& path)
{
    if (!this->FileExists(path))
    {
        return false;
    }
    const nString rootPath = this->ManglePath(path.DirectoryPart());
    if (rootPath.IsEmpty())
    {
        n_log_print("nOpkFileServer::AddOpkFile(): '%s' names no folder\n", path.Get());
        return false;
    }
    return this->MountOpkFile(rootPath, this->ManglePath(path));
}

// Returns the number of archives mounted. Archives that fail to mount are only logged and skipped.
int nOpkFileServer::ParseDirectory(const nString& dirName, const nString& extension)
{
    n_assert(!dirName.IsEmpty());
    n_assert(!extension.IsEmpty());
    const nString mangledDir = this->ManglePath(dirName);
    // the plain directory object: archives are looked for on disk only
    nDirectory* dir = nFileServer2::NewDirectoryObject();
    if (mangledDir.IsEmpty() || !dir->Open(mangledDir))
    {
        n_log_print("nOpkFileServer::ParseDirectory(): could not open dir '%s'\n", mangledDir.Get());
        delete dir;
        return 0;
    }
    int num = 0;
    if (!dir->IsEmpty())
    {
        // The do/while relies on Open leaving the directory on its first entry when it is not
        // empty.
        do
        {
            if (nDirectory::FILE == dir->GetEntryType())
            {
                const nString fullName = dir->GetEntryName();
                if (fullName.CheckExtension(extension.Get()))
                {
                    n_log_print("*** Reading opk file '%s'\n", fullName.Get());
                    if (this->MountOpkFile(mangledDir, fullName))
                    {
                        num++;
                    }
                }
            }
        } while (dir->SetToNextEntry());
    }
    dir->Close();
    delete dir;
    return num;
}

// The pattern is matched against each absolute archive filename; if nothing matches, nothing is
// unmounted.
void nOpkFileServer::RemoveOpkFile(const nString& pattern)
{
    this->Unmount([&pattern](const nString& name) { return n_wildcard_match(name.Get(), pattern.Get()); });
}

bool nOpkFileServer::BuildOpkFile(const nString& rootPath, const nString& dirName, const nString& opkName,
                                  bool noTopLevelName)
{
    nOpkBuilder builder;
    return builder.Pack(rootPath, dirName, opkName, noTopLevelName);
}

bool nOpkFileServer::MountOpkFile(const nString& rootPath, const nString& absFilename)
{
    n_assert(!rootPath.IsEmpty());
    n_assert(!absFilename.IsEmpty());
    // Mounting the same file again first unmounts the old copy, so archiveList never holds it
    // twice and the new mount goes to the tail.
    this->Unmount([&absFilename](const nString& name) { return name == absFilename; });
    nOpkFileWrapper* wrapper = new nOpkFileWrapper;
    if (!wrapper->Open(this, rootPath, absFilename))
    {
        // The constructor starts refCount at 1, so this Release deletes the failed wrapper.
        wrapper->Release();
        return false;
    }
    // The list takes over the creator's reference; Unmount gives it back.
    this->archiveList.AddTail(wrapper);
    return true;
}

// Archives are searched in list order and the first hit wins, so an earlier mount hides the same
// path in a later one.
nOpkTocEntry* nOpkFileServer::FindTocEntry(const nString& absPath) const
{
    for (nNode* node = this->archiveList.GetHead(); node; node = node->GetSucc())
    {
        nOpkTocEntry* entry = static_cast<nOpkFileWrapper*>(node)->GetToc().FindEntry(absPath);
        if (entry)
        {
            return entry;
        }
    }
    return 0;
}

int nOpkFileServer::GetNumOpkFiles() const
{
    // There is no stored count; the list is walked on each call.
    int num = 0;
    for (nNode* node = this->archiveList.GetHead(); node; node = node->GetSucc())
    {
        num++;
    }
    return num;
}
