//------------------------------------------------------------------------------
//  kydata/assetcatalog.cc
//  AssetCatalog: reading the blocks, writing every kind, the word readers they share.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/attributeschema.h"
#include "kydata/imagedata.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kydata
{
namespace
{
// strtof writes value even on failure; the result is true only for non-empty text that is consumed
// to its end and gives a finite number, so "1.5x" fails because end points at 'x', and "inf" fails
// isfinite.
bool ToFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = strtof(text.c_str(), &end);
    return !text.empty() && *end == 0 && std::isfinite(value);
}
}

namespace catalogwords
{
// Reads count words starting at word index first into values; words after them are not rejected
// here, and values read before a bad word are already written when it returns false.
bool Numbers(const std::string& file, const Line& line, size_t first, size_t count, float* values,
             Problems& problems)
{
    if (line.words.size() < first + count)
    {
        problems.Add(file, line.number, "'" + line.Keyword() + "' needs " + std::to_string(count) + " number(s)");
        return false;
    }
    for (size_t i = 0; i < count; i++)
    {
        if (!ToFloat(line.words[first + i], values[i]))
        {
            problems.Add(file, line.number, "'" + line.words[first + i] + "' is not a number");
            return false;
        }
    }
    return true;
}

// Each key must be in arity and is followed by that many values, and a word may carry several of
// them separated by commas, with empty parts dropped: "at 0,0,-5.5 yaw 180" gives at 0 0 -5.5 from
// one word, and "at 1 2 3" takes three words. A repeated key replaces its earlier values.
bool ReadOptions(const std::string& file, const Line& line, size_t first, const std::map<std::string, int>& arity,
                 Options& options, Problems& problems)
{
    size_t i = first;
    while (i < line.words.size())
    {
        const std::string& key = line.words[i++];
        const auto it = arity.find(key);
        if (it == arity.end())
        {
            problems.Add(file, line.number, "'" + line.Keyword() + "' has no option '" + key + "'");
            return false;
        }
        std::vector<std::string>& values = options[key];
        values.clear();
        // A word is split whole, so "at 1,2,3,4" collects four values and fails the count check
        // below.
        while (int(values.size()) < it->second && i < line.words.size())
        {
            const std::string& word = line.words[i++];
            size_t start = 0;
            while (start <= word.size())
            {
                const size_t comma = word.find(',', start);
                // When no comma is left, comma is npos, so substr takes the rest of the word.
                const std::string part = word.substr(start, comma - start);
                if (!part.empty())
                {
                    values.push_back(part);
                }
                if (comma == std::string::npos)
                {
                    break;
                }
                start = comma + 1;
            }
        }
        if (int(values.size()) != it->second)
        {
            problems.Add(file, line.number, "'" + key + "' needs " + std::to_string(it->second) + " value(s)");
            return false;
        }
    }
    return true;
}

int Whole(float v, int lo, int hi)
{
    // Clamps to [lo, hi], sends NaN to lo and otherwise truncates toward zero: Whole(3.7, 0, 10)
    // is 3, Whole(5000, 0, 4096) is 4096.
    return (v != v || v < float(lo)) ? lo : (v > float(hi)) ? hi : int(v);
}

float Option(const Options& options, const std::string& key, float otherwise, size_t index)
{
    const auto it = options.find(key);
    float v = otherwise;
    // Gives the index-th value of key, or otherwise when the key is absent, has too few values or
    // that value is not a number.
    return (it != options.end() && index < it->second.size() && ToFloat(it->second[index], v)) ? v : otherwise;
}

bool Placement(const std::string& file, const Line& line, const Options& options, float m[4][4], Problems& problems)
{
    std::string text;
    // The options are rebuilt in the fixed order at, yaw, pitch, roll, scale, whatever their order
    // on the line; with none of them the text becomes "at 0 0 0".
    for (const char* key : {"at", "yaw", "pitch", "roll", "scale"})
    {
        const auto it = options.find(key);
        if (it != options.end())
        {
            text += std::string(key);
            for (const std::string& w : it->second)
            {
                text += " " + w;
            }
            text += " ";
        }
    }
    std::string value, reason;
    if (!AttributeSchema::Normalize(AttributeSchema::Matrix44, text.empty() ? "at 0 0 0" : text, value, reason))
    {
        problems.Add(file, line.number, "bad placement: " + reason);
        return false;
    }
    const char* p = value.c_str();
    // The normalized matrix is read as 16 numbers separated by commas or spaces, filling m row by
    // row through k / 4 and k % 4.
    for (int k = 0; k < 16; k++)
    {
        char* end = nullptr;
        m[k / 4][k % 4] = strtof(p, &end);
        p = end;
        while (*p == ',' || *p == ' ')
        {
            p++;
        }
    }
    return true;
}

// The option arities that go with Placement: "at" takes three values, every other option takes
// one.
const std::map<std::string, int> PlacementArity = {{"at", 3}, {"yaw", 1}, {"pitch", 1}, {"roll", 1}, {"scale", 1}};

std::string Vec(const float* v, int n)
{
    std::string text;
    char buf[32];
    for (int i = 0; i < n; i++)
    {
        // Numbers are written with %g and joined by single spaces, so {4, 1.5, 8} gives "4 1.5 8".
        snprintf(buf, sizeof(buf), "%s%g", i ? " " : "", double(v[i]));
        text += buf;
    }
    return text;
}
}

