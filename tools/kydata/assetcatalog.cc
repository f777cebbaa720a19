//------------------------------------------------------------------------------
//  kydata/assetcatalog.cc
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/attributeschema.h"
#include "kydata/imagedata.h"
#include "kydata/meshdata.h"
#include "kydata/skycube.h"
#include "kydata/songdata.h"
#include "kydata/spreadsheet.h"
#include "kydata/wavedata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kydata
{
namespace
{
typedef std::map<std::string, std::vector<std::string>> Options;

bool ToFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = strtof(text.c_str(), &end);
    return !text.empty() && *end == 0 && std::isfinite(value);
}

/// the numbers at words [first, first + count) of a line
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

/// the words from `first` on as keywords with their arguments; `arity`
/// gives each allowed keyword's argument count. Numbers may also be one
/// word joined by commas ("at 0,0,-5")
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
        while (int(values.size()) < it->second && i < line.words.size())
        {
            const std::string& word = line.words[i++];
            size_t start = 0;
            while (start <= word.size())
            {
                const size_t comma = word.find(',', start);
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

/// a whole number from a float of any size (no overflow in the cast)
int Whole(float v, int lo, int hi)
{
    return (v != v || v < float(lo)) ? lo : (v > float(hi)) ? hi : int(v);
}

float Option(const Options& options, const std::string& key, float otherwise, size_t index = 0)
{
    const auto it = options.find(key);
    float v = otherwise;
    return (it != options.end() && index < it->second.size() && ToFloat(it->second[index], v)) ? v : otherwise;
}

/// "at", "yaw", "pitch", "roll", "scale" of the options as a matrix
bool Placement(const std::string& file, const Line& line, const Options& options, float m[4][4], Problems& problems)
{
    std::string text;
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

const std::map<std::string, int> PlacementArity = {{"at", 3}, {"yaw", 1}, {"pitch", 1}, {"roll", 1}, {"scale", 1}};

std::map<std::string, int> WithPlacement(std::map<std::string, int> arity)
{
    arity.insert(PlacementArity.begin(), PlacementArity.end());
    return arity;
}

bool Color(const std::string& file, const Line& line, size_t first, ImageData::Color& c, Problems& problems)
{
    float v[4];
    if (!Numbers(file, line, first, 4, v, problems))
    {
        return false;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string Vec(const float* v, int n)
{
    std::string text;
    char buf[32];
    for (int i = 0; i < n; i++)
    {
        snprintf(buf, sizeof(buf), "%s%g", i ? " " : "", double(v[i]));
        text += buf;
    }
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

/// the lines of a node's user-interface attributes
const std::set<std::string> GuiKeywords = {"gui", "guienabled", "guievent", "guitooltip"};
/// the element types the user-interface layer makes
const std::set<std::string> GuiTypes = {"Canvas", "Button", "Label", "TextButton", "TextLabel", "Frame",
                                        "DynamicLabel"};
}

void AssetCatalog::WriteGuiAttributes(const std::string& file, const Line& block, SceneObject* node,
                                      Problems& problems) const
{
    std::map<std::string, const Line*> lines;
    for (const Line& line : block.children)
    {
        if (GuiKeywords.count(line.Keyword()))
        {
            if (lines.count(line.Keyword()))
            {
                problems.Add(file, line.number, "'" + line.Keyword() + "' is given twice");
            }
            lines[line.Keyword()] = &line;
        }
    }
    if (lines.empty())
    {
        return;
    }
    const auto gui = lines.find("gui");
    if (gui == lines.end())
    {
        problems.Add(file, lines.begin()->second->number, "'" + lines.begin()->first + "' needs a 'gui' line");
        return;
    }
    const std::string type = gui->second->Arg(0);
    if (gui->second->NumArgs() != 1 || !GuiTypes.count(type))
    {
        problems.Add(file, gui->second->number,
                     "'gui' takes an element type (Canvas, Button, Label, TextButton, TextLabel, Frame, DynamicLabel)");
        return;
    }
    node->AddCommand("setboolattr \"plGui\" true");
    node->AddCommand("setstringattr \"plGuiType\" " + Quoted(type));

    const bool isButton = (type == "Button" || type == "TextButton");
    for (const char* keyword : {"guienabled", "guievent", "guitooltip"})
    {
        const auto it = lines.find(keyword);
        const bool required = isButton && (it == lines.end()) && strcmp(keyword, "guitooltip") != 0;
        if (required)
        {
            problems.Add(file, gui->second->number, "a '" + type + "' node needs '" + keyword + "'");
        }
        if (it == lines.end())
        {
            continue;
        }
        const Line& line = *it->second;
        if (!isButton)
        {
            problems.Add(file, line.number, "'" + it->first + "' belongs to a Button or TextButton node");
            continue;
        }
        std::string value;
        std::string reason;
        if (it->first == "guienabled")
        {
            if (line.NumArgs() != 1 || !AttributeSchema::Normalize(AttributeSchema::Bool, line.Arg(0), value, reason))
            {
                problems.Add(file, line.number, "'guienabled': " + (reason.empty() ? "takes one bool" : reason));
                continue;
            }
            node->AddCommand("setboolattr \"plGuiEnabled\" " + value);
        }
        else if (line.rest.empty() || line.rest.find_first_of("\"[]${}\\") != std::string::npos)
        {
            // the text goes into a script line: nothing in it may be read as script
            problems.Add(file, line.number, "'" + it->first + "' takes a text without quotes, brackets, '$' or '\\'");
        }
        else
        {
            node->AddCommand(std::string("setstringattr ") +
                             Quoted(it->first == "guievent" ? "plGuiEvent" : "plGuiTooltip") + " " + Quoted(line.rest));
        }
    }
}

bool AssetCatalog::Unique(std::map<std::string, Asset>& assets, const std::string& kind, const std::string& file,
                          const Line& block, Problems& problems)
{
    if (block.NumArgs() != 1)
    {
        problems.Add(file, block.number, "'" + kind + "' takes one name");
        return false;
    }
    const auto it = assets.find(block.Arg(0));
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
        const auto kind = kinds.find(block.Keyword());
        if (kind == kinds.end())
        {
            problems.Add(description.FileName(), block.number,
                         "unknown block '" + block.Keyword() +
                             "' (mesh, texture, cubemap, object, composite, sound, effect)");
            continue;
        }
        this->Unique(*kind->second, kind->first, description.FileName(), block, problems);
    }
}

//------------------------------------------------------------------------------
//  Meshes and textures
//------------------------------------------------------------------------------

bool AssetCatalog::BuildMesh(const Asset& asset, MeshData& mesh, bool& text, Problems& problems) const
{
    text = false;
    for (const Line& line : asset.block.children)
    {
        const std::string& kind = line.Keyword();
        Options options;
        float m[4][4];
        float v[3];
        MeshData::Placement at;
        if (kind == "format")
        {
            if (line.Arg(0) != "ovx2" && line.Arg(0) != "o3d2")
            {
                problems.Add(asset.file, line.number, "a mesh's format is ovx2 or o3d2");
            }
            text = (line.Arg(0) == "o3d2");
            continue;
        }
        const std::map<std::string, size_t> parts = {{"box", 3},  {"cylinder", 3}, {"sphere", 1}, {"rock", 3},
                                                     {"torus", 2}, {"ring", 2},     {"loft", 0}};
        const auto part = parts.find(kind);
        if (part == parts.end())
        {
            problems.Add(asset.file, line.number,
                         "unknown mesh part '" + kind + "' (box, sphere, cylinder, loft, rock, torus, ring, format)");
            continue;
        }
        // a loft's sections come first: "z,halfwidth,halfheight[,dy]" words
        std::vector<MeshData::Section> sections;
        size_t first = 1 + part->second;
        if (kind == "loft")
        {
            for (; first < line.words.size() && line.words[first].find(',') != std::string::npos; first++)
            {
                float c[5] = {0, 0, 0, 0, 0};
                char extra = 0;
                const int n = sscanf(line.words[first].c_str(), "%f,%f,%f,%f,%f%c", &c[0], &c[1], &c[2], &c[3], &c[4],
                                     &extra);
                if (n < 3 || n > 5 || !std::isfinite(c[0] + c[1] + c[2] + c[3] + c[4]) || c[1] < 0.0f || c[2] < 0.0f)
                {
                    problems.Add(asset.file, line.number, "a loft section is z,halfwidth,halfheight[,dy[,dx]], not '" +
                                                              line.words[first] + "'");
                    sections.clear();
                    break;
                }
                sections.push_back(MeshData::Section{c[0], c[1], c[2], c[3], c[4]});
            }
            if (sections.size() < 2 || sections.size() > 64)
            {
                problems.Add(asset.file, line.number, "a loft has 2 to 64 sections");
                continue;
            }
        }
        if (!Numbers(asset.file, line, 1, part->second, v, problems) ||
            !ReadOptions(asset.file, line, first,
                         WithPlacement({{"slices", 1}, {"stacks", 1}, {"seed", 1}, {"rough", 1}, {"detail", 1},
                                        {"round", 1}, {"tile", 1}}),
                         options, problems) ||
            !Placement(asset.file, line, options, m, problems))
        {
            continue;
        }
        std::copy(&m[0][0], &m[0][0] + 16, &at.m[0][0]);
        const int slices = Whole(Option(options, "slices", kind == "loft" ? 16.0f : 24.0f), 0, 1000);
        const int stacks = Whole(Option(options, "stacks", 12.0f), 0, 1000);
        const int detail = Whole(Option(options, "detail", 2.0f), -1, 1000);
        if (slices < 3 || slices > 128 || stacks < 2 || stacks > 128 || detail < 0 || detail > 4)
        {
            problems.Add(asset.file, line.number, "slices lie in 3..128, stacks in 2..128 and detail in 0..4");
            continue;
        }
        if (kind == "box")
        {
            mesh.AddBox(v[0], v[1], v[2], at);
        }
        else if (kind == "sphere")
        {
            mesh.AddSphere(v[0], slices, stacks, at);
        }
        else if (kind == "cylinder")
        {
            mesh.AddCylinder(v[0], v[1], v[2], slices, at);
        }
        else if (kind == "rock")
        {
            mesh.AddRock(v[0], v[1], v[2], unsigned(Whole(Option(options, "seed", 1.0f), 0, 1 << 30)),
                         Option(options, "rough", 0.3f), detail, at);
        }
        else if (kind == "torus")
        {
            mesh.AddTorus(v[0], v[1], slices, stacks, at);
        }
        else if (kind == "ring")
        {
            mesh.AddRing(v[0], v[1], slices, at);
        }
        else
        {
            mesh.AddLoft(sections, slices, Option(options, "round", 2.0f), Option(options, "tile", 1.0f), at);
        }
    }
    if (mesh.NumVertices() == 0 || mesh.NumVertices() > 65535)
    {
        problems.Add(asset.file, asset.block.number, "a mesh has 1 to 65535 vertices, this one " +
                                                         std::to_string(mesh.NumVertices()));
        return false;
    }
    return true;
}

void AssetCatalog::WriteMesh(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    MeshData mesh;
    bool text = false;
    if (!this->BuildMesh(asset, mesh, text, problems))
    {
        return;
    }
    const std::string name = asset.block.Arg(0);
    tree.Add("export/meshes/" + name + (text ? ".o3d2" : ".ovx2"), text ? mesh.O3d2() : mesh.Ovx2());
}

bool AssetCatalog::TexturePainting(const Asset& asset, int& w, int& h,
                                   std::vector<std::function<void(ImageData&)>>& layers, Problems& problems) const
{
    const std::vector<Line>& lines = asset.block.children;
    float size[2] = {0, 0};
    if (lines.empty() || lines[0].Keyword() != "size" || !Numbers(asset.file, lines[0], 1, 2, size, problems))
    {
        problems.Add(asset.file, asset.block.number, "a texture starts with 'size <width> <height>'");
        return false;
    }
    w = Whole(size[0], 0, 4096), h = Whole(size[1], 0, 4096);
    if (w < 1 || h < 1 || w > 2048 || h > 2048 || (w & (w - 1)) || (h & (h - 1)))
    {
        problems.Add(asset.file, lines[0].number, "a texture's sides are powers of two up to 2048");
        return false;
    }
    // the layers are checked now and painted when the tree is generated
    for (size_t i = 1; i < lines.size(); i++)
    {
        std::function<void(ImageData&)> layer = this->TextureLayer(asset.file, lines[i], problems);
        if (layer)
        {
            layers.push_back(layer);
        }
    }
    return true;
}

void AssetCatalog::WriteTexture(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    typedef std::function<void(ImageData&)> Layer;
    int w = 0, h = 0;
    std::vector<Layer> layers;
    if (!this->TexturePainting(asset, w, h, layers, problems))
    {
        return;
    }
    tree.AddLater("export/textures/" + asset.block.Arg(0) + ".png", [w, h, layers]() {
        ImageData image(w, h);
        for (const Layer& layer : layers)
        {
            layer(image);
        }
        return image.Png();
    });
}

void AssetCatalog::WriteCubeMap(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    typedef std::function<void(ImageData&)> Layer;
    typedef std::function<void(SkyCube&)> CubeLayer;
    const std::vector<Line>& lines = asset.block.children;
    float size = 0;
    const int edge = (!lines.empty() && lines[0].Keyword() == "size" && lines[0].NumArgs() == 1 &&
                      Numbers(asset.file, lines[0], 1, 1, &size, problems))
                         ? Whole(size, 0, 4096)
                         : 0;
    if (edge < 1 || edge > 2048 || (edge & (edge - 1)))
    {
        problems.Add(asset.file, asset.block.number, "a cube map starts with 'size <edge>', a power of two up to 2048");
        return;
    }
    std::vector<CubeLayer> cubeLayers;
    SkyCube::Channels channels = SkyCube::Colour;
    for (size_t i = 1; i < lines.size(); i++)
    {
        const Line& line = lines[i];
        if (line.Keyword() == "light")
        {
            if (line.NumArgs() != 0)
            {
                problems.Add(asset.file, line.number, "'light' takes nothing");
            }
            channels = SkyCube::Light;
        }
        else if (line.Keyword() == "wrap")
        {
            int w = 0, h = 0;
            std::vector<Layer> layers;
            if (line.NumArgs() != 1 || !this->textures.count(line.Arg(0)))
            {
                problems.Add(asset.file, line.number, "'wrap' takes a described texture");
            }
            else if (this->TexturePainting(this->textures.at(line.Arg(0)), w, h, layers, problems))
            {
                cubeLayers.push_back([w, h, layers](SkyCube& cube) {
                    ImageData picture(w, h);
                    for (const Layer& layer : layers)
                    {
                        layer(picture);
                    }
                    cube.Wrap(picture, ImageData::Color{1, 1, 1, 1});
                });
            }
        }
        else if (line.Keyword() == "stars")
        {
            float n[5];
            if (line.NumArgs() != 5 || !Numbers(asset.file, line, 1, 5, n, problems) || n[1] < 1.0f ||
                n[1] > 1000.0f || n[2] < 0.0f || n[2] >= 1.0f || n[3] <= 0.0f || n[3] > 0.5f)
            {
                problems.Add(asset.file, line.number,
                             "'stars' takes seed, cells (1..1000), rarity (0..1), size (0..0.5] and gain");
                continue;
            }
            const unsigned seed = unsigned(Whole(n[0], 0, 1 << 30));
            cubeLayers.push_back([seed, n](SkyCube& cube) { cube.Stars(seed, n[1], n[2], n[3], n[4]); });
        }
        else
        {
            problems.Add(asset.file, line.number,
                         "unknown cube map line '" + line.Keyword() + "' (light, wrap, stars)");
        }
    }
    tree.AddLater("export/textures/" + asset.block.Arg(0) + ".dds", [edge, cubeLayers, channels]() {
        SkyCube cube(edge);
        for (const CubeLayer& layer : cubeLayers)
        {
            layer(cube);
        }
        return cube.Dds(channels);
    });
}

std::function<void(ImageData&)> AssetCatalog::TextureLayer(const std::string& file, const Line& line,
                                                          Problems& problems) const
{
    const std::string& kind = line.Keyword();
    ImageData::Color a, b;
    float n[5];
    if (kind == "fill" && Color(file, line, 1, a, problems))
    {
        return [a](ImageData& image) { image.Fill(a); };
    }
    if ((kind == "gradient" || kind == "hgradient") && Color(file, line, 1, a, problems) &&
        Color(file, line, 5, b, problems))
    {
        if (kind == "gradient")
        {
            return [a, b](ImageData& image) { image.Gradient(a, b); };
        }
        return [a, b](ImageData& image) { image.HorizontalGradient(a, b); };
    }
    if (kind == "noise" && Numbers(file, line, 1, 2, n, problems))
    {
        const float amount = n[0];
        const unsigned seed = unsigned(Whole(n[1], 0, 1 << 30));
        return [amount, seed](ImageData& image) { image.Noise(amount, seed); };
    }
    if ((kind == "grid" || kind == "border") && Numbers(file, line, 1, 1, n, problems) &&
        Color(file, line, 2, a, problems))
    {
        const int v = Whole(n[0], kind == "grid" ? 1 : 0, 4096);
        if (kind == "grid")
        {
            return [v, a](ImageData& image) { image.Grid(v, a); };
        }
        return [v, a](ImageData& image) { image.Border(v, a); };
    }
    if (kind == "glow" && Color(file, line, 1, a, problems) && Numbers(file, line, 5, 1, n, problems))
    {
        const float power = n[0];
        return [a, power](ImageData& image) { image.Glow(a, power); };
    }
    if ((kind == "rect" || kind == "frame") && Numbers(file, line, 1, 4, n, problems) &&
        Color(file, line, 5, a, problems))
    {
        const int x = Whole(n[0], -4096, 4096), y = Whole(n[1], -4096, 4096);
        const int rw = Whole(n[2], 0, 4096), rh = Whole(n[3], 0, 4096);
        if (kind == "rect")
        {
            return [=](ImageData& image) { image.Rect(x, y, rw, rh, a); };
        }
        return [=](ImageData& image) { image.Frame(x, y, rw, rh, a); };
    }
    if (kind == "fbm")
    {
        ImageData::Fbm fbm;
        if (this->ReadFbm(file, line, fbm, problems))
        {
            return [fbm](ImageData& image) { image.FractalNoise(fbm); };
        }
        return nullptr;
    }
    if (kind == "stars" && Numbers(file, line, 1, 2, n, problems) && Color(file, line, 3, a, problems))
    {
        const unsigned seed = unsigned(Whole(n[0], 0, 1 << 30));
        const int count = Whole(n[1], 0, 200000);
        return [seed, count, a](ImageData& image) { image.Stars(seed, count, a); };
    }
    if (kind == "panels" && Numbers(file, line, 1, 4, n, problems) && Color(file, line, 5, a, problems))
    {
        const unsigned seed = unsigned(Whole(n[0], 0, 1 << 30));
        const int lo = Whole(n[1], 2, 4096), hi = Whole(n[2], 2, 4096);
        const float amount = n[3];
        return [=](ImageData& image) { image.Panels(seed, lo, hi, amount, a); };
    }
    if (kind == "lights" && Numbers(file, line, 1, 4, n, problems) && Color(file, line, 5, a, problems))
    {
        const unsigned seed = unsigned(Whole(n[0], 0, 1 << 30));
        const int count = Whole(n[1], 0, 20000), lw = Whole(n[2], 1, 64), lh = Whole(n[3], 1, 64);
        return [=](ImageData& image) { image.Lights(seed, count, lw, lh, a); };
    }
    if ((kind == "text" || kind == "ctext") && Numbers(file, line, 1, 3, n, problems) &&
        Color(file, line, 4, a, problems))
    {
        if (line.NumArgs() < 8)
        {
            problems.Add(file, line.number, "'" + kind + "' takes x, y, scale, a colour and the words");
            return nullptr;
        }
        // the words as written: the rest of the line after seven numbers
        std::string text = line.rest;
        for (int k = 0; k < 7; k++)
        {
            text = text.substr(std::min(text.size(), text.find_first_not_of(' ', text.find(' '))));
        }
        const int x = Whole(n[0], -4096, 4096), y = Whole(n[1], -4096, 4096), scale = Whole(n[2], 1, 64);
        const bool centred = (kind == "ctext");
        return [=](ImageData& image) { image.Text(x, y, scale, a, text, centred); };
    }
    if (kind == "disc" && Numbers(file, line, 1, 4, n, problems) && Color(file, line, 5, a, problems))
    {
        const float cx = n[0], cy = n[1], inner = n[2], outer = n[3];
        if (!(outer > 0.0f && outer <= 8192.0f && inner >= 0.0f && inner < outer))
        {
            problems.Add(file, line.number, "a disc's radii are 0 <= inner < outer <= 8192");
            return nullptr;
        }
        return [=](ImageData& image) { image.Disc(cx, cy, inner, outer, a); };
    }
    if (kind == "stripes" && Numbers(file, line, 1, 5, n, problems) && Color(file, line, 6, a, problems))
    {
        const int x = Whole(n[0], -4096, 4096), y = Whole(n[1], -4096, 4096);
        const int sw = Whole(n[2], 0, 4096), sh = Whole(n[3], 0, 4096), width = Whole(n[4], 1, 4096);
        return [=](ImageData& image) { image.Stripes(x, y, sw, sh, width, a); };
    }
    static const std::set<std::string> known = {"fill",   "gradient", "hgradient", "noise", "grid",  "border",
                                                "glow",   "rect",     "frame",     "fbm",   "stars", "panels",
                                                "lights", "text",     "ctext",     "disc",  "stripes"};
    if (!known.count(kind))
    {
        problems.Add(file, line.number,
                     "unknown texture layer '" + kind +
                         "' (fill, gradient, hgradient, noise, grid, border, glow, rect, frame, fbm, stars, panels, "
                         "lights, text, ctext, disc, stripes)");
    }
    return nullptr;
}

bool AssetCatalog::ReadFbm(const std::string& file, const Line& line, ImageData::Fbm& fbm, Problems& problems) const
{
    // fbm <seed> <scale> <octaves> <mode> [stretch x y] [warp w] [ridge] [bands n] v,r,g,b,a ...
    float n[3];
    if (!Numbers(file, line, 1, 3, n, problems))
    {
        return false;
    }
    fbm.seed = unsigned(Whole(n[0], 0, 1 << 30));
    fbm.scale = Whole(n[1], 0, 1000);
    fbm.octaves = Whole(n[2], 0, 1000);
    static const std::map<std::string, ImageData::Mode> modes = {{"replace", ImageData::Replace},
                                                                 {"over", ImageData::Over},
                                                                 {"add", ImageData::Add},
                                                                 {"multiply", ImageData::Multiply},
                                                                 {"alpha", ImageData::Alpha}};
    const auto mode = modes.find(line.Arg(3));
    if (fbm.scale < 1 || fbm.scale > 256 || fbm.octaves < 1 || fbm.octaves > 10 || mode == modes.end())
    {
        problems.Add(file, line.number, "'fbm' takes a seed, a scale (1..256), octaves (1..10) and a mode "
                                        "(replace, over, add, multiply, alpha)");
        return false;
    }
    fbm.mode = mode->second;
    for (size_t i = 5; i < line.words.size(); i++)
    {
        const std::string& word = line.words[i];
        float v[5];
        if (word == "ridge")
        {
            fbm.ridge = true;
        }
        else if ((word == "stretch" && Numbers(file, line, i + 1, 2, v, problems)) ||
                 ((word == "warp" || word == "bands") && Numbers(file, line, i + 1, 1, v, problems)))
        {
            if (word == "stretch")
            {
                fbm.stretchX = Whole(v[0], 1, 16);
                fbm.stretchY = Whole(v[1], 1, 16);
                i += 2;
            }
            else
            {
                (word == "warp" ? fbm.warp : fbm.bands) = std::max(-64.0f, std::min(64.0f, v[0]));
                i += 1;
            }
        }
        else if (sscanf(word.c_str(), "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5 &&
                 std::isfinite(v[0] + v[1] + v[2] + v[3] + v[4]) &&
                 (fbm.ramp.empty() || v[0] >= fbm.ramp.back().v))
        {
            fbm.ramp.push_back(ImageData::Stop{v[0], ImageData::Color{v[1], v[2], v[3], v[4]}});
        }
        else
        {
            problems.Add(file, line.number, "'fbm' ramp stops are rising v,r,g,b,a words, not '" + word + "'");
            return false;
        }
    }
    if (fbm.ramp.empty())
    {
        problems.Add(file, line.number, "'fbm' needs a ramp of v,r,g,b,a stops");
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
//  Scene objects
//------------------------------------------------------------------------------

void AssetCatalog::WriteNode(const std::string& file, const Line& block, SceneObject* node, Problems& problems) const
{
    Options placement;
    std::string shader;
    std::set<std::string> params;
    for (const Line& line : block.children)
    {
        const std::string& kind = line.Keyword();
        if (kind == "node" || kind == "shape")
        {
            if (line.NumArgs() < 1 || line.NumArgs() > 2 || (kind == "shape" && line.NumArgs() != 1))
            {
                problems.Add(file, line.number, "'node' takes a name and a class, 'shape' a name");
                continue;
            }
            const std::string className =
                (kind == "shape") ? "nshapenode" : (line.NumArgs() == 2 ? line.Arg(1) : "ntransformnode");
            this->WriteNode(file, line, node->AddChild(line.Arg(0), className), problems);
        }
        else if (PlacementArity.count(kind))
        {
            Options one;
            if (ReadOptions(file, line, 0, PlacementArity, one, problems))
            {
                placement.insert(one.begin(), one.end());
            }
        }
        else if (kind == "mesh")
        {
            if (!this->meshes.count(line.Arg(0)))
            {
                problems.Add(file, line.number, "no mesh '" + line.Arg(0) + "' is described");
                continue;
            }
            MeshData mesh;
            bool text = false;
            Problems quiet;
            if (this->BuildMesh(this->meshes.at(line.Arg(0)), mesh, text, quiet))
            {
                node->hasBox = true;
                mesh.Bounds(node->center, node->extents);
            }
            node->AddCommand("setmesh " + Quoted("meshes:" + line.Arg(0) + (text ? ".o3d2" : ".ovx2")));
            node->AddCommand("setgroupindex 0");
        }
        else if (kind == "shader")
        {
            if (!this->shaderAliases.count(line.Arg(0)))
            {
                problems.Add(file, line.number, "the render path has no shader alias '" + line.Arg(0) + "'");
                continue;
            }
            node->AddCommand("setshader " + Quoted(line.Arg(0)));
            shader = line.Arg(0);
        }
        else if (kind == "texture")
        {
            const bool cube = line.NumArgs() == 2 && this->cubeMaps.count(line.Arg(1));
            if (line.NumArgs() != 2 || (!cube && !this->textures.count(line.Arg(1))))
            {
                problems.Add(file, line.number, "'texture' takes a parameter and a described texture or cube map");
                continue;
            }
            node->AddCommand("settexture " + Quoted(line.Arg(0)) + " " +
                             Quoted("textures:" + line.Arg(1) + (cube ? ".dds" : ".png")));
            params.insert(line.Arg(0));
        }
        else if (kind == "vector" || kind == "float" || kind == "int" || kind == "bool")
        {
            const size_t count = (kind == "vector") ? 4 : 1;
            float v[4];
            if (line.NumArgs() != int(count) + 1 ||
                (kind != "bool" && !Numbers(file, line, 2, count, v, problems)))
            {
                problems.Add(file, line.number, "'" + kind + "' takes a parameter and " + std::to_string(count) +
                                                    " value(s)");
                continue;
            }
            std::string args;
            for (size_t i = 0; i < count; i++)
            {
                args += " " + line.words[2 + i];
            }
            node->AddCommand("set" + kind + " " + Quoted(line.Arg(0)) + args);
            params.insert(line.Arg(0));
        }
        else if (kind == "segment")
        {
            // the mark of a segment node: its entity is made on its own
            node->AddCommand("addhints 4");
        }
        else if (kind == "cmd")
        {
            node->AddCommand(line.rest);
        }
        else if (kind == "spin")
        {
            this->WriteSpin(file, line, node, problems);
        }
        else if (GuiKeywords.count(kind) == 0)
        {
            problems.Add(file, line.number, "unknown node line '" + kind +
                                                "' (node, shape, at, yaw, pitch, roll, scale, mesh, shader, "
                                                "texture, vector, float, int, bool, segment, cmd, spin, gui, "
                                                "guienabled, guievent, guitooltip)");
        }
    }
    this->WriteGuiAttributes(file, block, node, problems);
    const auto defaults = this->shaderDefaults.find(shader);
    if (defaults != this->shaderDefaults.end())
    {
        for (const ShaderParam& param : defaults->second)
        {
            if (!params.count(param.name))
            {
                node->AddCommand("set" + param.kind + " " + Quoted(param.name) + " " + param.value);
            }
        }
    }
    if (!placement.empty())
    {
        float m[4][4];
        if (Placement(file, block, placement, m, problems))
        {
            std::copy(&m[0][0], &m[0][0] + 16, &node->placement[0][0]);
        }
        const auto at = placement.find("at");
        if (at != placement.end())
        {
            node->AddCommand("setposition " + at->second[0] + " " + at->second[1] + " " + at->second[2]);
        }
        const float euler[3] = {Option(placement, "pitch", 0.0f), Option(placement, "yaw", 0.0f),
                                Option(placement, "roll", 0.0f)};
        if (placement.count("pitch") || placement.count("yaw") || placement.count("roll"))
        {
            node->AddCommand("seteuler " + Vec(euler, 3));
        }
        if (placement.count("scale"))
        {
            const float s = Option(placement, "scale", 1.0f);
            const float scale[3] = {s, s, s};
            node->AddCommand("setscale " + Vec(scale, 3));
        }
    }
}

void AssetCatalog::WriteSpin(const std::string& file, const Line& line, SceneObject* node, Problems& problems) const
{
    // spin <x|y|z> <degrees a second>: a transform animator that turns the
    // node once around the axis and repeats
    float rate = 0.0f;
    const std::string axis = line.Arg(0);
    if (line.NumArgs() != 2 || (axis != "x" && axis != "y" && axis != "z") ||
        !Numbers(file, line, 2, 1, &rate, problems) || std::fabs(rate) < 0.01f || std::fabs(rate) > 36000.0f)
    {
        problems.Add(file, line.number, "'spin' takes an axis (x, y, z) and degrees a second (0.01 to 36000)");
        return;
    }
    const float period = 360.0f / std::fabs(rate);
    float turn[3] = {0, 0, 0};
    turn[axis[0] - 'x'] = (rate > 0.0f) ? 360.0f : -360.0f;
    node->AddCommand("addanimator \"spin\"");
    SceneObject* animator = node->AddChild("spin", "ntransformanimator");
    animator->AddCommand("setchannel \"time\"");
    animator->AddCommand("setlooptype \"loop\"");
    animator->AddCommand("addeulerkey 0 0 0 0");
    animator->AddCommand("addeulerkey " + Vec(&period, 1) + " " + Vec(turn, 3));
}

std::unique_ptr<SceneObject> AssetCatalog::BuildObject(const Asset& asset, Problems& problems) const
{
    const std::string& name = asset.block.Arg(0);
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == name.size())
    {
        problems.Add(asset.file, asset.block.number, "an object is named '<category>/<name>', not '" + name + "'");
        return nullptr;
    }
    std::unique_ptr<SceneObject> root(new SceneObject(name.substr(slash + 1), "ntransformnode"));
    Line nodes = asset.block;
    nodes.children.clear();
    for (const Line& line : asset.block.children)
    {
        if (line.Keyword() != "collide")
        {
            nodes.children.push_back(line);
        }
    }
    this->WriteNode(asset.file, nodes, root.get(), problems);
    root->ComputeBoxes();
    return root;
}

void AssetCatalog::WriteObject(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    std::unique_ptr<SceneObject> root = this->BuildObject(asset, problems);
    if (!root)
    {
        return;
    }
    const std::string& name = asset.block.Arg(0);
    for (const Line& line : asset.block.children)
    {
        if (line.Keyword() != "collide")
        {
            continue;
        }
        const auto mesh = this->meshes.find(line.Arg(0));
        if (line.NumArgs() != 1 || mesh == this->meshes.end())
        {
            problems.Add(asset.file, line.number, "'collide' names a described mesh");
            continue;
        }
        // the environment loader looks for the collide mesh by the object's name
        OutputTree scratch;
        Problems reported;  // the mesh's own faults come with the mesh
        this->WriteMesh(mesh->second, scratch, reported);
        for (const auto& file : scratch.Files())
        {
            const std::string ext = file.first.substr(file.first.rfind('.'));
            tree.Add("export/meshes/" + name + "_c_0" + ext, file.second);
        }
    }
    tree.Add("export/gfxlib/" + name + ".o2", root->Text());
}

bool AssetCatalog::HasGraphics(const std::string& resource) const
{
    // category/object, then the path of a node below the object
    const size_t first = resource.find('/');
    const size_t second = (first == std::string::npos) ? std::string::npos : resource.find('/', first + 1);
    const auto object = this->objects.find(resource.substr(0, second));
    if (object == this->objects.end())
    {
        return false;
    }
    Problems quiet;
    std::unique_ptr<SceneObject> root = this->BuildObject(object->second, quiet);
    return root && root->Find(second == std::string::npos ? std::string() : resource.substr(second + 1));
}

//------------------------------------------------------------------------------
//  Composites
//------------------------------------------------------------------------------

void AssetCatalog::WriteComposite(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    std::string bodies, statics;
    int numBodies = 0, numShapes = 0, numMeshes = 0;
    // one shape element ("box 4 1 8 at 0 0 0 mat Metal")
    auto shape = [&](const Line& line, std::string& out) -> bool {
        const std::string& kind = line.Keyword();
        const size_t n = (kind == "box") ? 3 : (kind == "sphere") ? 1 : (kind == "capsule") ? 2 : 0;
        float v[3];
        Options options;
        if (0 == n || !Numbers(asset.file, line, 1, n, v, problems) ||
            !ReadOptions(asset.file, line, 1 + n, {{"at", 3}, {"mat", 1}}, options, problems))
        {
            if (0 == n)
            {
                problems.Add(asset.file, line.number, "unknown shape '" + kind + "' (box, sphere, capsule)");
            }
            return false;
        }
        if (!options.count("mat") || !this->materials.count(options["mat"][0]))
        {
            problems.Add(asset.file, line.number, "a shape names a material of the material table with 'mat'");
            return false;
        }
        const float pos[3] = {Option(options, "at", 0.0f, 0), Option(options, "at", 0.0f, 1),
                              Option(options, "at", 0.0f, 2)};
        const std::string mat = options["mat"][0];
        if (kind == "box")
        {
            out += "<BoxShape pos=\"" + Vec(pos, 3) + "\" rot=\"0 0 0 1\" size=\"" + Vec(v, 3) + "\" mat=\"" + mat +
                   "\"/>";
        }
        else if (kind == "sphere")
        {
            out += "<SphereShape pos=\"" + Vec(pos, 3) + "\" radius=\"" + Vec(v, 1) + "\" mat=\"" + mat + "\"/>";
        }
        else
        {
            out += "<CapsuleShape pos=\"" + Vec(pos, 3) + "\" rot=\"0 0 0 1\" radius=\"" + Vec(v, 1) +
                   "\" length=\"" + Vec(v + 1, 1) + "\" mat=\"" + mat + "\"/>";
        }
        return true;
    };
    for (const Line& line : asset.block.children)
    {
        if (line.Keyword() == "body")
        {
            std::string shapes, links;
            int count = 0;
            float pos[3] = {0, 0, 0};
            for (const Line& part : line.children)
            {
                if (part.Keyword() == "model" || part.Keyword() == "shadow" || part.Keyword() == "joint")
                {
                    links += " " + part.Keyword() + "=\"" + part.Arg(0) + "\"";
                }
                else if (part.Keyword() == "at")
                {
                    Numbers(asset.file, part, 1, 3, pos, problems);
                }
                else
                {
                    std::string one;
                    if (shape(part, one))
                    {
                        shapes += "    " + one + "\n";
                        count++;
                    }
                }
            }
            if (count == 0)
            {
                problems.Add(asset.file, line.number, "a body has at least one shape");
            }
            bodies += "  <RigidBody name=\"" + line.Arg(0) + "\" numShapes=\"" + std::to_string(count) + "\" pos=\"" +
                      Vec(pos, 3) + "\" rot=\"0 0 0 1\"" + links + ">\n" + shapes + "  </RigidBody>\n";
            numBodies++;
        }
        else if (line.Keyword() == "mesh")
        {
            Options options;
            if (!this->meshes.count(line.Arg(0)) ||
                !ReadOptions(asset.file, line, 2, {{"mat", 1}}, options, problems) || !options.count("mat") ||
                !this->materials.count(options["mat"][0]))
            {
                problems.Add(asset.file, line.number, "'mesh' names a described mesh and a material ('mat')");
                continue;
            }
            statics += "  <MeshShape file=\"meshes:" + line.Arg(0) + ".ovx2\" mat=\"" + options["mat"][0] + "\"/>\n";
            numMeshes++;
        }
        else
        {
            std::string one;
            if (shape(line, one))
            {
                statics += "  " + one + "\n";
                numShapes++;
            }
        }
    }
    const std::string xml = "<?xml version=\"1.0\"?>\n<Composite numBodies=\"" + std::to_string(numBodies) +
                            "\" numJoints=\"0\" numMeshes=\"" + std::to_string(numMeshes) + "\" numShapes=\"" +
                            std::to_string(numShapes) + "\">\n" + bodies + statics + "</Composite>\n";
    tree.Add("export/physics/" + asset.block.Arg(0) + ".xml", xml);
}

//------------------------------------------------------------------------------
//  Sounds and effects
//------------------------------------------------------------------------------

void AssetCatalog::WriteSounds(OutputTree& tree, Problems& problems) const
{
    Spreadsheet table("sound", {"Name", "File", "Volume", "Ambient", "Stream", "Loop", "Pri", "Category", "Tracks",
                                "MinDist", "MaxDist"});
    static const std::map<std::string, std::string> defaults = {
        {"volume", "100"}, {"ambient", "false"}, {"stream", "false"}, {"loop", "false"}, {"pri", "0"},
        {"category", "effect"}, {"tracks", "1"}, {"mindist", "10"}, {"maxdist", "1000"}};
    for (const auto& entry : this->sounds)
    {
        const Asset& asset = entry.second;
        std::map<std::string, std::string> cells = defaults;
        std::string file;
        float length = 1.0f;
        bool hasLength = false;
        std::vector<const Line*> layers;
        const Line* song = nullptr;
        for (const Line& line : asset.block.children)
        {
            const std::string& key = line.Keyword();
            float v;
            if (key == "file")
            {
                file = line.Arg(0);
            }
            else if (key == "length" && Numbers(asset.file, line, 1, 1, &v, problems))
            {
                length = v;
                hasLength = true;
            }
            else if (key == "layer")
            {
                layers.push_back(&line);
            }
            else if (key == "song")
            {
                song = &line;
            }
            else if (defaults.count(key))
            {
                std::string value, reason;
                const bool isBool = (key == "ambient" || key == "stream" || key == "loop");
                const bool isText = (key == "category");
                if (isText && key == "category" && line.Arg(0) != "effect" && line.Arg(0) != "music" &&
                    line.Arg(0) != "speech" && line.Arg(0) != "ambient")
                {
                    problems.Add(asset.file, line.number, "a category is effect, music, speech or ambient");
                }
                else if (!isText && !AttributeSchema::Normalize(isBool ? AttributeSchema::Bool : AttributeSchema::Float,
                                                               line.Arg(0), value, reason))
                {
                    problems.Add(asset.file, line.number, "'" + key + "': " + reason);
                }
                cells[key] = isBool ? value : line.Arg(0);
            }
            else if (key != "length")
            {
                problems.Add(asset.file, line.number, "unknown sound line '" + key +
                                                          "' (file, length, layer, song, volume, ambient, stream, "
                                                          "loop, pri, category, tracks, mindist, maxdist)");
            }
        }
        if (file.empty() || file.size() < 5 || file.compare(file.size() - 4, 4, ".wav") != 0)
        {
            problems.Add(asset.file, asset.block.number, "a sound names its 'file', a .wav below the sound folder");
            continue;
        }
        typedef std::function<void(WaveData&)> Layer;
        std::vector<Layer> synth;
        if (song)
        {
            SongData::Settings settings;
            if (hasLength || !this->ReadSong(asset.file, *song, settings, problems))
            {
                if (hasLength)
                {
                    problems.Add(asset.file, song->number, "a song makes its own length: no 'length' beside it");
                }
                continue;
            }
            length = SongData::Seconds(settings);
            synth.push_back([settings](WaveData& wave) { wave.Add(SongData::Compose(settings, WaveData::Rate)); });
        }
        if (length <= 0.0f || length > 120.0f)
        {
            problems.Add(asset.file, asset.block.number, "a sound lasts more than 0 and at most 120 seconds");
            continue;
        }
        for (const Line* layer : layers)
        {
            Options options;
            const std::string kind = layer->Arg(0);
            const size_t n = (kind == "tone") ? 1 : (kind == "sweep") ? 2 : 0;
            float v[2] = {0, 0};
            if (kind != "tone" && kind != "sweep" && kind != "noise" && kind != "tune")
            {
                problems.Add(asset.file, layer->number, "unknown layer '" + kind + "' (tone, sweep, noise, tune)");
                continue;
            }
            if (!Numbers(asset.file, *layer, 2, n, v, problems) ||
                !ReadOptions(asset.file, *layer, 2 + n, {{"gain", 1}, {"decay", 1}, {"seed", 1}, {"rate", 1}},
                             options, problems))
            {
                continue;
            }
            const float gain = Option(options, "gain", 0.5f), decay = Option(options, "decay", 0.0f);
            const unsigned seed = unsigned(Whole(Option(options, "seed", 1.0f), 0, 1 << 30));
            const float a = v[0], b = v[1];
            if (kind == "tone")
            {
                synth.push_back([=](WaveData& wave) { wave.Tone(a, gain, decay); });
            }
            else if (kind == "sweep")
            {
                synth.push_back([=](WaveData& wave) { wave.Sweep(a, b, gain, decay); });
            }
            else if (kind == "noise")
            {
                synth.push_back([=](WaveData& wave) { wave.Noise(gain, decay, seed); });
            }
            else
            {
                // notes per second: a note lasts at least one sample
                const float rate = std::min(1000.0f, std::max(0.1f, Option(options, "rate", 4.0f)));
                synth.push_back([=](WaveData& wave) { wave.Tune(seed, rate, gain); });
            }
        }
        if (!song && cells["loop"] == "true")
        {
            // a tenth of a second of the end runs into the start
            synth.push_back([](WaveData& wave) { wave.Loop(0.1f); });
        }
        const bool added = tree.AddLater("export/audio/" + file, [length, synth]() {
            WaveData wave(length);
            for (const Layer& layer : synth)
            {
                layer(wave);
            }
            return wave.Wav();
        });
        if (!added)
        {
            problems.Add(asset.file, asset.block.number, "another sound writes '" + file + "' already");
        }
        table.AddRow({entry.first, file, cells["volume"], cells["ambient"], cells["stream"], cells["loop"], cells["pri"],
                      cells["category"], cells["tracks"], cells["mindist"], cells["maxdist"]});
    }
    tree.Add("data/tables/sound.xml", table.Xml());
}

bool AssetCatalog::ReadSong(const std::string& file, const Line& line, SongData::Settings& settings,
                            Problems& problems) const
{
    // song seed 3 tempo 124 bars 32 key 9 style drive [major]
    Options options;
    std::vector<std::string> words = line.words;
    const auto major = std::find(words.begin(), words.end(), "major");
    settings.major = (major != words.end());
    Line rest = line;
    if (settings.major)
    {
        rest.words.erase(rest.words.begin() + (major - words.begin()));
    }
    if (!ReadOptions(file, rest, 1, {{"seed", 1}, {"tempo", 1}, {"bars", 1}, {"key", 1}, {"style", 1}}, options,
                     problems))
    {
        return false;
    }
    settings.seed = unsigned(Whole(Option(options, "seed", 1.0f), 0, 1 << 30));
    settings.tempo = Option(options, "tempo", 120.0f);
    settings.bars = Whole(Option(options, "bars", 32.0f), 0, 10000);
    settings.key = Whole(Option(options, "key", 9.0f), -1, 100);
    settings.style = options.count("style") ? SongData::StyleByName(options["style"][0]) : SongData::Drive;
    if (settings.tempo < 40.0f || settings.tempo > 240.0f || settings.bars < 4 || settings.bars % 4 != 0 ||
        settings.key < 0 || settings.key > 11 || settings.style == SongData::NumStyles ||
        SongData::Seconds(settings) > 120.0f)
    {
        problems.Add(file, line.number, "a song has a tempo of 40..240, bars a multiple of 4 (at most 120 s), a key "
                                        "0..11 and a style (drive, pulse, dark, calm)");
        return false;
    }
    return true;
}

void AssetCatalog::WriteEffects(OutputTree& tree, Problems& problems) const
{
    Spreadsheet table("effects", {"Name", "File", "Timeout", "Hotspot"});
    for (const auto& entry : this->effects)
    {
        const Asset& asset = entry.second;
        std::string file;
        float timeout = 0.0f, hotspot = 0.0f;
        for (const Line& line : asset.block.children)
        {
            if (line.Keyword() == "file")
            {
                file = line.Arg(0);
            }
            else if (line.Keyword() == "timeout")
            {
                Numbers(asset.file, line, 1, 1, &timeout, problems);
            }
            else if (line.Keyword() == "hotspot")
            {
                Numbers(asset.file, line, 1, 1, &hotspot, problems);
            }
            else
            {
                problems.Add(asset.file, line.number, "unknown effect line '" + line.Keyword() +
                                                          "' (file, timeout, hotspot)");
            }
        }
        if (!this->HasGraphics(file))
        {
            problems.Add(asset.file, asset.block.number, "an effect's 'file' names a described object, not '" +
                                                             file + "'");
        }
        if (timeout <= 0.0f)
        {
            problems.Add(asset.file, asset.block.number, "an effect's 'timeout' is above 0");
        }
        char t[32], h[32];
        snprintf(t, sizeof(t), "%g", double(timeout));
        snprintf(h, sizeof(h), "%g", double(hotspot));
        table.AddRow({entry.first, file, t, h});
    }
    tree.Add("data/tables/effects.xml", table.Xml());
}

//------------------------------------------------------------------------------

void AssetCatalog::Write(OutputTree& tree, Problems& problems) const
{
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
    ImageData white(1, 1);
    white.Fill(ImageData::Color{1, 1, 1, 1});
    tree.Add("export/textures/system/white.png", white.Png());
}
}
