//------------------------------------------------------------------------------
//  db/query.cc
//------------------------------------------------------------------------------
#include "db/query.h"

#include "db/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"

#include <cstring>

VL_IMPLEMENT_FACTORY(Db::Query, Foundation::RefCounted)

namespace Db
{
namespace
{
/// what GetAttr answers for a cell without a value; built on first use so
/// that queries run from static initialisers find it
const Attribute& EmptyAttribute()
{
    // A function-local static is built on the first call, so it exists even when a query runs
    // during static initialisation; its id is invalid.
    static const Attribute empty;
    return empty;
}
}

Query::Query() :
    resultColumns(0, 16),
    whereAttrs(32, 32),
    numColumns(0),
    numRows(0),
    distinctColumns(false),
    texts(nullptr),
    textColumns(0, 16),
    columnIds(0, 16),
    rowTexts(0, 16)
{
}

Query::~Query()
{
    this->ReleaseResult();
    this->ReleaseTexts();
}

// Cells are stored row after row: with 3 columns, cell (2, 1) sits at 2 + 1 * 3 = 5; the size_t
// casts keep the product from overflowing int.
Attribute& Query::At(int columnIndex, int rowIndex) const
{
    n_assert2(columnIndex >= 0 && columnIndex < this->numColumns && rowIndex >= 0 && rowIndex < this->numRows,
              "a cell of the result");
    return this->result[size_t(columnIndex) + size_t(rowIndex) * size_t(this->numColumns)];
}

void Query::ReleaseResult()
{
    // The counts are zeroed with the cells, so At asserts on any cell read after this.
    this->result.clear();
    this->numColumns = 0;
    this->numRows = 0;
    if (Server::HasInstance())
    {
        // The emptied vector is handed to the server's ReturnSpareGrid, and Execute asks
        // TakeSpareGrid for one again; without a server it simply stays with the query.
        Server::Instance()->ReturnSpareGrid(this->result);
    }
}

void Query::ReleaseTexts()
{
    if (this->texts)
    {
        // texts is the SQL query kept after a run with distinct columns; setting it to null makes
        // a second release do nothing.
        this->texts->Release();
        this->texts = nullptr;
    }
}

void Query::AddResultAttr(const Attr::AttributeID& attrId)
{
    // Result columns are kept by name only, for the comma-joined column list of the SELECT.
    this->resultColumns.Append(attrId.GetName());
}

// Conditions keep their order, which is the order they take in the WHERE clause.
void Query::AddWhereAttr(const Attribute& attr, bool negate)
{
    WhereAttr where;
    where.attr = attr;
    where.negate = negate;
    this->whereAttrs.Append(where);
}

// Doubles every single quote so the value stays inside its quotes: "it's" becomes "it''s", by
// copying "it'", adding "'", then appending the rest, "s". A value without quotes is returned
// unchanged.
nString Query::EscapeValue(const nString& value)
{
    const char* text = value.Get();
    if (0 == strchr(text, '\''))
    {
        return value;
    }
    nString result;
    const char* quote;
    while ((quote = strchr(text, '\'')) != 0)
    {
        result.AppendRange(text, uint(quote - text + 1));
        result.Append("'");
        text = quote + 1;
    }
    result.Append(text);
    return result;
}

//------------------------------------------------------------------------------
//  Statements. The blanks are part of the established statement texts:
//  every condition is "NOT (name='value') " or " (name='value') ", joined
//  by "AND ".
//------------------------------------------------------------------------------
void Query::AppendWhereClause(nString& sql) const
{
    sql.Append(" WHERE ");
    const int num = this->whereAttrs.Size();
    for (int i = 0; i < num; i++)
    {
        const WhereAttr& where = this->whereAttrs[i];
        if (where.negate)
        {
            sql.Append("NOT");
        }
        sql.Append(" (");
        sql.Append(where.attr.GetName());
        sql.Append("='");
        // Values are written through AsString, so the float 2 becomes '2.000000'; two plain
        // conditions A=1 and B=2 give " WHERE  (A='1') AND  (B='2') ".
        sql.Append(EscapeValue(where.attr.AsString()));
        sql.Append("') ");
        if (i < num - 1)
        {
            sql.Append("AND ");
        }
    }
}

void Query::BuildSelectStatement()
{
    n_assert(this->tableName.IsValid());
    nString sql("SELECT ");
    // Without named result columns the statement selects every column.
    if (this->resultColumns.Size() > 0)
    {
        sql.Append(nString::Join(this->resultColumns, ","));
    }
    else
    {
        sql.Append("*");
    }
    sql.Append(" FROM ");
    sql.Append(this->tableName);
    if (this->whereAttrs.Size() > 0)
    {
        this->AppendWhereClause(sql);
    }
    this->sqlStatement = sql;
}

void Query::BuildDeleteStatement()
{
    n_assert(this->tableName.IsValid());
    // A DELETE is built only with at least one condition, so it never removes a whole table.
    n_assert(this->whereAttrs.Size() > 0);
    nString sql("DELETE FROM ");
    sql.Append(this->tableName);
    this->AppendWhereClause(sql);
    this->sqlStatement = sql;
}

//------------------------------------------------------------------------------
//  Execute
//------------------------------------------------------------------------------
namespace
{
/// for each value column, the result column it comes from; false when two
/// result columns share a name (the rows then decide which value counts)
bool ResultColumnsOf(nSqlQuery* sqlQuery, const nArray<nString>& columns, nArray<int>& sources)
{
    // Any two result columns with the same name make the whole mapping fail before any source is
    // recorded.
    const int numResultColumns = sqlQuery->GetNumResultColumns();
    for (int a = 0; a < numResultColumns; a++)
    {
        for (int b = a + 1; b < numResultColumns; b++)
        {
            if (0 == strcmp(sqlQuery->GetResultColumnName(a), sqlQuery->GetResultColumnName(b)))
            {
                return false;
            }
        }
    }
    // The cursor only moves forward, so each value column must appear after the previous one's
    // match: result columns A,B,C with value columns A,C give sources 0 and 2. On a later failure
    // the sources already appended remain.
    int next = 0;
    for (int c = 0; c < columns.Size(); c++)
    {
        // the value columns are the result columns in order, less those
        // without any value
        while ((next < numResultColumns) && (columns[c] != sqlQuery->GetResultColumnName(next)))
        {
            next++;
        }
        if (next == numResultColumns)
        {
            return false;
        }
        sources.Append(next++);
    }
    return true;
}
}

bool Query::Execute(bool failOnError)
{
    n_assert(this->sqlStatement.IsValid());
    nSqlDatabase* sqlDatabase = Server::Instance()->GetSqlDatabase();
    nSqlQuery* sqlQuery = sqlDatabase->CreateQuery(this->sqlStatement);
    // The result is built whatever the outcome, and that outcome is only returned at the end.
    const bool success = sqlQuery->Execute(failOnError);

    // Old cells and texts go before the new grid is built, so references and pointers returned for
    // the previous result are no longer valid after another Execute.
    this->ReleaseResult();
    this->ReleaseTexts();
    this->textColumns.Clear();
    this->distinctColumns = false;
    const nArray<nString>& columns = sqlQuery->GetColumns();
    const int numColumns = columns.Size();
    const int numRows = sqlQuery->GetNumRows();
    this->columnIds.Clear();
    // With no columns or no rows there is no grid, and the counts stay at 0.
    if ((numColumns > 0) && (numRows > 0))
    {
        const size_t numCells = size_t(numColumns) * size_t(numRows);
        Server::Instance()->TakeSpareGrid(this->result);
        this->numColumns = numColumns;
        this->numRows = numRows;

        // one name lookup per column, not per cell
        nArray<Attr::AttributeID>& columnIds = this->columnIds;
        for (int c = 0; c < numColumns; c++)
        {
            // Each column name is resolved once; an unknown name is fatal, as is a type code
            // outside the numeric range from Int to Matrix44.
            const Attr::AttributeID attrId = Attr::AttributeID::FindByName(columns[c]);
            if (!attrId.IsValid())
            {
                n_fatal_error(
                    "Query::Execute(): Error in table \"%s\", unknown attribute ID \"%s\"\n(SQL Statement: %s)",
                    this->tableName.Get(), columns[c].Get(), this->sqlStatement.Get());
            }
            if ((attrId.GetType() < Attribute::Int) || (attrId.GetType() > Attribute::Matrix44))
            {
                n_fatal_error("Query::Execute(): invalid attribute type!");
            }
            columnIds.Append(attrId);
        }

        // result columns of distinct names: each cell keeps its text and
        // only its id until it is read
        this->distinctColumns = ResultColumnsOf(sqlQuery, columns, this->textColumns);
        if (this->distinctColumns)
        {
            // each cell made once, in place, row after row
            this->result.reserve(numCells);
            for (int r = 0; r < numRows; r++)
            {
                const char* const* rowCells = sqlQuery->GetResultRow(r);
                for (int c = 0; c < numColumns; c++)
                {
                    // A non-null text gives a cell carrying only its id, still to be parsed; a
                    // null text gives a cell with no id, which FindColumn treats as no value.
                    if (rowCells[this->textColumns[c]])
                    {
                        this->result.emplace_back(columnIds[c]);
                    }
                    else
                    {
                        this->result.emplace_back();
                    }
                }
            }
            // The SQL query is kept for its texts and the local pointer cleared, so it is not
            // released at the end.
            this->texts = sqlQuery;
            sqlQuery = nullptr;
        }
        else
        {
            // Every cell starts without an id, meaning no value, until the loop below fills it.
            this->result.resize(numCells);
        }
        // The condition on distinctColumns skips the whole loop when the cells were made above.
        for (int r = 0; (r < numRows) && !this->distinctColumns; r++)
        {
            // the row lists its non-null cells in result order, so a cursor
            // finds each value at once; a name given twice in the result
            // falls back to the search
            const nSqlRow row = sqlQuery->GetRow(r);
            const nArray<nString>& rowColumns = row.GetColumns();
            const nArray<nString>& rowValues = row.GetValues();
            int cursor = 0;
            for (int c = 0; c < numColumns; c++)
            {
                int valueIndex;
                // Columns A,B,C with a row listing A and C: A matches at the cursor, B misses it
                // and FindIndex returns -1 so its cell stays empty, and C then matches the cursor.
                if ((cursor < rowColumns.Size()) && (rowColumns[cursor] == columns[c]))
                {
                    valueIndex = cursor++;
                }
                else
                {
                    valueIndex = rowColumns.FindIndex(columns[c]);
                }
                if (-1 != valueIndex)
                {
                    Attribute& cell = this->At(c, r);
                    // The cell is reset to the column's id and parsed at once.
                    cell = Attribute(columnIds[c]);
                    cell.SetFromString(rowValues[valueIndex]);
                }
            }
        }
    }
    if (sqlQuery)
    {
        // Released only when it was not kept as texts.
        sqlQuery->Release();
    }
    return success;
}

//------------------------------------------------------------------------------
//  Result access
//------------------------------------------------------------------------------
const char* Query::TextOf(int columnIndex, int rowIndex) const
{
    n_assert2(this->texts, "unread cells exist only while their texts are kept");
    // textColumns maps the value column to its result column in the kept SQL query.
    return this->texts->GetResultCell(rowIndex, this->textColumns[columnIndex]);
}

const Attribute& Query::ValueCell(int columnIndex, int rowIndex) const
{
    Attribute& cell = this->At(columnIndex, rowIndex);
    // An unread cell is parsed on its first access and stays parsed; At hands out a writable cell
    // even from this const method.
    if (IsUnread(cell))
    {
        cell.SetFromString(this->TextOf(columnIndex, rowIndex));
    }
    return cell;
}

const Attribute& Query::GetCell(int columnIndex, int rowIndex) const
{
    return this->ValueCell(columnIndex, rowIndex);
}

void Query::ReadRowInto(int rowIndex, AttributeContainer& attrs) const
{
    n_assert2(this->distinctColumns, "a row is copied whole only when its ids are distinct");
    n_assert((rowIndex >= 0) && (rowIndex < this->GetNumRows()));
    const int numColumns = this->GetNumColumns();
    n_assert2(this->texts || (0 == numColumns), "a result of distinct columns keeps its texts");
    const char* const* rowCells = numColumns ? this->texts->GetResultRow(rowIndex) : nullptr;
    // rowTexts is a member that is refilled for each row: the text for a cell still unread, null
    // for one already parsed, which SetRowAttrs then copies as it is.
    this->rowTexts.Clear();
    for (int c = 0; c < numColumns; c++)
    {
        const Attribute& cell = this->At(c, rowIndex);
        this->rowTexts.Append(IsUnread(cell) ? rowCells[this->textColumns[c]] : nullptr);
    }
    // The row's cells are contiguous, so the address of its first cell serves as the array of
    // numColumns cells.
    attrs.SetRowAttrs(&this->At(0, rowIndex), &this->rowTexts[0], numColumns);
}

int Query::FindColumn(const Attr::AttributeID& attrId, int rowIndex) const
{
    const int numColumns = this->GetNumColumns();
    // With distinct columns the id list is searched; otherwise the row's own cells are searched,
    // so with two columns of the same name the first one that has a value in that row wins.
    if (this->distinctColumns)
    {
        // the column of that id, if its cell in the row has a value
        const Attr::AttributeID* ids = &this->columnIds[0];
        for (int c = 0; c < numColumns; c++)
        {
            if (ids[c] == attrId)
            {
                // A column whose cell in this row has no id counts as absent.
                return this->At(c, rowIndex).IsValid() ? c : -1;
            }
        }
        return -1;
    }
    for (int c = 0; c < numColumns; c++)
    {
        const Attribute& cell = this->At(c, rowIndex);
        if (cell.IsValid() && (cell.GetAttributeID() == attrId))
        {
            return c;
        }
    }
    return -1;
}

const Attribute& Query::GetAttr(const Attr::AttributeID& attrId, int rowIndex) const
{
    const int c = this->FindColumn(attrId, rowIndex);
    // A missing value gives the shared empty attribute, never a null reference.
    return (-1 == c) ? EmptyAttribute() : this->ValueCell(c, rowIndex);
}

bool Query::HasAttrValue(const Attr::AttributeID& attrId, int rowIndex) const
{
    return -1 != this->FindColumn(attrId, rowIndex);
}

bool Query::HasColumn(const Attr::AttributeID& attrId) const
{
    // Only row 0 is consulted: a column whose first row holds null reports false.
    return (this->GetNumRows() > 0) && this->HasAttrValue(attrId, 0);
}

const Attribute& Query::GetValueAttr(const Attr::AttributeID& attrId, int rowIndex) const
{
    const Attribute& attribute = this->GetAttr(attrId, rowIndex);
    // Unlike GetAttr, a missing value is not allowed here.
    n_assert2(attribute.IsValid(), "Attribute is in result table at given rowindex");
    n_assert2(attribute.GetAttributeID() == attrId, "Attribute of correct AttributeID type");
    return attribute;
}

int Query::GetInt(const Attr::AttributeID& attrId, int rowIndex) const
{
    // The typed getters leave the type check to Attribute, which asserts that the id's type
    // matches.
    return this->GetValueAttr(attrId, rowIndex).GetInt();
}

float Query::GetFloat(const Attr::AttributeID& attrId, int rowIndex) const
{
    return this->GetValueAttr(attrId, rowIndex).GetFloat();
}

bool Query::GetBool(const Attr::AttributeID& attrId, int rowIndex) const
{
    return this->GetValueAttr(attrId, rowIndex).GetBool();
}

const vector3& Query::GetVector3(const Attr::AttributeID& attrId, int rowIndex) const
{
    return this->GetValueAttr(attrId, rowIndex).GetVector3();
}

const vector4& Query::GetVector4(const Attr::AttributeID& attrId, int rowIndex) const
{
    return this->GetValueAttr(attrId, rowIndex).GetVector4();
}

nString Query::GetString(const Attr::AttributeID& attrId, int rowIndex) const
{
    return nString(this->GetStringPtr(attrId, rowIndex));
}

const char* Query::GetStringPtr(const Attr::AttributeID& attrId, int rowIndex) const
{
    const int c = this->FindColumn(attrId, rowIndex);
    // An unread string cell returns its text straight from the kept SQL query, without parsing;
    // the pointer lasts until the texts are released by the next Execute or the destructor.
    if ((-1 != c) && (Attribute::String == attrId.GetType()) &&
        IsUnread(this->At(c, rowIndex)))
    {
        // the text as it is stored: the cell stays unread
        return this->TextOf(c, rowIndex);
    }
    // Every other case parses the cell if needed and returns a pointer into its value.
    return this->GetValueAttr(attrId, rowIndex).GetStringPtr();
}

const matrix44& Query::GetMatrix44(const Attr::AttributeID& attrId, int rowIndex) const
{
    return this->GetValueAttr(attrId, rowIndex).GetMatrix44();
}
}
