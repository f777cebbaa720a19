//------------------------------------------------------------------------------
//  Sections of string values in an atomically rewritten text file.
//------------------------------------------------------------------------------
#include "platform/system/prefstore.h"

#include "platform/system/atomicfile.h"
#include "platform/system/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Keeps an ordered list of sections, each an ordered list of name/value strings, and turns it to
// and from a line-based text with %XX escapes. Parse feeds "[name]" lines to AddSection and
// "name=value" lines to Set, so a repeated section merges into the first and a repeated name keeps
// its last value. Load reads the whole file and parses it; Save serializes it and replaces the
// file with AtomicFile; Update holds a flock on a sibling ".lock" file across load, change and
// save, so writers in different processes take turns. Every name lookup goes through SameName. The
// header line starts with ';', so Parse skips it when the file is read back.
const char* const kHeader = "; preferences: [key] sections of name=value lines, special bytes as %XX\n";

// ASCII only: every byte outside 'A'..'Z', UTF-8 bytes included, is kept, so non-ASCII letters
// compare exactly.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// These are the bytes Parse would read as structure: line ends, the '=' separator, brackets, the
// comment marks, and '%' itself, so that every '%' in the file starts an escape.
bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '[' || c == ']' || c == ';' || c == '#';
}

// Each escaped byte becomes '%' and two uppercase hex digits, high nibble first: "a=b" gives
// "a%3Db". The reserve is only a lower bound.
std::string Escape(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
    {
        unsigned char c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c))
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        else
        {
            out += ch;
        }
    }
    return out;
}

// Both cases are accepted, so hand-written lowercase escapes read too.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// False on a '%' without two hex digits or a decoded zero byte.
bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%': "%4" at the end of the text fails, because i + 2
        // would be past the end.
        if (i + 2 >= text.size())
        {
            return false;
        }
        int high = HexDigit(text[i + 1]);
        int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
        {
            return false;
        }
        // "%3D" gives 3 * 16 + 13 = 61, which is '='. i skips both digits here and moves one more
        // in the loop.
        out += char(high * 16 + low);
        i += 2;
    }
    return true;
}

// Reads in 4096-byte chunks until end of file and retries a read that a signal interrupted. On
// failure error holds errno, so Load can tell a missing file (ENOENT) from one it cannot read.
bool ReadWhole(const std::string& path, std::string& text, int& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    text.clear();
    char buffer[4096];
    for (;;)
    {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            error = errno;
            close(fd);
            return false;
        }
        if (n == 0)
        {
            break;
        }
        text.append(buffer, size_t(n));
    }
    close(fd);
    return true;
}

// "/a/b.ini" gives "/a", "/b.ini" gives "/", and "b.ini" gives ".". Save and Update use it to make
// the folder before they write.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
}

// Lower keeps the length, so unequal sizes can never match; "Level" and "LEVEL" compare equal byte
// by byte.
bool PrefStore::SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (Lower(a[i]) != Lower(b[i]))
        {
            return false;
        }
    }
    return true;
}

// A linear search that returns a pointer into sections. That pointer becomes invalid after a
// push_back in AddSection or an erase in RemoveSection.
PrefStore::Section* PrefStore::FindSection(const std::string& name)
{
    for (Section& s : this->sections)
    {
        if (SameName(s.name, name))
        {
            return &s;
        }
    }
    return nullptr;
}

// The const_cast only reuses the search; nothing is changed through it.
const PrefStore::Section* PrefStore::FindSection(const std::string& name) const
{
    return const_cast<PrefStore*>(this)->FindSection(name);
}

void PrefStore::Clear()
{
    this->sections.clear();
}

std::vector<std::string> PrefStore::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : this->sections)
    {
        names.push_back(s.name);
    }
    return names;
}

bool PrefStore::HasSection(const std::string& section) const
{
    return this->FindSection(section) != nullptr;
}

// At most one section per name, compared without case; the spelling stored first is kept.
bool PrefStore::AddSection(const std::string& section)
{
    if (this->FindSection(section))
    {
        return false;
    }
    this->sections.push_back(Section{section, {}});
    return true;
}

// Erases only the first match. AddSection refuses duplicates, so there is no second one.
bool PrefStore::RemoveSection(const std::string& section)
{
    for (size_t i = 0; i < this->sections.size(); ++i)
    {
        if (SameName(this->sections[i].name, section))
        {
            this->sections.erase(this->sections.begin() + long(i));
            return true;
        }
    }
    return false;
}

const std::string* PrefStore::Find(const std::string& section, const std::string& name) const
{
    const Section* s = this->FindSection(section);
    if (s)
    {
        for (const Value& v : s->values)
        {
            if (SameName(v.name, name))
            {
                return &v.text;
            }
        }
    }
    return nullptr;
}

// AddSection runs first, so FindSection cannot return null here. The pointer is taken after it,
// because a push_back may move the sections.
void PrefStore::Set(const std::string& section, const std::string& name, const std::string& value)
{
    this->AddSection(section);
    Section* s = this->FindSection(section);
    for (Value& v : s->values)
    {
        // Only the text is replaced; the name keeps the spelling it was first stored with.
        if (SameName(v.name, name))
        {
            v.text = value;
            return;
        }
    }
    s->values.push_back(Value{name, value});
}

