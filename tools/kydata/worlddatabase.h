#ifndef KYDATA_WORLDDATABASE_H
#define KYDATA_WORLDDATABASE_H
//------------------------------------------------------------------------------
//  WorldDatabase: the world database read from the descriptions of
//  "db/": templates, levels and their placed entities, and written as the
//  SQLite file the program copies for every new game.
//
//      template Rocket Rocket          # category, template name
//          Physics rocket
//      level test                      # one level per file; the entities
//          Center 0,0,0                # below it are placed in it
//          Extents 500,100,500
//      instance Player                 # an entity of that category
//          Name Player
//          Transform at 0,0,20 yaw 180
//      navigation navmeshes/test.nvx   # the level's navigation mesh
//
//  Every attribute line is an attribute id and its value (see
//  AttributeSchema). _Type, _Category, Id (of templates and levels), GUID
//  and _Level are the tool's: placed entities get a GUID made from their
//  level and position, the same in every run.
//------------------------------------------------------------------------------
#include "kydata/description.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kydata
{
class WorldDatabase
{
public:
    struct Row
    {
        std::map<std::string, std::string> values;
        std::string file;
        int line = 0;

        std::string Get(const std::string& column) const;
    };

    /// takes in one description file
    void Read(const Description& description, Problems& problems);
    /// checks what needs every file read (a level without a navigation
    /// mesh is fine, a level row without a box is not)
    void Check(Problems& problems) const;
    /// the SQLite file's bytes; empty with a problem when SQLite fails
    std::string Write(Problems& problems) const;

    const std::vector<Row>& Rows() const { return this->rows; }
    const std::vector<std::pair<std::string, std::string>>& Navigation() const { return this->navigation; }
    /// the names of the levels in the order they were read
    std::vector<std::string> Levels() const;

private:
    bool ReadAttributes(const Description& description, const Line& block, Row& row, Problems& problems);

    std::vector<Row> rows;
    /// (level, file) of the navigation meshes
    std::vector<std::pair<std::string, std::string>> navigation;
    std::set<std::pair<std::string, std::string>> templateKeys;
    std::map<std::string, int> instanceCount;
};
}
#endif
