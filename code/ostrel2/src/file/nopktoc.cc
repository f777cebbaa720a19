//------------------------------------------------------------------------------
//  nOpkToc
//------------------------------------------------------------------------------
#include "file/nopktoc.h"

#include <cstdint>
#include <cstring>

// Placeholder for a nameless top folder. When the first folder block carries exactly this name,
// ReadDirBlock uses the archive's file name without its extension, lower-cased, so "Textures.opk"
// gives the root folder "textures".
const char* const nOpkToc::NoTopLevelName = "<noname>";

namespace
{
// These are the block tags that Read recognises. A tag that matches none of them, such as the data
// block's, ends the table without an error.
const nFourCC TagDir = N_FOURCC('D', 'I', 'R', '_');
const nFourCC TagFile = N_FOURCC('F', 'I', 'L', 'E');
const nFourCC TagDirEnd = N_FOURCC('D', 'E', 'N', 'D');

/// Bounded little-endian reader over the table bytes: a read that does not
/// fit fails and leaves the cursor alone.
class TocCursor
{
public:
    TocCursor(const uchar* buf, int size) : buf(buf), size(size), pos(0) {}

    // True when fewer than the given number of bytes remain: with size 10 and pos 8, AtEnd(4)
    // holds because only 2 bytes are left.
    bool AtEnd(int bytes) const { return this->size - this->pos < bytes; }

    bool U32(uint& value)
    {
        if (this->AtEnd(4))
        {
            return false;
        }
        const uchar* p = this->buf + this->pos;
        // Byte 0 is the least significant, so the bytes 01 02 00 00 give 0x201, that is 513.
        value = uint(p[0]) | (uint(p[1]) << 8) | (uint(p[2]) << 16) | (uint(p[3]) << 24);
        this->pos += 4;
        return true;
    }

    bool U16(uint& value)
    {
        if (this->AtEnd(2))
        {
            return false;
        }
        const uchar* p = this->buf + this->pos;
        value = uint(p[0]) | (uint(p[1]) << 8);
        this->pos += 2;
        return true;
    }

    // A name is a 16-bit length followed by that many bytes with no terminator. The read fails
    // when either part does not fit in the remaining buffer.
    bool Name(nString& name)
    {
        uint len = 0;
        if (!this->U16(len) || this->AtEnd(int(len)))
        {
            return false;
        }
        const char* text = reinterpret_cast<const char*>(this->buf + this->pos);
        // a zero byte would cut the name short: such a name is no name
        if (memchr(text, 0, len))
        {
            // The empty result makes both block readers reject the block, since IsValidName
            // refuses a length of zero.
            name.Clear();
        }
        else
        {
            name.Set(text, int(len));
        }
        this->pos += int(len);
        return true;
    }

private:
    const uchar* buf;
    int size;
    int pos;
};
}

nOpkToc::nOpkToc() : rootDir(0), curDir(0), curStackIndex(0), wrapper(0)
{
    memset(this->stack, 0, sizeof(this->stack));
}

nOpkToc::~nOpkToc()
{
    this->Clear();
}

void nOpkToc::Clear()
{
    // Deleting the root frees the whole tree, because each entry deletes its children. rootPath is
    // kept, and the stack slots need no reset because a curStackIndex of 0 marks them all unused.
    delete this->rootDir;
    this->rootDir = 0;
    this->curDir = 0;
    this->curStackIndex = 0;
}

bool nOpkToc::IsValidName(const nString& name)
{
    const int len = name.Length();
    // The length must stay below MaxNameLength so that FindEntry's component buffer holds the name
    // plus its terminator. "." and ".." are refused because FindEntry reads them as navigation. A
    // slash or backslash would split the name into two components there.
    if (len <= 0 || len >= MaxNameLength || name == "." || name == "..")
    {
        return false;
    }
    // a zero byte inside would cut the name short
    return strlen(name.Get()) == size_t(len) && !name.ContainsCharFromSet("/\\");
}

// Folds only the ASCII letters A to Z, byte by byte, exactly as FindEntry folds each path
// component, so stored names and looked-up components compare equal. Bytes of 0x80 and above are
// left unchanged.
void nOpkToc::ToLower(nString& str)
{
    for (int i = 0; i < str.Length(); i++)
    {
        const char c = str[i];
        if (c >= 'A' && c <= 'Z')
        {
            str[i] = char(c - 'A' + 'a');
        }
    }
}

