#ifndef KYDATA_DATABUILDER_H
#define KYDATA_DATABUILDER_H
//------------------------------------------------------------------------------
//  DataBuilder: one run of the data tool. Reads the hand-written sources
//  below the data folder (the world in "db/", the assets in "assets/",
//  and for its checks the material table, the blueprints and the render
//  path), makes every file of the export tree and the generated tables,
//  checks the names the world and the assets give each other, and writes
//  the files only when no source had a fault.
//
//  Output below the output folder: "export/" (world database, meshes,
//  textures, gfxlib object files, composites, sounds), which the tool
//  owns whole, and the tables "data/tables/sound.xml" and
//  "data/tables/effects.xml".
//------------------------------------------------------------------------------
#include "kydata/outputtree.h"
#include "kydata/problems.h"

#include <string>

namespace kydata
{
class DataBuilder
{
public:
    explicit DataBuilder(const std::string& dataDir);

    /// reads and makes everything; false when a source had a fault
    bool Build();
    /// writes the tree below outDir; -1 on failure (see Problems)
    int Write(const std::string& outDir);

    const Problems& GetProblems() const { return this->problems; }
    const OutputTree& Tree() const { return this->tree; }

private:
    std::string ReadSource(const std::string& relPath, bool required);

    std::string dataDir;
    Problems problems;
    OutputTree tree;
};
}
#endif
