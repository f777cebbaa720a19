#include "sqltest.h"

#include "file/nfileserver2.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/ostrel2package.h"
#include "sql/nsqlquery.h"
#include "support/testenv.h"

void SqlTest::SetUp()
{
    this->ks = new nKernelServer;
    this->ks->AddPackage(Ostrel2Package);
    this->ks->New("nresourceserver", "/sys/servers/resource");
    this->sqlServer = static_cast<nSqlServer*>(this->ks->New("nsqlite3server", "/sys/servers/sql"));
    this->exportDir = testenv::MakeTempDir("export");
    nFileServer2::Instance()->SetAssign("export", this->exportDir.c_str());
}

void SqlTest::TearDown()
{
    if (this->world)
    {
        this->world->Release();
    }
    delete this->ks;
}

nSqlDatabase* SqlTest::Open(const char* filename)
{
    return this->sqlServer->NewDatabase(filename);
}

nSqlDatabase* SqlTest::OpenWorld()
{
    this->world = this->Open();
    EXPECT_NE(nullptr, this->world);
    return this->world;
}

void SqlTest::MakeTable(nSqlDatabase* db)
{
    ASSERT_TRUE(db->CreateTable("T", sqltest::Names({"A", "B", "GUID"}), "GUID"));
}

namespace sqltest
{
nArray<nString> Names(const std::vector<std::string>& names)
{
    nArray<nString> array;
    for (const std::string& name : names)
    {
        array.Append(name.c_str());
    }
    return array;
}

std::string Join(const nArray<nString>& array)
{
    return nString::Join(array, " ").Get();
}

std::string Select(nSqlDatabase* db, const char* sql)
{
    nSqlQuery* query = db->CreateQuery(sql);
    std::string text;
    if (!query->Execute(false))
    {
        text = "failed";
    }
    for (int r = 0; r < query->GetNumRows(); r++)
    {
        const nSqlRow row = query->GetRow(r);
        text += r ? "|" : "";
        for (int c = 0; c < row.GetValues().Size(); c++)
        {
            text += std::string(c ? "," : "") + row.GetValues()[c].Get();
        }
    }
    query->Release();
    return text;
}

std::string Call(nObject* obj, const char* cmdName, const std::vector<std::string>& inputs)
{
    nCmdProto* proto = obj->GetClass()->FindCmdByName(cmdName);
    if (!proto)
    {
        return "no such command";
    }
    if (size_t(proto->GetNumInArgs()) != inputs.size())
    {
        return "wrong argument count";
    }
    nCmd* cmd = proto->NewCmd();
    for (const std::string& input : inputs)
    {
        cmd->In()->SetS(input.c_str());
    }
    obj->Dispatch(cmd);
    std::string result;
    if (cmd->GetNumOutArgs() > 0)
    {
        nArg* out = cmd->Out();
        switch (out->GetType())
        {
        case nArg::Bool:
            result = out->GetB() ? "true" : "false";
            break;
        case nArg::String:
            result = out->GetS() ? out->GetS() : "";
            break;
        case nArg::Object:
            result = out->GetO() ? static_cast<nRoot*>(out->GetO())->GetFullName().Get() : "null";
            break;
        default:
            result = "?";
            break;
        }
    }
    proto->RelCmd(cmd);
    return result;
}
}