nOpkTocEntry* nOpkToc::NewEntry(nOpkTocEntry* parent, const char* name, nOpkTocEntry::Type type)
{
    // A null parent makes an unlinked entry, which BeginDirEntry keeps as the root. Otherwise the
    // parent's child list takes the entry and deletes it along with itself.
    nOpkTocEntry* entry = new nOpkTocEntry(this, this->wrapper, parent, name, type);
    if (parent)
    {
        parent->AddChild(entry);
    }
    return entry;
}

nOpkTocEntry* nOpkToc::BeginDirEntry(const char* name)
{
    n_assert(name);
    // At most MaxDepth folders, the root included, can be open at once, since each open folder
    // holds one stack slot.
    if (this->curStackIndex >= MaxDepth)
    {
        return 0;
    }
    if (this->rootDir && 0 == this->curDir)
    {
        // one tree per archive: its root is closed already
        return 0;
    }
    nOpkTocEntry* entry = this->NewEntry(this->curDir, name, nOpkTocEntry::DIR);
    if (0 == this->rootDir)
    {
        this->rootDir = entry;
    }
    // The root pushes a null parent, so the EndDirEntry that closes it sets curDir back to null.
    // That is the state the check above reads as a closed tree.
    this->stack[this->curStackIndex++] = this->curDir;
    this->curDir = entry;
    return entry;
}

nOpkTocEntry* nOpkToc::AddFileEntry(const char* name, uint fileOffset, uint fileLength)
{
    n_assert(name);
    if (0 == this->curDir)
    {
        return 0;
    }
    nOpkTocEntry* entry = this->NewEntry(this->curDir, name, nOpkTocEntry::FILE);
    entry->SetFileOffset(fileOffset);
    entry->SetFileLength(fileLength);
    return entry;
}

bool nOpkToc::EndDirEntry()
{
    if (0 == this->curStackIndex)
    {
        return false;
    }
    this->curDir = this->stack[--this->curStackIndex];
    return true;
}

