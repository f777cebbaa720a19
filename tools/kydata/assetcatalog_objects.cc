//------------------------------------------------------------------------------
//  kydata/assetcatalog_objects.cc
//  AssetCatalog: the object files, node trees with shapes, animators and GUI lines.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/attributeschema.h"
#include "kydata/meshdata.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kydata
{
using namespace catalogwords;

namespace
{
// Puts double quotes around the text without escaping anything inside it, so callers keep quotes
// out of values that reach a command line.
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

// Turns a node's gui lines into attribute commands. The lines are gathered by keyword first, so
// their order in the block does not matter; the rules are that a 'gui' line must exist, its type
// must be one of GuiTypes, and the other three keywords belong only to Button and TextButton.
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
            // For a keyword given twice the later line replaces the earlier one, so the last value
            // is used.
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
        // The map is sorted by keyword, so this names the alphabetically first gui line present
        // (guienabled before guievent before guitooltip), not the first one in the file.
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
    // These two commands go out before the other keywords are checked, so a node of a valid type
    // gets its gui flag and type even when its other gui lines are refused.
    node->AddCommand("setboolattr \"plGui\" true");
    node->AddCommand("setstringattr \"plGuiType\" " + Quoted(type));

    const bool isButton = (type == "Button" || type == "TextButton");
    for (const char* keyword : {"guienabled", "guievent", "guitooltip"})
    {
        const auto it = lines.find(keyword);
        // On a Button or TextButton a missing 'guienabled' or 'guievent' is reported and
        // 'guitooltip' is optional; a Button with only its 'gui' line therefore gets two problems.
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
        // On any other element type each of these keywords that is present is reported, and
        // nothing is written for it.
        if (!isButton)
        {
            problems.Add(file, line.number, "'" + it->first + "' belongs to a Button or TextButton node");
            continue;
        }
        std::string value;
        std::string reason;
        if (it->first == "guienabled")
        {
            // Normalize puts the canonical bool text into value; when it gives no reason, the
            // generic message is used.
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
            // The whole text after the keyword becomes the attribute value; the check above has
            // already refused quotes, brackets, '$' and backslashes in it.
            node->AddCommand(std::string("setstringattr ") +
                             Quoted(it->first == "guievent" ? "plGuiEvent" : "plGuiTooltip") + " " + Quoted(line.rest));
        }
    }
}

// Checks that a node's mesh and shader agree about normals: a mesh with 'facets' must not use a
// shader in normalReadingShaders, and a mesh without it must not use one in faceNormalShaders.
// Nothing is checked when the node has no mesh or no shader line.
void AssetCatalog::CheckFacetsShader(const std::string& file, const Line& block, const Asset* mesh,
                                     const std::string& shader, Problems& problems) const
{
    if (!mesh || shader.empty())
    {
        return;
    }
    const std::string& meshName = mesh->block.Arg(0);
    const bool facets = HasFacets(*mesh);
    if (facets && this->normalReadingShaders.count(shader))
    {
        problems.Add(file, block.number, "the mesh '" + meshName + "' has no normals ('facets'): its shader '" +
                                             shader + "' reads them");
    }
    else if (!facets && this->faceNormalShaders.count(shader))
    {
        problems.Add(file, block.number, "the shader '" + shader + "' works each face's normal out from its plane: "
                                                                   "its mesh '" + meshName + "' needs 'facets'");
    }
}

// Writes one node and, by recursing on each 'node' or 'shape' child line, the subtree below it.
// Placement lines are only gathered during the loop and applied after it; the gui attributes, the
// facets check and the shader defaults also come after every line has been read, so their results
// do not depend on the order of the lines.
void AssetCatalog::WriteNode(const std::string& file, const Line& block, SceneObject* node, Problems& problems) const
{
    Options placement;
    std::string shader;
    const Asset* meshAsset = nullptr;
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
            // A 'shape' is always an nshapenode; a 'node' uses its second argument as the class,
            // or ntransformnode when it has only a name.
            const std::string className =
                (kind == "shape") ? "nshapenode" : (line.NumArgs() == 2 ? line.Arg(1) : "ntransformnode");
            // The child line itself serves as the block, so its own children are the lines of the
            // new node.
            this->WriteNode(file, line, node->AddChild(line.Arg(0), className), problems);
        }
        else if (PlacementArity.count(kind))
        {
            Options one;
            if (ReadOptions(file, line, 0, PlacementArity, one, problems))
            {
                // Insert keeps keys already present, so when a placement option is given twice the
                // first value wins.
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
            // The mesh's own faults are reported when the mesh is written, so here they are
            // dropped. If the build fails the node gets no bounding box, but setmesh is still
            // written.
            Problems quiet;
            // Only the last 'mesh' line is kept for the facets check after the loop.
            meshAsset = &this->meshes.at(line.Arg(0));
            if (this->BuildMesh(*meshAsset, mesh, text, quiet))
            {
                node->hasBox = true;
                mesh.Bounds(node->center, node->extents);
            }
            // The resource name uses the same name and extension rule as WriteMesh's export path.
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
            // Cube maps are looked up first, so a name that is both a cube map and a texture is
            // referenced as its .dds file.
            const bool cube = line.NumArgs() == 2 && this->cubeMaps.count(line.Arg(1));
            if (line.NumArgs() != 2 || (!cube && !this->textures.count(line.Arg(1))))
            {
                problems.Add(file, line.number, "'texture' takes a parameter and a described texture or cube map");
                continue;
            }
            node->AddCommand("settexture " + Quoted(line.Arg(0)) + " " +
                             Quoted("textures:" + line.Arg(1) + (cube ? ".dds" : ".png")));
            // Parameters set explicitly are remembered so that the shader defaults below do not
            // override them.
            params.insert(line.Arg(0));
        }
        else if (kind == "vector" || kind == "float" || kind == "int" || kind == "bool")
        {
            const size_t count = (kind == "vector") ? 4 : 1;
            float v[4];
            // A vector takes a name and four values (five arguments), the others a name and one
            // value, read from word 2. A bool's value is not parsed at all. This message is added
            // whenever the count is wrong or Numbers fails.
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
                // The values are copied as written, not as parsed, so "1.50" stays "1.50" in the
                // command.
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
            // The text after 'cmd' becomes a command exactly as written.
            node->AddCommand(line.rest);
        }
        else if (kind == "spin")
        {
            this->WriteSpin(file, line, node, problems);
        }
        else if (GuiKeywords.count(kind) == 0)
        {
            // Gui keywords are allowed through here without a problem, because WriteGuiAttributes
            // handles them after the loop.
            problems.Add(file, line.number, "unknown node line '" + kind +
                                                "' (node, shape, at, yaw, pitch, roll, scale, mesh, shader, "
                                                "texture, vector, float, int, bool, segment, cmd, spin, gui, "
                                                "guienabled, guievent, guitooltip)");
        }
    }
    this->WriteGuiAttributes(file, block, node, problems);
    this->CheckFacetsShader(file, block, meshAsset, shader, problems);
    // With no shader line the lookup uses the empty name; each default not set explicitly is
    // written using its own kind, name and value.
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
        // The matrix is only stored if Placement succeeds, but the position, rotation and scale
        // commands below are written either way.
        if (Placement(file, block, placement, m, problems))
        {
            std::copy(&m[0][0], &m[0][0] + 16, &node->placement[0][0]);
        }
        const auto at = placement.find("at");
        if (at != placement.end())
        {
            // The three 'at' words go out as written.
            node->AddCommand("setposition " + at->second[0] + " " + at->second[1] + " " + at->second[2]);
        }
        // Angles not given default to 0, so "yaw 90" alone gives the order pitch, yaw, roll as 0
        // 90 0.
        const float euler[3] = {Option(placement, "pitch", 0.0f), Option(placement, "yaw", 0.0f),
                                Option(placement, "roll", 0.0f)};
        if (placement.count("pitch") || placement.count("yaw") || placement.count("roll"))
        {
            node->AddCommand("seteuler " + Vec(euler, 3));
        }
        if (placement.count("scale"))
        {
            // One scale value is applied equally to all three axes.
            const float s = Option(placement, "scale", 1.0f);
            const float scale[3] = {s, s, s};
            node->AddCommand("setscale " + Vec(scale, 3));
        }
    }
}

