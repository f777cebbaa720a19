#ifndef DB_QUERY_H
#define DB_QUERY_H
//------------------------------------------------------------------------------
//  Db::Query
//
//  One statement against the world database and its result as a table of
//  typed attribute values: one column per result column that holds a value
//  in some row, each column tagged with the attribute id of its name. A
//  cell whose SQL value is NULL stays empty and carries no id.
//
//  With distinct result columns the cells are converted from the result's
//  texts when first read, and a row copied into an attribute container
//  converts its unread cells straight into the container: a level's rows
//  are read once, so each value is made once. The texts are kept until
//  the next Execute or the query's end.
//
//  The statement is either set as text or built from a table name, result
//  attributes and conditions. Condition values are written as SQL string
//  literals with their quotes doubled; table and attribute names go into
//  the text as they are, so they must come from code, never from data.
//------------------------------------------------------------------------------
#include "db/attribute.h"
#include "db/attributecontainer.h"
#include "foundation/factory.h"
#include "util/narray.h"
#include "util/nstring.h"

#include <vector>

class nSqlQuery;

namespace Db
{
class Query : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Query)
public:
    Query();
    virtual ~Query();

    void SetTableName(const nString& name) { this->tableName = name; }
    const nString& GetTableName() const { return this->tableName; }
    /// selects that column; without any the statement selects "*"
    void AddResultAttr(const Attr::AttributeID& attrId);
    /// a condition "name='value'", negated with NOT
    void AddWhereAttr(const Attribute& attr, bool negate = false);
    void BuildSelectStatement();
    /// needs at least one condition: a delete never empties a table
    void BuildDeleteStatement();
    void SetSqlStatement(const nString& sql) { this->sqlStatement = sql; }
    const nString& GetSqlStatement() const { return this->sqlStatement; }

    /// runs the statement on the database server's database and rebuilds
    /// the result; SQL errors are fatal with failOnError
    bool Execute(bool failOnError);

    int GetNumRows() const { return this->numRows; }
    int GetNumColumns() const { return this->numColumns; }
    /// row 0 has a value for the id (only row 0 is looked at)
    bool HasColumn(const Attr::AttributeID& attrId) const;
    bool HasAttrValue(const Attr::AttributeID& attrId, int rowIndex) const;
    /// the cell of that row with that id, or an empty attribute without an id
    const Attribute& GetAttr(const Attr::AttributeID& attrId, int rowIndex) const;
    /// cell (column, row) as it is, possibly empty
    const Attribute& GetCell(int columnIndex, int rowIndex) const;
    /// the row's cells that have a value into the container, in column
    /// order, as AttributeContainer::SetRowAttrs does; needs distinct columns
    void ReadRowInto(int rowIndex, AttributeContainer& attrs) const;
    /// no two columns of the result carry the same attribute id
    bool HasDistinctColumns() const { return this->distinctColumns; }

    /// typed reads of a cell that must have a value
    int GetInt(const Attr::AttributeID& attrId, int rowIndex) const;
    float GetFloat(const Attr::AttributeID& attrId, int rowIndex) const;
    bool GetBool(const Attr::AttributeID& attrId, int rowIndex) const;
    const vector3& GetVector3(const Attr::AttributeID& attrId, int rowIndex) const;
    const vector4& GetVector4(const Attr::AttributeID& attrId, int rowIndex) const;
    nString GetString(const Attr::AttributeID& attrId, int rowIndex) const;
    /// GetString's text where it is kept, no copy; valid until the next
    /// Execute or until the cell's value changes
    const char* GetStringPtr(const Attr::AttributeID& attrId, int rowIndex) const;
    const matrix44& GetMatrix44(const Attr::AttributeID& attrId, int rowIndex) const;

    /// the value with every single quote doubled, for a place between quotes
    static nString EscapeValue(const nString& value);

private:
    struct WhereAttr
    {
        Attribute attr;
        bool negate = false;
    };

    /// " WHERE " and the conditions
    void AppendWhereClause(nString& sql) const;
    /// a cell that must hold a value of that id
    const Attribute& GetValueAttr(const Attr::AttributeID& attrId, int rowIndex) const;
    /// the column of the row's cell with that id, -1 when none has it
    int FindColumn(const Attr::AttributeID& attrId, int rowIndex) const;
    /// the cell, converted from its text if it had not been read yet
    const Attribute& ValueCell(int columnIndex, int rowIndex) const;
    /// an unread cell: it has an id and waits for its text to be converted
    static bool IsUnread(const Attribute& cell) { return cell.IsValid() && cell.IsEmpty(); }
    /// the stored text of an unread cell
    const char* TextOf(int columnIndex, int rowIndex) const;
    /// drops the kept texts
    void ReleaseTexts();
    /// the result cell (column, row)
    Attribute& At(int columnIndex, int rowIndex) const;
    /// empties the result; its storage goes back to the database server
    void ReleaseResult();

    nString tableName;
    nArray<nString> resultColumns;
    nArray<WhereAttr> whereAttrs;
    nString sqlStatement;
    /// numColumns x numRows cells, row after row; cells of unread values
    /// hold only their id (see IsUnread); reads convert them in place, so
    /// const reads may change a cell. The storage is shared with later
    /// queries through the database server.
    mutable std::vector<Attribute> result;
    int numColumns;
    int numRows;
    /// the result's column names were distinct, so are its ids
    bool distinctColumns;
    /// the result's texts while cells may be unread; owned (one reference)
    nSqlQuery* texts;
    /// for each column, the result column of its texts
    nArray<int> textColumns;
    /// for each column, the id its cells carry
    nArray<Attr::AttributeID> columnIds;
    /// ReadRowInto's texts of one row, kept for its storage
    mutable nArray<const char*> rowTexts;
};
}
#endif
