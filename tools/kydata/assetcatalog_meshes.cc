//------------------------------------------------------------------------------
//  kydata/assetcatalog_meshes.cc
//  AssetCatalog: the meshes, built of boxes, spheres, cylinders, lofts and more.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/meshdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kydata
{
using namespace catalogwords;

namespace
{
// Returns the caller's arity map with every placement option added; map insert keeps a key that is
// already present, so a part option with the same name as a placement option keeps the part's own
// arity.
std::map<std::string, int> WithPlacement(std::map<std::string, int> arity)
{
    arity.insert(PlacementArity.begin(), PlacementArity.end());
    return arity;
}
}

// Reads the asset's child lines in order and appends one part per valid line to mesh. A bad line
// is reported and skipped, so the mesh is still built from the remaining parts; false is returned
// only when the finished vertex count is out of range. text is reset here and then overwritten by
// each 'format' line, so the last one wins.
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
        // 'facets' adds no geometry here; HasFacets reads it separately when the mesh is written
        // or checked against a shader.
        if (kind == "facets")
        {
            if (line.NumArgs() != 0)
            {
                problems.Add(asset.file, line.number, "'facets' takes no value");
            }
            continue;
        }
        if (kind == "format")
        {
            // An unknown format is reported but not fatal: text then becomes false below, so the
            // mesh is written as ovx2.
            if (line.Arg(0) != "ovx2" && line.Arg(0) != "o3d2")
            {
                problems.Add(asset.file, line.number, "a mesh's format is ovx2 or o3d2");
            }
            text = (line.Arg(0) == "o3d2");
            continue;
        }
        // How many numbers follow each part's keyword. A loft takes none here because its
        // comma-separated sections come straight after the keyword.
        const std::map<std::string, size_t> parts = {{"box", 3},  {"cylinder", 3}, {"sphere", 1}, {"rock", 3},
                                                     {"torus", 2}, {"ring", 2},     {"loft", 0}};
        const auto part = parts.find(kind);
        if (part == parts.end())
        {
            problems.Add(asset.file, line.number,
                         "unknown mesh part '" + kind +
                             "' (box, sphere, cylinder, loft, rock, torus, ring, format, facets)");
            continue;
        }
        // a loft's sections come first: "z,halfwidth,halfheight[,dy]" words
        std::vector<MeshData::Section> sections;
        // Index of the first word after the keyword and its numbers, where options begin; for "box
        // 1 2 3 slices 8", words 1..3 are the sizes and options start at word 4. For a loft this
        // starts at 1 and is moved past the sections.
        size_t first = 1 + part->second;
        if (kind == "loft")
        {
            // Sections are every consecutive word that contains a comma; the first word without
            // one ends them and starts the options.
            for (; first < line.words.size() && line.words[first].find(',') != std::string::npos; first++)
            {
                float c[5] = {0, 0, 0, 0, 0};
                char extra = 0;
                // The trailing %c catches anything after a fifth number, which makes n 6 and fails
                // the range check. Missing dy and dx stay 0 because c starts zeroed, and fewer
                // than three numbers gives n below 3.
                const int n = sscanf(line.words[first].c_str(), "%f,%f,%f,%f,%f%c", &c[0], &c[1], &c[2], &c[3], &c[4],
                                     &extra);
                // The sum is not finite whenever any one of the five values is NaN or infinite, so
                // one test covers them all; negative half sizes are refused.
                if (n < 3 || n > 5 || !std::isfinite(c[0] + c[1] + c[2] + c[3] + c[4]) || c[1] < 0.0f || c[2] < 0.0f)
                {
                    problems.Add(asset.file, line.number, "a loft section is z,halfwidth,halfheight[,dy[,dx]], not '" +
                                                              line.words[first] + "'");
                    // Emptying the list makes the size check below fail, so a bad section reports
                    // two problems and the whole loft line is skipped.
                    sections.clear();
                    break;
                }
                sections.push_back(MeshData::Section{c[0], c[1], c[2], c[3], c[4]});
            }
            // For example "loft 0,1,1 4,0.5,0.5 slices 8" gives two sections, and options are read
            // from word 3.
            if (sections.size() < 2 || sections.size() > 64)
            {
                problems.Add(asset.file, line.number, "a loft has 2 to 64 sections");
                continue;
            }
        }
        // Reads the part's numbers from word 1 into v (none for a loft), its options from first
        // with the placement options allowed, and builds the placement matrix m from them; if any
        // step fails the line adds nothing.
        if (!Numbers(asset.file, line, 1, part->second, v, problems) ||
            !ReadOptions(asset.file, line, first,
                         WithPlacement({{"slices", 1}, {"stacks", 1}, {"seed", 1}, {"rough", 1}, {"detail", 1},
                                        {"round", 1}, {"tile", 1}}),
                         options, problems) ||
            !Placement(asset.file, line, options, m, problems))
        {
            continue;
        }
        // Copies the 4x4 matrix element by element, row by row, into the part's placement.
        std::copy(&m[0][0], &m[0][0] + 16, &at.m[0][0]);
        // The defaults are 16 slices for a loft and 24 for every other part, 12 stacks and detail
        // 2. The range check below applies to every part, so a box given "slices 2" is still
        // refused.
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
            // The seed defaults to 1 and the roughness to 0.3; detail is only used by rocks.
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
            // Only a loft reaches this branch, since every other kind in the parts table is
            // handled above; 'round' defaults to 2 and 'tile' to 1.
            mesh.AddLoft(sections, slices, Option(options, "round", 2.0f), Option(options, "tile", 1.0f), at);
        }
    }
    // A mesh whose lines all failed has no vertices and is refused here; the problem is reported
    // against the asset's block line, not a part line.
    if (mesh.NumVertices() == 0 || mesh.NumVertices() > 65535)
    {
        problems.Add(asset.file, asset.block.number, "a mesh has 1 to 65535 vertices, this one " +
                                                         std::to_string(mesh.NumVertices()));
        return false;
    }
    return true;
}

// True when any child line is 'facets', whatever its arguments; BuildMesh reports a 'facets' line
// that has arguments.
bool AssetCatalog::HasFacets(const Asset& asset)
{
    for (const Line& line : asset.block.children)
    {
        if (line.Keyword() == "facets")
        {
            return true;
        }
    }
    return false;
}

// Builds the mesh and writes it under its asset name. drawn is false when the mesh is only a
// collision copy, and that skips the corner-sharing step, so such a copy keeps each face's own
// corners.
void AssetCatalog::WriteMesh(const Asset& asset, OutputTree& tree, Problems& problems, bool drawn) const
{
    MeshData mesh;
    bool text = false;
    if (!this->BuildMesh(asset, mesh, text, problems))
    {
        return;
    }
    // what is drawn shares the corners; what the physics collides with
    // keeps every face's own
    if (drawn && HasFacets(asset) && !mesh.ShareFacetCorners())
    {
        // ShareFacetCorners returning false stops the whole mesh from being written; the message
        // names the flat parts (box, rock, ring) that 'facets' accepts.
        problems.Add(asset.file, asset.block.number,
                     "a mesh with 'facets' is made of flat faces only (box, rock, ring), no sphere, cylinder, loft "
                     "or torus");
        return;
    }
    const std::string name = asset.block.Arg(0);
    // The extension and the encoder both follow the format chosen in BuildMesh; WriteNode builds
    // the same file name when it refers to this mesh.
    tree.Add("export/meshes/" + name + (text ? ".o3d2" : ".ovx2"), text ? mesh.O3d2() : mesh.Ovx2());
}
}
