//------------------------------------------------------------------------------
//  kydata/databuilder.cc
//------------------------------------------------------------------------------
#include "kydata/databuilder.h"
#include "kydata/assetcatalog.h"
#include "kydata/description.h"
#include "kydata/worlddatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace kydata
{
namespace fs = std::filesystem;

namespace
{
/// the values of one attribute of every element of that name ("<Shader
/// name=..."); enough for the few files whose names the tool checks
std::set<std::string> AttributeValues(const std::string& xml, const std::string& element, const std::string& attr)
{
    std::set<std::string> values;
    const std::string open = "<" + element + " ";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    {
        const size_t end = xml.find('>', at);
        const std::string tag = xml.substr(at, end - at);
        const size_t a = tag.find(" " + attr + "=\"");
        if (a != std::string::npos)
        {
            const size_t start = a + attr.size() + 3;
            values.insert(tag.substr(start, tag.find('"', start) - start));
        }
    }
    return values;
}

/// the first cells of the rows of the first worksheet after the two title
/// rows: the material names of the material table
std::set<std::string> MaterialNames(const std::string& xml)
{
    std::set<std::string> names;
    const size_t sheetEnd = xml.find("</Worksheet>");
    int row = 0;
    for (size_t at = xml.find("<Row"); at != std::string::npos && at < sheetEnd; at = xml.find("<Row", at + 1))
    {
        const size_t data = xml.find("<Data", at);
        const size_t rowEnd = xml.find("</Row>", at);
        if (row++ >= 2 && data != std::string::npos && data < rowEnd)
        {
            const size_t start = xml.find('>', data) + 1;
            names.insert(xml.substr(start, xml.find("</Data>", start) - start));
        }
    }
    return names;
}

/// the description files below a folder, sorted, so every run reads them
/// in the same order
std::vector<fs::path> DescriptionFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        if (it->is_regular_file(ec) && it->path().extension() == ".txt")
        {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}
}

DataBuilder::DataBuilder(const std::string& dataDir) : dataDir(dataDir)
{
}

std::string DataBuilder::ReadSource(const std::string& relPath, bool required)
{
    std::ifstream in(fs::path(this->dataDir) / relPath, std::ios::binary);
    if (!in)
    {
        if (required)
        {
            this->problems.Add("data/" + relPath, 0, "cannot be read");
        }
        return std::string();
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool DataBuilder::Build()
{
    AssetCatalog catalog;
    catalog.SetMaterials(MaterialNames(this->ReadSource("tables/materials.xml", true)));
    catalog.SetShaderAliases(AttributeValues(this->ReadSource("shaders/renderpath.xml", true), "Shader", "name"));
    const std::set<std::string> blueprints =
        AttributeValues(this->ReadSource("tables/blueprints.xml", true), "Entity", "type");

    WorldDatabase world;
    for (const char* folder : {"db", "assets"})
    {
        for (const fs::path& path : DescriptionFiles(fs::path(this->dataDir) / folder))
        {
            const std::string rel = fs::relative(path, this->dataDir).generic_string();
            const Description description("data/" + rel, this->ReadSource(rel, true), this->problems);
            if (std::string(folder) == "db")
            {
                world.Read(description, this->problems);
            }
            else
            {
                catalog.Read(description, this->problems);
            }
        }
    }
    catalog.Write(this->tree, this->problems);
    world.Check(this->problems);

    // the names the world gives the assets and the blueprints
    for (const WorldDatabase::Row& row : world.Rows())
    {
        const std::string category = row.Get("_Category");
        const std::string graphics = row.Get("Graphics");
        const std::string physics = row.Get("Physics");
        if (!graphics.empty() && !catalog.HasGraphics(graphics))
        {
            this->problems.Add(row.file, row.line, "'Graphics' names no described object (or node): '" + graphics + "'");
        }
        if (!physics.empty() && !catalog.HasComposite(physics))
        {
            this->problems.Add(row.file, row.line, "'Physics' names no described composite: '" + physics + "'");
        }
        const bool loaderCategory = (category == ".Levels" || category == "_Environment" || category == "Tree");
        if (!loaderCategory && !blueprints.count(category))
        {
            this->problems.Add(row.file, row.line, "category '" + category + "' has no blueprint in tables/blueprints.xml");
        }
    }
    if (!this->problems.Any())
    {
        this->tree.Add("export/db/world.db3", world.Write(this->problems));
    }
    return !this->problems.Any();
}

int DataBuilder::Write(const std::string& outDir)
{
    if (this->problems.Any())
    {
        return -1;
    }
    std::string error;
    const int written =
        this->tree.Write(outDir, {"export/", "data/tables/sound.xml", "data/tables/effects.xml"}, error);
    if (written < 0)
    {
        this->problems.Add(error);
    }
    return written;
}
}
