//------------------------------------------------------------------------------
//  The world database layer: reading a level-sized table (2000 rows of 20
//  attribute columns) into attribute containers, and saving 1000 changed
//  entities back in one transaction.
//
//  Reading and selecting run beside raw programs of our own doing the same
//  with SQLite's own calls; "ratio" is the project's CPU time over theirs.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "db/entity.h"
#include "db/reader.h"
#include "db/server.h"
#include "db/writer.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

#include "support/entitytable.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
/// a kernel, the SQL servers and an open Db::Server on a world database of
/// numRows instances in a temporary folder
class BenchWorld
{
public:
    // Builds the world in dependency order: the kernel with its package first, then the resource
    // and SQLite servers at their paths, then the "bench" assign that the database file name
    // "bench:world.db3" is written against, and only then the open Db::Server, whose SQL database
    // Seed fills last.
    explicit BenchWorld(int numRows)
    {
        // mkdtemp overwrites the trailing XXXXXX in the buffer it is given, so the string's own
        // writable data() is passed and its result becomes the folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-dbbench-XXXXXX").string();
        this->dir = mkdtemp(pattern.data());
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("nsqlite3server", "/sys/servers/sql");
        nFileServer2::Instance()->SetAssign("bench", this->dir.c_str());
        this->server = Db::Server::Create();
        this->server->SetDatabaseFilename("bench:world.db3");
        this->server->Open();
        this->Seed(numRows);
    }
    ~BenchWorld()
    {
        // Teardown runs in reverse: the server is closed and its Ptr released before the kernel
        // that made the SQL server is deleted, and only then is the folder removed, through the
        // error_code overload so a failed removal does not throw from the destructor.
        this->server->Close();
        this->server = 0;
        delete this->ks;
        std::error_code ec;
        std::filesystem::remove_all(this->dir, ec);
    }

    Db::Server* GetServer() const { return this->server.get(); }
    // The plain path of the same file the assign names, for RawStatement, which opens it with
    // SQLite directly rather than through the file server.
    std::string GetFile() const { return this->dir + "/world.db3"; }

private:
    /// twenty columns of every value type, as an exported level holds them
    void Seed(int numRows)
    {
        // The lambda returns each cell's text by column index, 0 to 19 in the order of the name
        // list; the default case is column 19, VelocityVector. Row 7, for example, gets GUID
        // "guid-7", Id "enemy7" and Name "Enemy 7", so every GUID is unique, and every row's _Type
        // is "INSTANCE".
        entitytable::Seed(this->server->GetSqlDatabase(),
                          {"GUID", "_Type", "_Category", "Id", "_Level", "Name", "Transform", "Center", "Extents",
                           "AnimIndex", "Time", "Graphics", "Physics", "Collide", "AllowScale", "PhysicMaterial",
                           "AudioInnerRadius", "AudioOuterRadius", "File", "VelocityVector"},
                          numRows, [](int row, int column) -> std::string {
                              const std::string n = std::to_string(row);
                              switch (column)
                              {
                              case 0: return "guid-" + n;
                              case 1: return "INSTANCE";
                              case 2: return "Enemy";
                              case 3: return "enemy" + n;
                              case 4: return "stage1";
                              case 5: return "Enemy " + n;
                              // Sixteen floats of a 4x4 matrix: the identity with the translation
                              // 10, 20, 30 in the last row.
                              case 6:
                                  return "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, "
                                         "0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 10.000000, 20.000000, "
                                         "30.000000, 1.000000";
                              case 7: return "1.000000,2.000000,3.000000";
                              case 8: return "4.000000,5.000000,6.000000";
                              case 9: return "3";
                              case 10: return "0.250000";
                              case 11: return "ships/enemy";
                              case 12: return "physics/enemy";
                              case 13: return "true";
                              case 14: return "false";
                              case 15: return "Metal";
                              case 16: return "1.000000";
                              case 17: return "25.000000";
                              case 18: return "data:enemy.o2";
                              default: return "0.000000,0.000000,-1.000000";
                              }
                          });
    }

    std::string dir;
    nKernelServer* ks = nullptr;
    Ptr<Db::Server> server;
};

