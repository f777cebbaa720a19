#ifndef KYDATA_OUTPUTTREE_H
#define KYDATA_OUTPUTTREE_H
//------------------------------------------------------------------------------
//  OutputTree: every file the tool makes, by its path below the output
//  folder ("export/meshes/ship.ovx2"), held in memory until all sources
//  were read without a fault. Writing touches only files whose bytes
//  changed (each through a temporary file renamed over it, so a reader
//  never sees half a file) and removes the files of the owned folders that
//  the run no longer makes.
//
//  The costly files (textures, sounds) are made later: their sources are
//  checked at once, their bytes are made by Generate, on a few threads,
//  once the whole run is known to have no fault.
//------------------------------------------------------------------------------
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kydata
{
class OutputTree
{
public:
    /// adds a file; false when the path was taken already
    bool Add(const std::string& path, const std::string& bytes);
    /// adds a file whose bytes `make` gives when Generate runs; false when
    /// the path was taken already. `make` must not touch shared state
    bool AddLater(const std::string& path, std::function<std::string()> make);
    /// makes the bytes of every file added later; the same bytes whatever
    /// the order the threads take them in
    void Generate();
    bool Has(const std::string& path) const { return this->files.count(path) > 0; }
    const std::map<std::string, std::string>& Files() const { return this->files; }
    /// total bytes of all files
    size_t Size() const;

    /// writes into root; folders (ending in "/") and files named in owned
    /// belong to the tool: what they hold beyond this run's files goes.
    /// Returns the number of files written, -1 on failure (with a message)
    int Write(const std::string& root, const std::vector<std::string>& owned, std::string& error) const;

private:
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, std::function<std::string()>>> later;
};
}
#endif