// Adds an animator child that turns the node a full circle around one axis and loops. A rate of 90
// gives a 4 second period ending at 360 degrees; a rate of -45 gives 8 seconds ending at -360.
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
    // Subtracting 'x' maps the axes x, y, z to the indices 0, 1, 2.
    turn[axis[0] - 'x'] = (rate > 0.0f) ? 360.0f : -360.0f;
    node->AddCommand("addanimator \"spin\"");
    SceneObject* animator = node->AddChild("spin", "ntransformanimator");
    animator->AddCommand("setchannel \"time\"");
    animator->AddCommand("setlooptype \"loop\"");
    // The key at time 0 with no turn and the key at one period with a full turn make one cycle,
    // which the loop type repeats.
    animator->AddCommand("addeulerkey 0 0 0 0");
    animator->AddCommand("addeulerkey " + Vec(&period, 1) + " " + Vec(turn, 3));
}

// Builds the node tree of an object. The name must have a slash that is neither first nor last,
// and the root is named after the text following the last slash, so "props/crates/big" gives the
// root "big". 'collide' lines are removed from a copy of the block so that WriteNode does not
// report them as unknown.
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
    // Boxes are computed only once the whole tree, with every mesh's bounds, has been written.
    root->ComputeBoxes();
    return root;
}

// Writes the object's tree, plus a collision mesh for each valid 'collide' line.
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
        // drawn is false, so the collision copy skips the corner sharing and the facets check.
        this->WriteMesh(mesh->second, scratch, reported, false);
        for (const auto& file : scratch.Files())
        {
            const std::string ext = file.first.substr(file.first.rfind('.'));
            // The written file is renamed after the object; the object "props/crate" with an ovx2
            // collide mesh gives export/meshes/props/crate_c_0.ovx2.
            tree.Add("export/meshes/" + name + "_c_0" + ext, file.second);
        }
    }
    tree.Add("export/gfxlib/" + name + ".o2", root->Text());
}

// Tells whether a resource path names an object and a node inside it. The object key runs up to
// the second slash, so "props/crate/lid" looks for the node "lid" in "props/crate"; with no second
// slash the whole path is the key and the empty path is looked up. The object is rebuilt each
// time, and its problems are dropped.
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
}