bool PrefStore::Remove(const std::string& section, const std::string& name)
{
    Section* s = this->FindSection(section);
    if (s)
    {
        for (size_t i = 0; i < s->values.size(); ++i)
        {
            if (SameName(s->values[i].name, name))
            {
                s->values.erase(s->values.begin() + long(i));
                return true;
            }
        }
    }
    return false;
}

bool PrefStore::Parse(const std::string& text, int* badLine)
{
    this->Clear();
    Section* current = nullptr;
    int lineNumber = 0;
    size_t start = 0;
    // Text holding a zero byte is refused before any line is read, so badLine then reports 0.
    bool ok = text.find('\0') == std::string::npos;
    while (ok && start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // Without a final newline, end is the size and start goes past it, which ends the loop. A
        // trailing "\n" adds no empty line.
        start = end + 1;
        ++lineNumber;
        // CRLF files are read as if they had plain line ends.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        // Only a ';' or '#' in the first column marks a comment; inside names and values those
        // bytes are always escaped.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';' || line[0] == '#')
        {
            continue;
        }
        std::string name;
        if (line[0] == '[')
        {
            // "[Video]" names the section "Video". A line without a closing ']' fails, and "[]"
            // makes a section with an empty name.
            ok = line.back() == ']' && line.size() >= 2 && Unescape(line.substr(1, line.size() - 2), name);
            if (ok)
            {
                this->AddSection(name);
                // The section is looked up again because it may already exist under another
                // spelling of the same name.
                current = this->FindSection(name);
            }
            continue;
        }
        // The first '=' is the separator, since any '=' inside a name was written escaped. A value
        // line that comes before any section fails.
        size_t equals = line.find('=');
        std::string value;
        // an empty name ("=value") is a key's default value, as in the registry
        ok = current != nullptr && equals != std::string::npos &&
             Unescape(line.substr(0, equals), name) && Unescape(line.substr(equals + 1), value);
        if (ok)
        {
            this->Set(current->name, name, value);
        }
    }
    // On failure even the sections parsed before the bad line are dropped, so the store is always
    // whole or empty.
    if (!ok)
    {
        this->Clear();
        if (badLine)
        {
            *badLine = lineNumber;
        }
    }
    return ok;
}

// Keeps the insertion order. Empty sections are still written as "[name]", so they survive a round
// trip.
std::string PrefStore::Serialize() const
{
    std::string out = kHeader;
    for (const Section& s : this->sections)
    {
        out += "[" + Escape(s.name) + "]\n";
        for (const Value& v : s.values)
        {
            out += Escape(v.name) + "=" + Escape(v.text) + "\n";
        }
    }
    return out;
}

PrefStore::LoadResult PrefStore::Load(const std::string& path)
{
    // Clearing first means every failing path below leaves an empty store.
    this->Clear();
    std::string text;
    int error = 0;
    if (!ReadWhole(path, text, error))
    {
        if (error == ENOENT)
        {
            // A missing file is silent: it is the normal case before the first save.
            return Missing;
        }
        fprintf(stderr, "preferences: cannot read '%s' (%s)\n", path.c_str(), strerror(error));
        return Unreadable;
    }
    int badLine = 0;
    if (!this->Parse(text, &badLine))
    {
        fprintf(stderr, "preferences: '%s' is damaged at line %d; reading it as empty\n", path.c_str(), badLine);
        return Corrupt;
    }
    return Loaded;
}

bool PrefStore::Save(const std::string& path) const
{
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder.c_str()))
    {
        return false;
    }
    // the store may hold private values: a new file is readable by its owner only
    const std::string text = this->Serialize();
    return AtomicFile::Replace(path, text.data(), text.size(), nullptr, 0600);
}

bool PrefStore::Update(const std::string& path, const std::function<bool(PrefStore&)>& change)
{
    if (!MakeFolders(FolderOf(path).c_str()))
    {
        return false;
    }
    // the lock lives beside the file: the file itself is replaced by rename
    int lockFd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
    {
        return false;
    }
    // flock blocks until any other Update has closed its lock file; a call cut short by a signal
    // is retried.
    while (flock(lockFd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
    // A fresh store is loaded under the lock, so change sees what other processes saved before it.
    PrefStore store;
    bool ok = false;
    LoadResult loaded = store.Load(path);
    // Missing and Corrupt both go on with an empty store. Unreadable stops, so a file that could
    // not be read is never overwritten.
    if (loaded != Unreadable && change(store))
    {
        ok = true;
        if (loaded == Corrupt)
        {
            const std::string aside = path + ".corrupt";
            ok = rename(path.c_str(), aside.c_str()) == 0;
            if (ok)
            {
                fprintf(stderr, "preferences: the damaged file was kept as '%s'\n", aside.c_str());
            }
        }
        ok = ok && store.Save(path);
    }
    // Closing the descriptor drops the flock and lets the next Update in.
    close(lockFd);
    return ok;
}
}