// Resolves an absolute path to an entry. The path must be rootPath, a slash, the root folder's
// name and then the names below it, with each component folded to lower case. With rootPath "/a"
// and root "data", "/a/Data/tex/./X.dds" walks data, tex, then x.dds. A path holding only
// separators after the slash yields null.
nOpkTocEntry* nOpkToc::FindEntry(const nString& absPath) const
{
    const int rootLen = this->rootPath.Length();
    if (0 == this->rootDir || absPath.Length() < rootLen + 2)
    {
        return 0;
    }
    // the archive's folder must be followed by a separator: "/a/data" is
    // not inside the folder "/a/d"
    if (0 != strncmp(absPath.Get(), this->rootPath.Get(), size_t(rootLen)) || absPath[rootLen] != '/')
    {
        return 0;
    }
    // the components are walked in place, each folded to lower case in a
    // buffer of the longest name: a lookup allocates nothing
    static const char* const separators = "/\\";
    char component[MaxNameLength];
    nOpkTocEntry* entry = 0;
    for (const char* ptr = absPath.Get() + rootLen + 1;;)
    {
        ptr += strspn(ptr, separators);
        if (0 == *ptr)
        {
            break;
        }
        const size_t length = strcspn(ptr, separators);
        if ((entry && (nOpkTocEntry::FILE == entry->GetType())) || (length >= size_t(MaxNameLength)))
        {
            // nothing lies below a file, and no name is that long
            return 0;
        }
        for (size_t i = 0; i < length; i++)
        {
            const char c = ptr[i];
            component[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        component[length] = 0;
        ptr += length;

        if (0 == entry)
        {
            // the first component names the archive's root folder
            if (0 != strcmp(component, this->rootDir->GetName()))
            {
                return 0;
            }
            entry = this->rootDir;
        }
        else if (0 == strcmp(component, "."))
        {
            continue;
        }
        else if (0 == strcmp(component, ".."))
        {
            // At the root the parent is null, so ".." can never climb out of the archive.
            entry = entry->GetParent();
            if (0 == entry)
            {
                return 0;
            }
        }
        else
        {
            entry = entry->FindChildEntry(component);
            if (0 == entry)
            {
                return 0;
            }
        }
    }
    return entry;
}

namespace
{
/// the payload of a "DIR_" block; the reason it breaks the table, or null
const char* ReadDirBlock(TocCursor& cursor, nOpkToc& toc, const nString& archiveName)
{
    nString name;
    if (!cursor.Name(name))
    {
        return "a folder block cut off";
    }
    // Only the first folder may stand in for the archive. The name is lower-cased and checked
    // after this, so the archive's file name part must itself be a valid name.
    if (0 == toc.GetRootEntry() && name == nOpkToc::NoTopLevelName)
    {
        name = archiveName.FileNamePart();
        name.StripExtension();
    }
    nOpkToc::ToLower(name);
    if (!nOpkToc::IsValidName(name))
    {
        return "a folder name that is no single path component of 1 to 511 bytes";
    }
    // BeginDirEntry refuses this case too; testing it first keeps the depth message below from
    // being reported for a second root.
    if (toc.GetRootEntry() && 0 == toc.GetCurrentDirEntry())
    {
        return "a second root folder";
    }
    if (0 == toc.BeginDirEntry(name.Get()))
    {
        return "folders nested deeper than 16 levels";
    }
    return 0;
}

/// the payload of a "FILE" block; the reason it breaks the table, or null
const char* ReadFileBlock(TocCursor& cursor, nOpkToc& toc, uint firstContentByte, uint dataLength)
{
    uint offset = 0;
    uint length = 0;
    nString name;
    // A file block holds its offset, then its length, then its name. The offset counts from the
    // start of the data block, and the entry stores firstContentByte plus that offset.
    if (!cursor.U32(offset) || !cursor.U32(length) || !cursor.Name(name))
    {
        return "a file block cut off";
    }
    nOpkToc::ToLower(name);
    if (!nOpkToc::IsValidName(name))
    {
        return "a file name that is no single path component of 1 to 511 bytes";
    }
    // The sum is taken in 64 bits so the check cannot wrap: in 32 bits, offset 0xFFFFFFF0 plus
    // length 0x20 would give 0x10 and pass.
    if (uint64_t(offset) + uint64_t(length) > uint64_t(dataLength))
    {
        return "a file that reaches past the data block";
    }
    if (0 == toc.AddFileEntry(name.Get(), firstContentByte + offset, length))
    {
        return "a file outside any folder";
    }
    return 0;
}
}

// Builds the tree from the table bytes block by block, each block starting with a tag and a length
// before its payload. Afterwards the tree must have a root with every folder closed. The table
// must be empty on entry. On any error the reason is logged with the archive name, the partial
// tree is discarded and false is returned.
bool nOpkToc::Read(const uchar* buf, int bufSize, uint firstContentByte, uint dataLength, const nString& archiveName,
                   nOpkFileWrapper* owner)
{
    n_assert(buf || 0 == bufSize);
    n_assert(0 == this->rootDir);
    // NewEntry hands this wrapper to every entry made during the read; it is reset once the tree
    // is built.
    this->wrapper = owner;
    TocCursor cursor(buf, bufSize);
    const char* error = 0;
    while (0 == error)
    {
        // a table that ends without another tag ends like one that hits "DATA"
        uint tag = 0;
        uint blockLength = 0;
        if (!cursor.U32(tag) || !cursor.U32(blockLength))
        {
            break;
        }
        if (TagDir == tag)
        {
            error = ReadDirBlock(cursor, *this, archiveName);
        }
        else if (TagFile == tag)
        {
            error = ReadFileBlock(cursor, *this, firstContentByte, dataLength);
        }
        else if (TagDirEnd == tag)
        {
            error = this->EndDirEntry() ? 0 : "an end block without a folder";
        }
        else
        {
            break;
        }
    }
    // A table that ends before its first folder block leaves no root.
    if (0 == error && 0 == this->rootDir)
    {
        error = "no root folder";
    }
    if (0 == error && 0 != this->curStackIndex)
    {
        error = "a folder that is never closed";
    }
    this->wrapper = 0;
    if (error)
    {
        n_log_print("nOpkToc: %s in the table of contents of '%s'\n", error, archiveName.Get());
        this->Clear();
        return false;
    }
    return true;
}
