//------------------------------------------------------------------------------
//  Row access of the SQLite database: a key lookup in a 10k-row table and
//  10k inserts grouped in one transaction.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const int NumRows = 10000;

/// a kernel with the servers and a database in a temporary folder
class BenchDatabase
{
public:
    BenchDatabase()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-sqlbench-XXXXXX").string();
        this->dir = mkdtemp(pattern.data());
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
        this->ks->New("nresourceserver", "/sys/servers/resource");
        nSqlServer* sql = static_cast<nSqlServer*>(this->ks->New("nsqlite3server", "/sys/servers/sql"));
        nFileServer2::Instance()->SetAssign("bench", this->dir.c_str());
        this->db = sql->NewDatabase("bench:world.db3");
        nArray<nString> columns;
        for (const char* name : {"GUID", "Id", "_Category", "Transform", "Name"})
        {
            columns.Append(name);
        }
        this->db->CreateTable("T", columns, "GUID");
    }
    ~BenchDatabase()
    {
        this->db->Release();
        delete this->ks;
        std::error_code ec;
        std::filesystem::remove_all(this->dir, ec);
    }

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
        const std::string guid = "guid-" + std::to_string((i * 7919) % NumRows);
        benchmark::DoNotOptimize(bench.db->GetRow("T", "GUID", guid.c_str()));
        i++;
    }
}
BENCHMARK(BM_SelectByGuid);

static void BM_InsertRowsInOneTransaction(benchmark::State& state)
{
    BenchDatabase bench;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.db->DeleteRow("T", "");
        state.ResumeTiming();
        bench.Fill();
    }
    state.SetItemsProcessed(state.iterations() * NumRows);
}
BENCHMARK(BM_InsertRowsInOneTransaction)->Unit(benchmark::kMillisecond);