bool AssetCatalog::Unique(std::map<std::string, Asset>& assets, const std::string& kind, const std::string& file,
                          const Line& block, Problems& problems)
{
    // A block takes exactly one argument, its name.
    if (block.NumArgs() != 1)
    {
        problems.Add(file, block.number, "'" + kind + "' takes one name");
        return false;
    }
    const auto it = assets.find(block.Arg(0));
    // The first description of a name stays in the map; a duplicate is reported with the file and
    // line of the first and is not stored.
    if (it != assets.end())
    {
        problems.Add(file, block.number, kind + " '" + block.Arg(0) + "' is described twice (first in " +
                                             it->second.file + ":" + std::to_string(it->second.block.number) + ")");
        return false;
    }
    assets[block.Arg(0)] = Asset{file, block};
    return true;
}

void AssetCatalog::Read(const Description& description, Problems& problems)
{
    const std::map<std::string, std::map<std::string, Asset>*> kinds = {
        {"mesh", &this->meshes},          {"texture", &this->textures}, {"cubemap", &this->cubeMaps},
        {"object", &this->objects},       {"composite", &this->composites}, {"sound", &this->sounds},
        {"effect", &this->effects}};
    for (const Line& block : description.Blocks())
    {
        // The block's keyword picks which map the asset joins; an unknown keyword is reported and
        // skipped, so the remaining blocks of the file are still read.
        const auto kind = kinds.find(block.Keyword());
        if (kind == kinds.end())
        {
            problems.Add(description.FileName(), block.number,
                         "unknown block '" + block.Keyword() +
                             "' (mesh, texture, cubemap, object, composite, sound, effect)");
            continue;
        }
        // The result is not needed here because any fault has already gone into problems.
        this->Unique(*kind->second, kind->first, description.FileName(), block, problems);
    }
}

void AssetCatalog::Write(OutputTree& tree, Problems& problems) const
{
    // The kinds are written in a fixed order (meshes, textures, cube maps, objects, composites,
    // then the sound and effect tables), and each kind in name order, since the maps are ordered
    // by name.
    for (const auto& mesh : this->meshes)
    {
        this->WriteMesh(mesh.second, tree, problems);
    }
    for (const auto& texture : this->textures)
    {
        this->WriteTexture(texture.second, tree, problems);
    }
    for (const auto& cubeMap : this->cubeMaps)
    {
        this->WriteCubeMap(cubeMap.second, tree, problems);
    }
    for (const auto& object : this->objects)
    {
        this->WriteObject(object.second, tree, problems);
    }
    for (const auto& composite : this->composites)
    {
        this->WriteComposite(composite.second, tree, problems);
    }
    this->WriteSounds(tree, problems);
    this->WriteEffects(tree, problems);
    // The one white pixel is added on every Write, at the export path of WhiteTexture, for the
    // shaders' textures that no shape sets.
    ImageData white(1, 1);
    white.Fill(ImageData::Color{1, 1, 1, 1});
    tree.Add("export/textures/system/white.png", white.Png());
}
}
