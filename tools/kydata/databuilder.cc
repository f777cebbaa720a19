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
#include <map>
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
    // This is a plain text search, not XML parsing. It matches "<element " with the trailing
    // space, so "<Shaders" is not taken, and the attribute needs double quotes and one leading
    // space. Duplicates collapse in the set.
    std::set<std::string> values;
    const std::string open = "<" + element + " ";
    // Searching from at + 1 steps past the current match.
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
    // Only rows before the first "</Worksheet>" count. The counter rises for every row, including
    // skipped ones, so the third row (row == 2) gives the first name. A row without a Data cell
    // before its "</Row>" adds nothing.
    const size_t sheetEnd = xml.find("</Worksheet>");
    int row = 0;
    for (size_t at = xml.find("<Row"); at != std::string::npos && at < sheetEnd; at = xml.find("<Row", at + 1))
    {
        const size_t data = xml.find("<Data", at);
        const size_t rowEnd = xml.find("</Row>", at);
        if (row++ >= 2 && data != std::string::npos && data < rowEnd)
        {
            // The name is the text between the '>' that ends the Data tag and the next "</Data>".
            const size_t start = xml.find('>', data) + 1;
            names.insert(xml.substr(start, xml.find("</Data>", start) - start));
        }
    }
    return names;
}

/// whether an effect reads the mesh's normals, and whether it works a
/// face's normal out from the face's plane instead
bool ReadsNormals(const std::string& fx)
{
    // Literal substring test that depends on the exact spelling and spacing in the effect text.
    return fx.find("in vec3 NORMAL;") != std::string::npos;
}

bool MakesFaceNormals(const std::string& fx)
{
    return fx.find("cross(dFdx(") != std::string::npos;
}

/// the parameters an effect file declares with their defaults: the lines
/// at the start of a line "float4 Name = {1, 1, 1, 1};", "float Name = 2;",
/// "int Name = 2;", "bool Name = true;", "texture Name;" (white); shared
/// ones are the engine's
std::vector<AssetCatalog::ShaderParam> EffectParams(const std::string& fx)
{
    // Maps a line's first word to the parameter kind, e.g. "float4" becomes "vector".
    static const std::map<std::string, std::string> kinds = {
        {"float4", "vector"}, {"float", "float"}, {"int", "int"}, {"bool", "bool"}};
    std::vector<AssetCatalog::ShaderParam> params;
    std::istringstream in(fx);
    std::string line;
    while (std::getline(in, line))
    {
        // The type word must start the line and be followed by one space. An indented line yields
        // a first word that matches no kind, so it is skipped.
        const size_t space = line.find(' ');
        const size_t equals = line.find('=');
        const size_t end = line.find(';');
        const auto kind = kinds.find(line.substr(0, space));
        // A texture line has no '='. Its name is everything between "texture " and ';'.
        if (line.compare(0, 8, "texture ") == 0 && end != std::string::npos && equals == std::string::npos)
        {
            // a texture without a picture of the shape's own shows white
            params.push_back({"texture", line.substr(8, end - 8), "\"" + std::string(AssetCatalog::WhiteTexture) + "\""});
            continue;
        }
        // Lines with '(' are skipped, e.g. "float4 C = float4(1,1,1,1);", as are lines whose ';'
        // comes before the '='.
        if (kind == kinds.end() || equals == std::string::npos || end == std::string::npos || end < equals ||
            line.find('(') != std::string::npos)
        {
            continue;
        }
        std::string name = line.substr(space + 1, equals - space - 1);
        // Trailing blanks are trimmed, so "float Gain = 2;" gives "Gain".
        name.erase(name.find_last_not_of(' ') + 1);
        std::string value = line.substr(equals + 1, end - equals - 1);
        // Braces and commas become blanks, and the words are then rejoined with single spaces, so
        // "{1, 1, 1, 1}" gives "1 1 1 1".
        for (char& c : value)
        {
            c = (c == '{' || c == '}' || c == ',') ? ' ' : c;
        }
        std::istringstream words(value);
        std::string word, text;
        while (words >> word)
        {
            text += (text.empty() ? "" : " ") + word;
        }
        if (!name.empty() && name.find(' ') == std::string::npos && !text.empty())
        {
            // A bool default that is not exactly "true" is stored as "false".
            params.push_back({kind->second, name, kind->second == "bool" ? (text == "true" ? "true" : "false") : text});
        }
    }
    return params;
}

