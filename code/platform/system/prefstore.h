#ifndef PLATFORM_SYSTEM_PREFSTORE_H
#define PLATFORM_SYSTEM_PREFSTORE_H
//------------------------------------------------------------------------------
//  A small text file of sections holding named string values: the storage
//  under the registry stand-in and the profile-string (ini) calls.
//
//  File form, one entry per line:
//
//      ; comment
//      [SOFTWARE\t81m6 software\Kryvane Episode I]
//      level=3
//
//  Names and values are written exactly, without trimming; the bytes that
//  would break the form (line ends, '%', '=', '[', ']', ';', '#' and other
//  control bytes) are written as "%XX", so any text round-trips. Section and
//  value names compare case-insensitively (ASCII) and keep the spelling they
//  were first stored with.
//
//  Saving is atomic: a temporary file in the same folder is written, synced
//  and renamed over the old one, so a crash leaves either the old or the new
//  state. A file that does not parse reads as empty with a warning on
//  standard error; Update() moves it aside to "<file>.corrupt" before it
//  writes a new one, so its contents stay available for repair.
//------------------------------------------------------------------------------
#include <functional>
#include <string>
#include <vector>

namespace platform
{
class PrefStore
{
public:
    enum LoadResult
    {
        Loaded,      ///< the file parsed
        Missing,     ///< no file: an empty store
        Corrupt,     ///< the file does not parse: an empty store, warned
        Unreadable,  ///< the file exists but cannot be read: an empty store, warned
    };

    /// Replaces the contents by the file's.
    LoadResult Load(const std::string& path);
    /// Writes the contents atomically, creating missing folders.
    bool Save(const std::string& path) const;
    /// Under an exclusive lock ("<file>.lock") loads the file, runs change on
    /// it and saves it when change answered true. False when the file could
    /// not be read (nothing is then written), change answered false, or the
    /// save failed.
    static bool Update(const std::string& path, const std::function<bool(PrefStore&)>& change);

    /// Replaces the contents by the parsed text; false (contents empty, the
    /// 1-based line in badLine) when it does not parse.
    bool Parse(const std::string& text, int* badLine);
    /// The file form of the contents.
    std::string Serialize() const;

    /// Removes everything.
    void Clear();
    /// The section names in file order.
    std::vector<std::string> SectionNames() const;
    bool HasSection(const std::string& section) const;
    /// Adds an empty section when missing; true when it was added.
    bool AddSection(const std::string& section);
    /// True when the section existed.
    bool RemoveSection(const std::string& section);
    /// The value, or null when the section or the value is missing.
    const std::string* Find(const std::string& section, const std::string& name) const;
    /// Sets a value, adding its section when missing.
    void Set(const std::string& section, const std::string& name, const std::string& value);
    /// True when the value existed.
    bool Remove(const std::string& section, const std::string& name);

    /// Case-insensitive ASCII comparison used for every name.
    static bool SameName(const std::string& a, const std::string& b);

private:
    struct Value
    {
        std::string name;
        std::string text;
    };
    struct Section
    {
        std::string name;
        std::vector<Value> values;
    };

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;

    std::vector<Section> sections;
};
}
#endif
