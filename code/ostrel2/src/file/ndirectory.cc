//------------------------------------------------------------------------------
//  nDirectory over POSIX folder reads, sorted by name.
//------------------------------------------------------------------------------
#include "file/ndirectory.h"
#include "file/nfileserver2.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

// empty stays true until Open() reads at least one entry.
nDirectory::nDirectory() : empty(true), readFailed(false), entries(nullptr), curEntry(0)
{
}

nDirectory::~nDirectory()
{
    if (this->IsOpen())
    {
        n_log_print("Warning: Directory destroyed before closing\n");
        this->Close();
    }
    delete this->entries;
}

bool nDirectory::Open(const nString& dirName)
{
    n_assert(!this->IsOpen());
    n_assert(dirName.IsValid());
    // IsOpen() is simply whether this mangled path is non-empty, so an undefined assign leaves the
    // directory closed.
    this->path = nFileServer2::Instance()->ManglePath(dirName);
    struct stat st;
    // Only an existing folder opens; on failure the path is cleared so the object stays closed.
    if (this->path.IsValid() && (stat(this->path.Get(), &st) == 0) && S_ISDIR(st.st_mode))
    {
        // The listing is read right away. A folder that cannot be read still opens, as empty, with
        // readFailed set.
        this->empty = !this->SetToFirstEntry();
        return true;
    }
    this->path.Clear();
    return false;
}

void nDirectory::Close()
{
    n_assert(this->IsOpen());
    delete this->entries;
    this->entries = nullptr;
    this->curEntry = 0;
    this->path.Clear();
    this->apath.Clear();
    this->empty = true;
    this->readFailed = false;
}

bool nDirectory::IsOpen() const
{
    return this->path.IsValid();
}

bool nDirectory::IsEmpty()
{
    n_assert(this->IsOpen());
    return this->empty;
}

bool nDirectory::HasEntry() const
{
    return this->entries && (this->curEntry < this->entries->Size());
}

// Each call re-reads the folder into a fresh snapshot, so entries added or removed since then show
// up, and the cursor restarts at the first entry.
bool nDirectory::SetToFirstEntry()
{
    n_assert(this->IsOpen());
    delete this->entries;
    this->entries = new nArray<Entry>(32, 32);
    this->entries->SetFlags(nArray<Entry>::DoubleGrowth);
    this->curEntry = 0;

    DIR* dir = opendir(this->path.Get());
    this->readFailed = (nullptr == dir);
    if (!dir)
    {
        return false;
    }
    struct dirent* ent;
    while ((ent = readdir(dir)) != nullptr)
    {
        if ((0 == strcmp(ent->d_name, ".")) || (0 == strcmp(ent->d_name, "..")))
        {
            continue;
        }
        Entry entry;
        entry.name = ent->d_name;
        bool isDir = (DT_DIR == ent->d_type);
        // When the entry type is unknown, or the entry is a link, the full path is passed to
        // stat(), which follows links. A link that points nowhere fails stat() and counts as a
        // file.
        if ((DT_UNKNOWN == ent->d_type) || (DT_LNK == ent->d_type))
        {
            // a link counts as what it points to, as it does when opened
            std::string full(this->path.Get());
            full += '/';
            full += entry.name;
            struct stat st;
            isDir = (stat(full.c_str(), &st) == 0) && S_ISDIR(st.st_mode);
        }
        entry.type = isDir ? DIRECTORY : FILE;
        this->entries->Append(std::move(entry));
    }
    closedir(dir);

    const int num = this->entries->Size();
    // Sorting by strcmp() orders by bytes, with case mattering: "B.txt" comes before "a.txt".
    if (num > 1)
    {
        Entry* first = &(*this->entries)[0];
        std::sort(first, first + num,
                  [](const Entry& a, const Entry& b) { return strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    }
    // The result tells whether the folder has any entry, and Open() stores it as the empty flag.
    return num > 0;
}

bool nDirectory::SetToNextEntry()
{
    n_assert(this->IsOpen());
    n_assert(this->entries);
    n_assert(this->HasEntry());
    this->curEntry++;
    // Returns false once the cursor passes the last entry; the caller must then stop, as the
    // accessors assert HasEntry().
    return this->HasEntry();
}

nString nDirectory::GetEntryName()
{
    n_assert(this->IsOpen());
    n_assert(this->entries);
    n_assert(this->HasEntry());
    // The result is the folder path, a slash and the entry name, kept in apath until the next call
    // or Close().
    this->apath = this->path;
    this->apath.Append("/");
    this->apath.Append((*this->entries)[this->curEntry].name.c_str());
    return this->apath;
}

nDirectory::EntryType nDirectory::GetEntryType()
{
    n_assert(this->IsOpen());
    n_assert(this->entries);
    n_assert(this->HasEntry());
    return (*this->entries)[this->curEntry].type;
}
