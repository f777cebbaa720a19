//------------------------------------------------------------------------------
//  nSkinList
//------------------------------------------------------------------------------
#include "character/nskinlist.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/ntypes.h"
#include "xml/nstream.h"

#include <algorithm>

namespace
{
/// A skin list names a few dozen skins. Files far beyond that are refused
/// before the XML parser, which descends once per nesting level, sees them.
const int MaxFileSize = 256 * 1024;
// Counted as '<' characters in the raw text before parsing, so comments or stray '<' characters
// count as tags too.
const int MaxTags = 4096;
}

// The flat name array grows 16 entries at a time; it holds three names per skin.
nSkinList::nSkinList() : names(0, 16)
{
}

// Empties the joined skin string, the variation and the names together, so no list is ever left
// partly from an earlier load.
void nSkinList::Clear()
{
    this->skins.Clear();
    this->variation.Clear();
    this->names.Clear();
}

bool nSkinList::Load(const nString& filename)
{
    // Clearing first means every failure below leaves an empty list behind.
    this->Clear();
    nFileServer2* fileServer = nFileServer2::Instance();
    if (!fileServer->FileExists(filename))
    {
        return false;
    }
    nFile* file = fileServer->NewFileObject();
    if (!file->Open(filename, "rb"))
    {
        file->Release();
        n_log_print("Skin list '%s' cannot be opened\n", filename.Get());
        return false;
    }
    const int size = file->GetSize();
    // Negative sizes are refused along with oversized ones, since the size feeds the buffer
    // allocation.
    if (size < 0 || size > MaxFileSize)
    {
        file->Close();
        file->Release();
        n_log_print("Skin list '%s' is %d bytes long, more than the %d a skin list may have\n", filename.Get(),
                    size, MaxFileSize);
        return false;
    }
    // One byte more than the file and zero-filled, so even an empty file gives a valid &text[0]
    // and the text ends in a zero.
    nArray<char> text(size + 1, 0, '\0');
    const int numRead = (size > 0) ? file->Read(&text[0], size) : 0;
    file->Close();
    file->Release();
    // A short read is a failure; a partly read list is never parsed.
    if (numRead != size)
    {
        n_log_print("Skin list '%s' could not be read\n", filename.Get());
        return false;
    }
    return this->Parse(filename, &text[0], size);
}

bool nSkinList::Parse(const nString& filename, const char* text, int size)
{
    this->Clear();
    // The text may be null only when size is 0.
    n_assert(text || 0 == size);
    const nString name = filename.IsValid() ? filename : nString("skin list");
    // Counting '<' bounds the tags before the XML parser, which descends once per nesting level,
    // ever sees the text.
    if (std::count(text, text + size, '<') > MaxTags)
    {
        n_log_print("Skin list '%s' has more than %d tags\n", name.Get(), MaxTags);
        return false;
    }
    nString contents;
    // Takes exactly size bytes, so the text need not end in a zero.
    contents.Set(text, size);

    nStream stream(name);
    if (!stream.OpenString(contents))
    {
        stream.Close();
        n_log_print("Skin list '%s' is not well-formed XML\n", name.Get());
        return false;
    }
    if (!stream.SetToElement("/skins"))
    {
        stream.Close();
        n_log_print("Skin list '%s' has no skins element\n", name.Get());
        return false;
    }

    // every child of "skins" names one skin by itself, its first child and
    // that one's first child
    bool complete = true;
    // Each child of "skins" yields three names: its own, its first child's and that child's first
    // child's. For example, <skins><body><male><default/></male></body></skins> yields "body",
    // "male", "default".
    if (stream.SetToFirstChild())
    {
        do
        {
            nString parts[3];
            int depth = 0;
            parts[depth] = stream.GetCurrentNodeName();
            // Descends at most two levels; depth ends at 2 only when the entry is complete.
            while (depth < 2 && stream.SetToFirstChild())
            {
                parts[++depth] = stream.GetCurrentNodeName();
            }
            // depth 0 means the entry had no child at all, and depth 1 means its child had none;
            // either case ends the scan.
            if (depth < 2)
            {
                n_log_print("Skin list '%s': the skin entry '%s' lacks its %s name; no skin is listed\n",
                            name.Get(), parts[0].Get(), (0 == depth) ? "second" : "third");
                complete = false;
                break;
            }
            for (int i = 0; i < 3; i++)
            {
                this->names.Append(parts[i]);
            }
            // Two steps up return from the third name to the entry itself, so SetToNextChild()
            // moves on to the next skin entry.
            stream.SetToParent();
            stream.SetToParent();
        } while (stream.SetToNextChild());
    }
    if (!complete)
    {
        // a broken entry drops the whole list, variation included
        stream.Close();
        this->Clear();
        // A broken entry empties the list yet still counts as a successful parse; only unreadable
        // or malformed files return false.
        return true;
    }

    // The variation element is optional; when present, the name of its first child is taken as the
    // variation.
    if (stream.SetToElement("/variation"))
    {
        if (stream.SetToFirstChild())
        {
            this->variation = stream.GetCurrentNodeName();
        }
        else
        {
            n_log_print("Skin list '%s': the variation element names no variation\n", name.Get());
        }
    }
    stream.Close();

    // The joined string is every name followed by one space, three names per skin, for example
    // "body male default ".
    for (int i = 0; i < this->names.Size(); i++)
    {
        this->skins.Append(this->names[i]);
        this->skins.Append(" ");
    }
    return true;
}

bool nSkinList::Lists(const nString& skinPath) const
{
    nArray<nString> parts;
    skinPath.Tokenize("/", parts);
    // Only paths of exactly three parts can match, since every listed skin has three names.
    if (3 != parts.Size())
    {
        return false;
    }
    // i + 2 < Size() makes sure a full triple is there before it is compared.
    for (int i = 0; i + 2 < this->names.Size(); i += 3)
    {
        if (this->names[i] == parts[0] && this->names[i + 1] == parts[1] && this->names[i + 2] == parts[2])
        {
            return true;
        }
    }
    return false;
}

// Rebuilds each triple as "first/second/third", in the order the entries appeared in the file.
nArray<nString> nSkinList::GetSkinPaths() const
{
    nArray<nString> paths(0, 16);
    for (int i = 0; i + 2 < this->names.Size(); i += 3)
    {
        nString path = this->names[i];
        path.Append("/");
        path.Append(this->names[i + 1]);
        path.Append("/");
        path.Append(this->names[i + 2]);
        paths.Append(path);
    }
    return paths;
}
