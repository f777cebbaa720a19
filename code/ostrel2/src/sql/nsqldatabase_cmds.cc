//------------------------------------------------------------------------------
//  Script commands of nSqlDatabase. Every argument is a string; lists of
//  names or values are one string split at blanks and tabs, and list
//  results are joined with one blank.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"

namespace
{
// The cast holds because n_initcmds_nSqlDatabase adds these handlers to nSqlDatabase's class.
nSqlDatabase* Self(nObject* obj)
{
    return static_cast<nSqlDatabase*>(obj);
}

// Splits at blanks and tabs, so 'id name' gives id and name; a single name can therefore never
// hold a blank.
nArray<nString> SplitList(const char* text)
{
    nArray<nString> list;
    nString(text).Tokenize(" \t", list);
    return list;
}

/// a row from the two lists; script text can give lists of different
/// lengths, which is reported and answers false without touching anything
bool MakeRow(const char* cmdName, const char* columnList, const char* valueList, nSqlRow& row)
{
    const nArray<nString> columns = SplitList(columnList);
    const nArray<nString> values = SplitList(valueList);
    // With 'id name' and '1' the sizes are 2 and 1: the log names the command and both counts, and
    // the caller writes nothing.
    if (columns.Size() != values.Size())
    {
        n_log_print("*** nsqldatabase %s: %d column names but %d values, nothing written\n", cmdName,
                    columns.Size(), values.Size());
        return false;
    }
    row = nSqlRow(columns, values);
    return true;
}

void n_createtable(nObject* self, nCmd* cmd)
{
    // Each GetS reads the next argument, so the arguments go into locals in order; C++ leaves the
    // order in which call arguments are evaluated unspecified.
    const char* table = cmd->In()->GetS();
    const nArray<nString> columns = SplitList(cmd->In()->GetS());
    const char* key = cmd->In()->GetS();
    // CreateTable's answer is dropped, since the command is registered with a void result.
    Self(self)->CreateTable(table, columns, key);
}

void n_deletetable(nObject* self, nCmd* cmd)
{
    Self(self)->DropTable(cmd->In()->GetS());
}

void n_renametable(nObject* self, nCmd* cmd)
{
    const char* oldName = cmd->In()->GetS();
    const char* newName = cmd->In()->GetS();
    Self(self)->RenameTable(oldName, newName);
}

void n_updatetable(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    // The table is read first, then the column list for AddColumn.
    Self(self)->AddColumn(table, SplitList(cmd->In()->GetS()));
}

void n_hastable(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->HasTable(cmd->In()->GetS()));
}

void n_gettables(nObject* self, nCmd* cmd)
{
    // Names are joined with one blank, so no tables gives an empty string.
    cmd->Out()->SetS(nString::Join(Self(self)->UpdateTableArray(), " ").Get());
}

void n_getcolumns(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(nString::Join(Self(self)->GetColumns(cmd->In()->GetS()), " ").Get());
}

void n_createindex(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    Self(self)->CreateIndex(table, SplitList(cmd->In()->GetS()));
}

void n_hasindex(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->HasIndex(cmd->In()->GetS()));
}

void n_deleteindex(nObject* self, nCmd* cmd)
{
    Self(self)->DropIndex(cmd->In()->GetS());
}

void n_hasrow(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    const char* column = cmd->In()->GetS();
    const char* value = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->HasRow(table, column, value));
}

void n_getrow(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    const char* column = cmd->In()->GetS();
    const char* value = cmd->In()->GetS();
    const nSqlRow row = Self(self)->GetRow(table, column, value);
    // Only the values come back, in the row's column order and without their names, so the script
    // must know the column order.
    cmd->Out()->SetS(nString::Join(row.GetValues(), " ").Get());
}

void n_insertrow(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    const char* columnList = cmd->In()->GetS();
    const char* valueList = cmd->In()->GetS();
    nSqlRow row;
    if (MakeRow("insertrow", columnList, valueList, row))
    {
        Self(self)->InsertRow(table, row);
    }
}

void n_updaterow(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    // Arguments are table, key column and key value, then the column and value lists of the
    // change.
    const char* keyColumn = cmd->In()->GetS();
    const char* keyValue = cmd->In()->GetS();
    const char* columnList = cmd->In()->GetS();
    const char* valueList = cmd->In()->GetS();
    nSqlRow row;
    if (MakeRow("updaterow", columnList, valueList, row))
    {
        Self(self)->UpdateRow(table, keyColumn, keyValue, row);
    }
}

void n_deleterow(nObject* self, nCmd* cmd)
{
    const char* table = cmd->In()->GetS();
    const char* column = cmd->In()->GetS();
    const char* value = cmd->In()->GetS();
    Self(self)->DeleteRow(table, column, value);
}

void n_execute(nObject* self, nCmd* cmd)
{
    // The base class yields no query, and the command then answers an empty string.
    nSqlQuery* query = Self(self)->CreateQuery(cmd->In()->GetS());
    nString result;
    if (query)
    {
        query->Execute(true);
        result = query->GetResultString();
        // The query is released here; only its result string is kept.
        query->Release();
    }
    cmd->Out()->SetS(result.Get());
}
}

void n_initcmds_nSqlDatabase(nClass* cl)
{
    // Each prototype gives the result type, the name and the argument types, with v for void, b
    // for bool and s for string; the s letters after the name must match the handler's GetS reads,
    // five for updaterow.
    cl->BeginCmds();
    cl->AddCmd("v_createtable_sss", N_FOURCC('C', 'R', 'T', 'B'), n_createtable);
    cl->AddCmd("v_deletetable_s", N_FOURCC('D', 'L', 'T', 'B'), n_deletetable);
    cl->AddCmd("v_renametable_ss", N_FOURCC('R', 'N', 'T', 'B'), n_renametable);
    cl->AddCmd("v_updatetable_ss", N_FOURCC('U', 'P', 'T', 'B'), n_updatetable);
    cl->AddCmd("b_hastable_s", N_FOURCC('H', 'S', 'T', 'B'), n_hastable);
    cl->AddCmd("s_gettables_v", N_FOURCC('G', 'T', 'T', 'B'), n_gettables);
    cl->AddCmd("s_getcolumns_s", N_FOURCC('G', 'T', 'C', 'L'), n_getcolumns);
    cl->AddCmd("v_createindex_ss", N_FOURCC('C', 'R', 'I', 'X'), n_createindex);
    cl->AddCmd("b_hasindex_s", N_FOURCC('H', 'S', 'I', 'X'), n_hasindex);
    cl->AddCmd("v_deleteindex_s", N_FOURCC('D', 'L', 'I', 'X'), n_deleteindex);
    cl->AddCmd("b_hasrow_sss", N_FOURCC('H', 'S', 'R', 'W'), n_hasrow);
    cl->AddCmd("s_getrow_sss", N_FOURCC('G', 'T', 'R', 'W'), n_getrow);
    cl->AddCmd("v_insertrow_sss", N_FOURCC('I', 'N', 'R', 'W'), n_insertrow);
    cl->AddCmd("v_updaterow_sssss", N_FOURCC('U', 'P', 'R', 'W'), n_updaterow);
    cl->AddCmd("v_deleterow_sss", N_FOURCC('D', 'L', 'R', 'W'), n_deleterow);
    cl->AddCmd("s_execute_s", N_FOURCC('E', 'X', 'E', 'C'), n_execute);
    cl->EndCmds();
}