/// every row of the table, read into one entity each
std::vector<Ptr<Db::Entity>> ReadEntities()
{
    std::vector<Ptr<Db::Entity>> entities;
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    // Every seeded row has _Type "INSTANCE", so the filter keeps them all and numRows equals the
    // seeded count.
    reader->AddFilter(Db::Attribute(Attr::_Type, nString("INSTANCE")));
    reader->Open();
    const int numRows = reader->GetNumRows();
    // Reserved to the row count so the vector never regrows while entities are pushed.
    entities.reserve(size_t(numRows));
    for (int r = 0; r < numRows; r++)
    {
        // The reader must be positioned before ReadAttrs, which takes its values from the current
        // row.
        reader->SetToRow(r);
        Ptr<Db::Entity> entity = Db::Entity::Create();
        entity->ReadAttrs(reader);
        entities.push_back(entity);
    }
    reader->Close();
    return entities;
}

/// a statement of SQLite's own on a connection of its own, prepared once
class RawStatement
{
public:
    RawStatement(const std::string& file, const char* sql)
    {
        // Read-only connection of its own, so the raw side shares no cache or state with the
        // Db::Server's connection.
        sqlite3_open_v2(file.c_str(), &this->db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(this->db, sql, -1, &this->stmt, nullptr);
    }
    ~RawStatement()
    {
        sqlite3_finalize(this->stmt);
        sqlite3_close(this->db);
    }

    /// every row stepped, each cell copied into a reused row of strings
    int Read()
    {
        int rows = 0;
        const int numColumns = sqlite3_column_count(this->stmt);
        // Sized once per Read; assign then reuses each string's capacity across rows, and a NULL
        // cell, whose text pointer is null, becomes an empty string.
        this->cells.resize(size_t(numColumns));
        while (SQLITE_ROW == sqlite3_step(this->stmt))
        {
            for (int c = 0; c < numColumns; c++)
            {
                const unsigned char* text = sqlite3_column_text(this->stmt, c);
                this->cells[size_t(c)].assign(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows++;
        }
        // Reset so the next Read steps again from the first row of the same prepared statement.
        sqlite3_reset(this->stmt);
        return rows;
    }

    sqlite3_stmt* Get() const { return this->stmt; }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> cells;
};

void BM_ReadRowsIntoContainers(benchmark::State& state)
{
    // The timed loop measures ReadEntities alone, counted as 2000 items per iteration; the
    // side-by-side report follows after it.
    BenchWorld world(2000);
    for (auto _ : state)
    {
        std::vector<Ptr<Db::Entity>> entities = ReadEntities();
        benchmark::DoNotOptimize(entities.data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    // The WHERE clause mirrors the reader's filter, so both sides read the same 2000 rows.
    RawStatement raw(world.GetFile(), "SELECT * FROM _Entities WHERE _Type='INSTANCE'");
    sidebyside::Report(
        state, [] { benchmark::DoNotOptimize(ReadEntities().size()); }, [&] { benchmark::DoNotOptimize(raw.Read()); },
        3);
}
BENCHMARK(BM_ReadRowsIntoContainers)->Unit(benchmark::kMillisecond);

void BM_WriteChangedEntitiesInOneTransaction(benchmark::State& state)
{
    BenchWorld world(1000);
    std::vector<Ptr<Db::Entity>> entities = ReadEntities();
    // Raised by one per iteration (1.0, then 2.0, ...) so every save writes a value that differs
    // from what is stored.
    float time = 0.0f;
    for (auto _ : state)
    {
        time += 1.0f;
        for (Ptr<Db::Entity>& entity : entities)
        {
            entity->SetAttr(Db::Attribute(Attr::Time, time));
        }
        Db::Server* server = world.GetServer();
        // The transaction encloses the writer from Open to Close, so all the entities' saves
        // commit together.
        server->BeginTransaction();
        Ptr<Db::Writer> writer = Db::Writer::Create();
        writer->SetTableName("_Entities");
        // Rows are matched by GUID, which Seed made unique per row.
        writer->SetPrimaryKey(Attr::GUID);
        writer->Open();
        for (Ptr<Db::Entity>& entity : entities)
        {
            entity->Save(writer);
        }
        writer->Close();
        server->EndTransaction();
    }
    // One item per entity saved: 1000 per iteration here.
    state.SetItemsProcessed(state.iterations() * int64_t(entities.size()));
}
BENCHMARK(BM_WriteChangedEntitiesInOneTransaction)->Unit(benchmark::kMillisecond);
}