/// the description files below a folder, sorted, so every run reads them
/// in the same order
std::vector<fs::path> DescriptionFiles(const fs::path& folder)
{
    // An error, such as a missing folder, ends the walk quietly and returns whatever was found so
    // far. Only the exact extension ".txt" counts.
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

// Binary mode keeps the bytes unchanged. A failed open adds a problem only when `required` is set,
// and returns empty text either way, the same as for an empty file.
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
    // Materials and shader aliases are handed to the catalog before any description is read.
    catalog.SetMaterials(MaterialNames(this->ReadSource("tables/materials.xml", true)));
    const std::string renderPath = this->ReadSource("shaders/renderpath.xml", true);
    catalog.SetShaderAliases(AttributeValues(renderPath, "Shader", "name"));
    // each alias's effect file ("shaders:shape.fx") and the defaults it declares
    std::set<std::string> normalReading;
    std::set<std::string> faceNormals;
    const std::string shaderTag = "<Shader name=\"";
    // Tags without file="shaders:..." get no defaults. The 14 in start below is the length of
    // `file="shaders:`.
    for (size_t at = renderPath.find(shaderTag); at != std::string::npos; at = renderPath.find(shaderTag, at + 1))
    {
        const std::string tag = renderPath.substr(at, renderPath.find('>', at) - at);
        const std::string alias = tag.substr(shaderTag.size(), tag.find('"', shaderTag.size()) - shaderTag.size());
        const size_t file = tag.find("file=\"shaders:");
        if (file != std::string::npos)
        {
            const size_t start = file + 14;
            // A missing effect file adds a problem and leaves fx empty, so the alias gets no
            // parameters and no normal flags.
            const std::string fx = this->ReadSource("shaders/" + tag.substr(start, tag.find('"', start) - start), true);
            catalog.SetShaderDefaults(alias, EffectParams(fx));
            if (ReadsNormals(fx))
            {
                normalReading.insert(alias);
            }
            if (MakesFaceNormals(fx))
            {
                faceNormals.insert(alias);
            }
        }
    }
    catalog.SetShaderNormals(normalReading, faceNormals);
    const std::set<std::string> blueprints =
        AttributeValues(this->ReadSource("tables/blueprints.xml", true), "Entity", "type");

    WorldDatabase world;
    // "db" is read before "assets". Paths are relative to dataDir with forward slashes and carry a
    // "data/" prefix so problems point at the source file.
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
    // The catalog is written and the world checked before the cross-references below.
    catalog.Write(this->tree, this->problems);
    world.Check(this->problems);

    // the names the world gives the assets and the blueprints; scenery
    // repeats a few objects many times, each is looked up once
    std::set<std::string> knownGraphics;
    for (const WorldDatabase::Row& row : world.Rows())
    {
        const std::string category = row.Get("_Category");
        const std::string graphics = row.Get("Graphics");
        const std::string physics = row.Get("Physics");
        // A name found once goes into knownGraphics and is not looked up again. A name that is not
        // found is looked up and reported again on every row that uses it.
        if (!graphics.empty() && !knownGraphics.count(graphics) && catalog.HasGraphics(graphics))
        {
            knownGraphics.insert(graphics);
        }
        if (!graphics.empty() && !knownGraphics.count(graphics))
        {
            this->problems.Add(row.file, row.line, "'Graphics' names no described object (or node): '" + graphics + "'");
        }
        if (!physics.empty() && !catalog.HasComposite(physics))
        {
            this->problems.Add(row.file, row.line, "'Physics' names no described composite: '" + physics + "'");
        }
        // These three categories need no blueprint; every other category, including an empty one,
        // must appear in blueprints.xml.
        const bool loaderCategory = (category == ".Levels" || category == "_Environment" || category == "Tree");
        if (!loaderCategory && !blueprints.count(category))
        {
            this->problems.Add(row.file, row.line, "category '" + category + "' has no blueprint in tables/blueprints.xml");
        }
    }
    // The database is added only when no problem has been found so far. world.Write may add
    // problems of its own, which then keep Generate from running.
    if (!this->problems.Any())
    {
        this->tree.Add("export/db/world.db3", world.Write(this->problems));
    }
    if (!this->problems.Any())
    {
        this->tree.Generate();
    }
    return !this->problems.Any();
}

// Nothing is written while any problem is recorded.
int DataBuilder::Write(const std::string& outDir)
{
    if (this->problems.Any())
    {
        return -1;
    }
    std::string error;
    const int written =
        this->tree.Write(outDir, {"export/", "data/tables/sound.xml", "data/tables/effects.xml"}, error);
    // A negative result turns tree.Write's error text into a problem. Any other result is returned
    // as it is.
    if (written < 0)
    {
        this->problems.Add(error);
    }
    return written;
}
}
