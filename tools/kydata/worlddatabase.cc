//------------------------------------------------------------------------------
//  kydata/worlddatabase.cc
//------------------------------------------------------------------------------
#include "kydata/worlddatabase.h"
#include "kydata/attributeschema.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kydata
{
namespace
{
// The category of level rows and the category under which level names go into templateKeys, so
// levels share the duplicate check with templates.
const char* const LevelCategory = ".Levels";

/// the columns the tool fills itself
bool IsToolColumn(const std::string& name)
{
    // Id is not among these because instances may set it by hand (see ReadAttributes).
    return name == "_Type" || name == "_Category" || name == "GUID" || name == "_Level";
}

/// FNV-1a, 64 bits
unsigned long long Hash(const std::string& text, unsigned long long seed)
{
    // The seed is XORed into the starting value, so the two seeds in StableGuid give two different
    // hashes of the same key.
    unsigned long long h = 1469598103934665603ULL ^ seed;
    for (unsigned char c : text)
    {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

/// a GUID in the system's text form, the same for the same key in every run
std::string StableGuid(const std::string& key)
{
    // Two 64-bit hashes fill the 32 hex digits: a gives the 8-4-4 groups, the top 16 bits of b the
    // fourth group and its low 48 bits the last; 36 characters fit the buffer.
    const unsigned long long a = Hash(key, 0), b = Hash(key, 0x9e3779b97f4a7c15ULL);
    char text[40];
    snprintf(text, sizeof(text), "%08llx-%04llx-%04llx-%04llx-%012llx", a >> 32, (a >> 16) & 0xffff, a & 0xffff,
             b >> 48, b & 0xffffffffffffULL);
    return text;
}

// Makes an SQL string literal by doubling each single quote, e.g. it's becomes 'it''s'.
std::string Quote(const std::string& text)
{
    std::string q = "'";
    for (char c : text)
    {
        q += c;
        if (c == '\'')
        {
            q += '\'';
        }
    }
    return q + "'";
}
}

// An absent column reads as empty text, so callers cannot tell it from an empty value.
std::string WorldDatabase::Row::Get(const std::string& column) const
{
    const auto it = this->values.find(column);
    return (it == this->values.end()) ? std::string() : it->second;
}

// Checks every line under block, storing normalized values in row; it goes on after a problem so
// one pass reports every bad line, and returns false if any failed, which makes Read drop the row.
bool WorldDatabase::ReadAttributes(const Description& description, const Line& block, Row& row,
                                   Problems& problems)
{
    bool ok = true;
    for (const Line& line : block.children)
    {
        const std::string& name = line.Keyword();
        // Nested lines are reported, but the attribute itself is still read.
        if (!line.children.empty())
        {
            problems.Add(description.FileName(), line.children[0].number, "an attribute has no lines below it");
            ok = false;
        }
        const AttributeSchema::Type type = AttributeSchema::TypeOf(name);
        if (AttributeSchema::Unknown == type)
        {
            problems.Add(description.FileName(), line.number, "unknown attribute '" + name + "'");
            ok = false;
            continue;
        }
        // Templates and levels get Id from their block's words, already placed in row by Read;
        // only instances may write it.
        if (IsToolColumn(name) || (name == "Id" && block.Keyword() != "instance"))
        {
            problems.Add(description.FileName(), line.number, "'" + name + "' is set by the tool, not by hand");
            ok = false;
            continue;
        }
        // Tool columns were rejected above, so this catches an attribute written twice in the same
        // block.
        if (row.values.count(name))
        {
            problems.Add(description.FileName(), line.number, "'" + name + "' is given twice");
            ok = false;
            continue;
        }
        std::string value, reason;
        if (!AttributeSchema::Normalize(type, line.rest, value, reason))
        {
            problems.Add(description.FileName(), line.number,
                         "malformed value of '" + name + "' (" + AttributeSchema::TypeName(type) + "): " + reason);
            ok = false;
            continue;
        }
        row.values[name] = value;
    }
    return ok;
}

void WorldDatabase::Read(const Description& description, Problems& problems)
{
    // The file's level; while empty, instance and navigation blocks are rejected.
    std::string level;
    const std::string& file = description.FileName();
    for (const Line& block : description.Blocks())
    {
        const std::string& kind = block.Keyword();
        Row row;
        row.file = file;
        row.line = block.number;
        if (kind == "template")
        {
            if (block.NumArgs() != 2)
            {
                problems.Add(file, block.number, "'template' takes a category and a name");
                continue;
            }
            // templateKeys belongs to the database, so a (category, name) pair must be unique
            // across every file read so far.
            if (!this->templateKeys.insert({block.Arg(0), block.Arg(1)}).second)
            {
                problems.Add(file, block.number, "template '" + block.Arg(1) + "' of category '" + block.Arg(0) +
                                                     "' is described twice");
                continue;
            }
            row.values["_Type"] = "TEMPLATE";
            row.values["_Category"] = block.Arg(0);
            row.values["Id"] = block.Arg(1);
        }
        else if (kind == "level")
        {
            if (block.NumArgs() != 1)
            {
                problems.Add(file, block.number, "'level' takes the level's name");
                continue;
            }
            // A second level block is rejected even with the same name, and level keeps the first.
            if (!level.empty())
            {
                problems.Add(file, block.number, "a file describes one level; '" + level + "' came first");
                continue;
            }
            // Set before the duplicate check, so even when the name was taken in another file the
            // instances that follow still attach to it.
            level = block.Arg(0);
            if (!this->templateKeys.insert({LevelCategory, level}).second)
            {
                problems.Add(file, block.number, "level '" + level + "' is described twice");
                continue;
            }
            row.values["_Type"] = "TEMPLATE";
            row.values["_Category"] = LevelCategory;
            row.values["Id"] = level;
        }
        else if (kind == "instance" || kind == "navigation")
        {
            if (level.empty())
            {
                problems.Add(file, block.number, "'" + kind + "' comes before the file's 'level'");
                continue;
            }
            if (block.NumArgs() != 1)
            {
                problems.Add(file, block.number, "'" + kind + "' takes one word: " +
                                                     (kind == "instance" ? "the category" : "the mesh file"));
                continue;
            }
            // A navigation block makes no row and takes no attributes; it is recorded even when it
            // has lines below it.
            if (kind == "navigation")
            {
                if (!block.children.empty())
                {
                    problems.Add(file, block.children[0].number, "'navigation' has no lines below it");
                }
                this->navigation.push_back({level, block.Arg(0)});
                continue;
            }
            // The counter spans every file in reading order and advances before the attributes are
            // checked, so a rejected instance still takes its index; e.g. the third instance of
            // level test gets the GUID of 'test/2'.
            const int index = this->instanceCount[level]++;
            row.values["_Type"] = "INSTANCE";
            row.values["_Category"] = block.Arg(0);
            row.values["_Level"] = level;
            row.values["GUID"] = StableGuid(level + "/" + std::to_string(index));
        }
        else
        {
            problems.Add(file, block.number, "unknown block '" + kind + "' (template, level, instance, navigation)");
            continue;
        }
        // A row with any bad attribute is left out entirely, while its template or level key stays
        // claimed.
        if (this->ReadAttributes(description, block, row, problems))
        {
            this->rows.push_back(row);
        }
    }
}

// Runs after every file is read, since both checks look across all rows.
void WorldDatabase::Check(Problems& problems) const
{
    for (const Row& row : this->rows)
    {
        // Get gives empty text for an absent column, so a missing box and an empty one are
        // reported alike.
        if (row.Get("_Category") == LevelCategory && (row.Get("Center").empty() || row.Get("Extents").empty()))
        {
            problems.Add(row.file, row.line, "level '" + row.Get("Id") + "' needs 'Center' and 'Extents'");
        }
    }
    int startLevels = 0;
    for (const Row& row : this->rows)
    {
        // Counts every row whose StartLevel is the exact text true, whatever its category.
        startLevels += (row.Get("StartLevel") == "true") ? 1 : 0;
    }
    if (startLevels > 1)
    {
        problems.Add("more than one level has 'StartLevel true'");
    }
}

std::vector<std::string> WorldDatabase::Levels() const
{
    std::vector<std::string> levels;
    for (const Row& row : this->rows)
    {
        if (row.Get("_Category") == LevelCategory)
        {
            levels.push_back(row.Get("Id"));
        }
    }
    return levels;
}

std::string WorldDatabase::Write(Problems& problems) const
{
    // the columns: the tool's first, then every attribute used, by name
    std::vector<std::string> columns = {"_Type", "_Category", "Id", "GUID", "_Level"};
    // Sets keep names sorted and unique, so the column order, and with it the file, is the same in
    // every run.
    std::set<std::string> others;
    std::set<std::string> categories;
    for (const Row& row : this->rows)
    {
        // Categories come from every row, level rows included.
        categories.insert(row.Get("_Category"));
        for (const auto& value : row.values)
        {
            if (value.first != "Id" && !IsToolColumn(value.first))
            {
                others.insert(value.first);
            }
        }
    }
    // The tool's columns come first in their fixed order, then the attributes by name.
    columns.insert(columns.end(), others.begin(), others.end());

    std::ostringstream sql;
    sql << "BEGIN;\nCREATE TABLE _Entities (";
    for (size_t i = 0; i < columns.size(); i++)
    {
        sql << (i ? ", " : "") << columns[i] << " TEXT";
    }
    sql << ");\n";
    for (const Row& row : this->rows)
    {
        std::string names, values;
        // Only the row's own columns are named, so the others stay NULL; the map's order makes
        // each statement's text the same in every run.
        for (const auto& value : row.values)
        {
            names += (names.empty() ? "" : ", ") + value.first;
            values += (values.empty() ? "" : ", ") + Quote(value.second);
        }
        sql << "INSERT INTO _Entities (" << names << ") VALUES (" << values << ");\n";
    }
    sql << "CREATE TABLE _Categories (Name TEXT);\n";
    for (const std::string& category : categories)
    {
        sql << "INSERT INTO _Categories (Name) VALUES (" << Quote(category) << ");\n";
    }
    sql << "CREATE TABLE _Navigation (_Level TEXT, File TEXT);\n";
    for (const auto& nav : this->navigation)
    {
        sql << "INSERT INTO _Navigation (_Level, File) VALUES (" << Quote(nav.first) << ", " << Quote(nav.second)
            << ");\n";
    }
    sql << "COMMIT;\n";

    // SQLite builds the file on disk; its bytes depend only on the statements
    const char* tmp = getenv("TMPDIR");
    // mkstemp replaces the six X's in place, hence the writable &path[0].
    std::string path = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/kydata-world-XXXXXX";
    const int fd = mkstemp(&path[0]);
    if (fd < 0)
    {
        problems.Add("cannot make a temporary file for the world database");
        return std::string();
    }
    // Only the unique name is kept: the descriptor is closed and the empty file removed before
    // SQLite opens the path.
    close(fd);
    unlink(path.c_str());
    sqlite3* db = nullptr;
    char* error = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    // With the journal off, SQLite writes no journal file beside the database.
    ok = ok && sqlite3_exec(db, "PRAGMA journal_mode=OFF;", nullptr, nullptr, &error) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
    {
        // The exec error text comes first, then the connection's message; a null db means
        // sqlite3_open could not allocate a handle.
        problems.Add(std::string("world database: ") + (error ? error : (db ? sqlite3_errmsg(db) : "no memory")));
    }
    // Both calls accept null, so they run on every path.
    sqlite3_free(error);
    sqlite3_close(db);
    std::string bytes;
    if (ok)
    {
        // The finished file is read back whole.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    }
    // Removed on every path; on failure the empty string is returned.
    unlink(path.c_str());
    return bytes;
}
}
