#ifndef DB_SERVER_H
#define DB_SERVER_H
//------------------------------------------------------------------------------
//  Db::Server
//
//  The framework's front of the world database: opens and closes the file
//  through the engine's SQL server, brackets bulk work in transactions,
//  keeps the global attributes (loaded at Open, written back at Close) and
//  hands out queries preset for the framework's lookups.
//
//  Transactions nest: only the outermost Begin/End pair reaches SQLite, so
//  a writer that brackets its own commit can run inside a caller's bracket.
//  While the server is closed, Begin and End do nothing.
//------------------------------------------------------------------------------
#include "db/attributecontainer.h"
#include "db/query.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nref.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

#include <vector>

class nSqlDatabase;

namespace Db
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// the database file (a path with assigns), set before Open
    void SetDatabaseFilename(const nString& name) { this->dbFilename = name; }
    const nString& GetDatabaseFilename() const { return this->dbFilename; }

    /// opens the file and loads the global attributes; false when the
    /// database cannot be opened
    virtual bool Open();
    /// saves the global attributes, commits an open transaction and closes
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    virtual nSqlDatabase* GetSqlDatabase() const;

    void BeginTransaction();
    void EndTransaction();
    bool IsInTransaction() const { return this->transactionDepth > 0; }
    /// why the disk refused a write since the outermost transaction began
    /// (that transaction is undone); empty when none did or nothing is open
    nString GetWriteFailure() const;

    bool HasGlobalAttr(const Attr::AttributeID& attrId) const;
    const Attribute& GetGlobalAttr(const Attr::AttributeID& attrId) const;
    void SetGlobalAttr(const Attribute& attr);
    /// rewrites the "GlobalAttributes" table as one row (Close does this)
    void SaveGlobalAttributes();

    /// a query on the given SQL text
    virtual Ptr<Query> CreateQuery(const nString& sql);
    /// a query without a statement: the caller builds it
    virtual Ptr<Query> CreateQuery();
    virtual Ptr<Query> CreateLevelsQuery();
    virtual Ptr<Query> CreateLevelQuery(const nString& levelId);
    virtual Ptr<Query> CreateCategoriesQuery();
    virtual Ptr<Query> CreateCategoryQuery(const nString& categoryName);
    virtual Ptr<Query> CreateLevelCategoryGuidsQuery(const nString& levelName, const nString& categoryName);
    virtual Ptr<Query> CreateLevelCategoryQuery(const nString& levelName, const nString& categoryName);
    virtual Ptr<Query> CreateCategoryTemplatesQuery(const nString& categoryName);
    virtual Ptr<Query> CreateTemplateQuery(const nString& categoryName, const nString& templateId);
    virtual Ptr<Query> CreateInstanceQuery(const nString& guid);

    /// The result grid of an ended query, kept for the next one: a level's
    /// queries then fill one grid instead of allocating their own. Swaps
    /// the spare grid in when it holds more than `grid`.
    void TakeSpareGrid(std::vector<Attribute>& grid);
    /// an emptied grid back; the larger of it and the spare is kept
    void ReturnSpareGrid(std::vector<Attribute>& grid);

private:
    void LoadGlobalAttributes();


    nString dbFilename;
    nRef<nSqlDatabase> refSqlDatabase;
    bool isOpen;
    int transactionDepth;
    AttributeContainer globalAttrs;
    std::vector<Attribute> spareGrid;
};
}
#endif
