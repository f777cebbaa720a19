//------------------------------------------------------------------------------
//  Row access of the SQLite database: a key lookup in a 10k-row table and
//  10k inserts grouped in one transaction. The lookup inside a transaction
//  runs beside a raw program of our own: one statement prepared once on the
//  same connection, bound and stepped per lookup, every name and value
//  copied out; "ratio" is the database's CPU time over the raw lookup's.
//------------------------------------------------------------------------------
#include "support/sidebyside.h"

#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlite3database.h"
#include "sql/nsqlserver.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// This is the table size. Fill inserts exactly this many rows, and the lookup keys are taken
// modulo it, so every key asked for exists.
const int NumRows = 10000;

/// a kernel with the servers and a database in a temporary folder
class BenchDatabase
{
public:
    BenchDatabase()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // buffer, which data() of a non-const string gives.
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-sqlbench-XXXXXX").string();
        this->dir = mkdtemp(pattern.data());
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        nSqlServer* sql = static_cast<nSqlServer*>(this->ks->New("nsqlite3server", "/sys/servers/sql"));
        // The "bench" assign points at the temporary folder, so "bench:world.db3" below opens a
        // database file inside it.
        nFileServer2::Instance()->SetAssign("bench", this->dir.c_str());
        this->db = sql->NewDatabase("bench:world.db3");
        nArray<nString> columns;
        for (const char* name : {"GUID", "Id", "_Category", "Transform", "Name"})
        {
            columns.Append(name);
        }
        // GUID is passed as the table's key column, and the lookups below search on it.
        this->db->CreateTable("T", columns, "GUID");
    }
    // The database is released before the kernel is deleted. The folder is removed last, after
    // both are gone. The error_code overload of remove_all reports failure instead of throwing out
    // of the destructor.
    ~BenchDatabase()
    {
        this->db->Release();
        delete this->ks;
        std::error_code ec;
        std::filesystem::remove_all(this->dir, ec);
    }

    // GUID and Id are unique per row. The name carries an apostrophe, so every insert has to
    // handle quoting. The transform is the text of 16 numbers.
    static nSqlRow MakeRow(int i)
    {
        nSqlRow row;
        const std::string n = std::to_string(i);
        row.Set("GUID", ("guid-" + n).c_str());
        row.Set("Id", ("entity" + n).c_str());
        row.Set("_Category", "Enemy");
        row.Set("Transform", "1 0 0 0 0 1 0 0 0 0 1 0 10 20 30 1");
        row.Set("Name", ("O'Name " + n).c_str());
        return row;
    }

    // All NumRows inserts share one transaction, so they are committed once. Calling Fill again
    // inserts the same GUIDs a second time.
    void Fill()
    {
        this->db->BeginTransaction();
        for (int i = 0; i < NumRows; i++)
        {
            this->db->InsertRow("T", MakeRow(i));
        }
        this->db->EndTransaction();
    }

    std::string dir;
    nKernelServer* ks = nullptr;
    nSqlDatabase* db = nullptr;
};
}

static void BM_SelectByGuid(benchmark::State& state)
{
    BenchDatabase bench;
    bench.Fill();
    int i = 0;
    for (auto _ : state)
    {
        // 7919 shares no factor with 10000, so consecutive i visit every row before one repeats.
        // For example, i=1 gives guid-7919 and i=2 gives 15838 % 10000, which is guid-5838.
        const std::string guid = "guid-" + std::to_string((i * 7919) % NumRows);
        benchmark::DoNotOptimize(bench.db->GetRow("T", "GUID", guid.c_str()));
        i++;
    }
}
BENCHMARK(BM_SelectByGuid);

namespace
{
/// the same lookup with SQLite's own calls on the database's connection
class RawSelect
{
public:
    explicit RawSelect(nSqlDatabase* db)
    {
        // The statement is prepared on the database's own connection, so it runs inside the same
        // open transaction as the database's lookups.
        sqlite3* handle = static_cast<nSQLite3Database*>(db)->GetSqliteHandle();
        sqlite3_prepare_v2(handle, "SELECT * FROM T WHERE \"GUID\"=?", -1, &this->stmt, nullptr);
    }
    ~RawSelect() { sqlite3_finalize(this->stmt); }

    int Select(const std::string& guid)
    {
        // With SQLITE_STATIC, SQLite keeps a pointer into the caller's string instead of copying
        // it. That is fine here because the statement is reset before Select returns.
        sqlite3_bind_text(this->stmt, 1, guid.c_str(), int(guid.size()), SQLITE_STATIC);
        int rows = 0;
        while (SQLITE_ROW == sqlite3_step(this->stmt))
        {
            const int numColumns = sqlite3_column_count(this->stmt);
            // The vectors are members and are only resized. Their strings keep their storage from
            // call to call, so assign copies without reallocating once the lengths fit.
            this->names.resize(size_t(numColumns));
            this->values.resize(size_t(numColumns));
            for (int c = 0; c < numColumns; c++)
            {
                // sqlite3_column_text returns null for an SQL NULL. Such values are stored as
                // empty strings.
                const unsigned char* text = sqlite3_column_text(this->stmt, c);
                this->names[size_t(c)].assign(sqlite3_column_name(this->stmt, c));
                this->values[size_t(c)].assign(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows++;
        }
        // The reset lets the next call bind a new key and step again. Without it, the next step
        // would continue the finished statement.
        sqlite3_reset(this->stmt);
        return rows;
    }

private:
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> names;
    std::vector<std::string> values;
};
}

static void BM_SelectByGuidInTransaction(benchmark::State& state)
{
    BenchDatabase bench;
    bench.Fill();
    std::vector<std::string> guids;
    // The 1000 keys are built before timing, so the loops measure only the lookups and not the
    // string formatting.
    for (int i = 0; i < 1000; i++)
    {
        guids.push_back("guid-" + std::to_string((i * 7919) % NumRows));
    }
    // One transaction stays open across the timed loop and the side-by-side run, and it ends only
    // after both.
    bench.db->BeginTransaction();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bench.db->GetRow("T", "GUID", guids[i].c_str()));
        i = (i + 1) % guids.size();
    }
    // The raw statement is prepared after the timed loop, so its preparation is not counted there.
    RawSelect raw(bench.db);
    size_t p = 0;
    // Each side keeps its own index, so both walk the same 1000 keys in the same order.
    size_t r = 0;
    sidebyside::Report(
        state,
        [&] {
            benchmark::DoNotOptimize(bench.db->GetRow("T", "GUID", guids[p].c_str()));
            p = (p + 1) % guids.size();
        },
        [&] {
            benchmark::DoNotOptimize(raw.Select(guids[r]));
            r = (r + 1) % guids.size();
        },
        2000);
    bench.db->EndTransaction();
}
BENCHMARK(BM_SelectByGuidInTransaction);

static void BM_InsertRowsInOneTransaction(benchmark::State& state)
{
    BenchDatabase bench;
    for (auto _ : state)
    {
        state.PauseTiming();
        // This runs untimed before each Fill, because every Fill inserts the same 10000 GUIDs
        // again.
        bench.db->DeleteRow("T", "");
        state.ResumeTiming();
        bench.Fill();
    }
    // Items are rows inserted, 10000 per iteration.
    state.SetItemsProcessed(state.iterations() * NumRows);
}
BENCHMARK(BM_InsertRowsInOneTransaction)->Unit(benchmark::kMillisecond);
