//------------------------------------------------------------------------------
//  worlddb: builds the exported world database from its SQL source.
//
//      worlddb <source.sql> <world.db3>
//
//  The database is built in a temporary file next to the target and renamed
//  over it only when every statement succeeded, so a broken source never
//  leaves a half-built database behind, and builds running side by side
//  never see one.
//------------------------------------------------------------------------------
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool ReadWholeFile(const char* path, std::string& text)
{
    FILE* file = fopen(path, "rb");
    if (!file)
    {
        fprintf(stderr, "worlddb: cannot open '%s': %s\n", path, strerror(errno));
        return false;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, n);
    }
    const bool ok = !ferror(file);
    fclose(file);
    if (!ok)
    {
        fprintf(stderr, "worlddb: cannot read '%s'\n", path);
    }
    return ok;
}

/// every missing folder on the way to the file
bool MakeParentFolders(const std::string& filePath)
{
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1))
    {
        const std::string folder = filePath.substr(0, slash);
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        {
            fprintf(stderr, "worlddb: cannot create folder '%s': %s\n", folder.c_str(), strerror(errno));
            return false;
        }
    }
    return true;
}

bool BuildDatabase(const std::string& sql, const std::string& dbPath)
{
    sqlite3* db = 0;
    if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK)
    {
        fprintf(stderr, "worlddb: cannot create '%s': %s\n", dbPath.c_str(), db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return false;
    }
    char* errorMsg = 0;
    const bool ok = (sqlite3_exec(db, sql.c_str(), 0, 0, &errorMsg) == SQLITE_OK);
    if (!ok)
    {
        fprintf(stderr, "worlddb: %s\n", errorMsg ? errorMsg : "SQL error");
    }
    sqlite3_free(errorMsg);
    sqlite3_close(db);
    return ok;
}
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: worlddb <source.sql> <world.db3>\n");
        return 2;
    }
    std::string sql;
    if (!ReadWholeFile(argv[1], sql))
    {
        return 1;
    }
    const std::string target = argv[2];
    if (!MakeParentFolders(target))
    {
        return 1;
    }
    const std::string temporary = target + ".tmp" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (!BuildDatabase(sql, temporary))
    {
        unlink(temporary.c_str());
        return 1;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0)
    {
        fprintf(stderr, "worlddb: cannot write '%s': %s\n", target.c_str(), strerror(errno));
        unlink(temporary.c_str());
        return 1;
    }
    return 0;
}
