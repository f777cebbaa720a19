//------------------------------------------------------------------------------
//  kydata/assetcatalog_composites.cc
//  AssetCatalog: the physics composites, bodies and static shapes.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"

namespace kydata
{
using namespace catalogwords;

void AssetCatalog::WriteComposite(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    // Bodies and the static shapes, meshes and bare shapes given outside any body, are collected
    // apart and written bodies first; numJoints is always 0.
    std::string bodies, statics;
    int numBodies = 0, numShapes = 0, numMeshes = 0;
    // one shape element ("box 4 1 8 at 0 0 0 mat Metal")
    auto shape = [&](const Line& line, std::string& out) -> bool {
        const std::string& kind = line.Keyword();
        // The kind picks how many numbers follow it: box 3 (size), sphere 1 (radius), capsule 2
        // (radius, then length). Options start after them.
        const size_t n = (kind == "box") ? 3 : (kind == "sphere") ? 1 : (kind == "capsule") ? 2 : 0;
        float v[3];
        Options options;
        if (0 == n || !Numbers(asset.file, line, 1, n, v, problems) ||
            !ReadOptions(asset.file, line, 1 + n, {{"at", 3}, {"mat", 1}}, options, problems))
        {
            // Numbers and ReadOptions report their own faults, so only an unknown kind gets a
            // message here.
            if (0 == n)
            {
                problems.Add(asset.file, line.number, "unknown shape '" + kind + "' (box, sphere, capsule)");
            }
            return false;
        }
        // The material must be one of the names given to SetMaterials.
        if (!options.count("mat") || !this->materials.count(options["mat"][0]))
        {
            problems.Add(asset.file, line.number, "a shape names a material of the material table with 'mat'");
            return false;
        }
        // Without "at" the shape sits at 0 0 0.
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
                // model, shadow and joint become attributes of the RigidBody with their first
                // argument as written, so "model ships/fighter" gives model="ships/fighter"; the
                // name is not checked.
                if (part.Keyword() == "model" || part.Keyword() == "shadow" || part.Keyword() == "joint")
                {
                    links += " " + part.Keyword() + "=\"" + part.Arg(0) + "\"";
                }
                else if (part.Keyword() == "at")
                {
                    // A faulty "at" is reported, and the body keeps whatever coordinates were read
                    // before the bad word, 0 for the rest.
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
            // A body without shapes is still written, with numShapes "0", after its fault is
            // reported.
            if (count == 0)
            {
                problems.Add(asset.file, line.number, "a body has at least one shape");
            }
            // numShapes here counts this body's shapes only; the Composite's numShapes counts the
            // static shapes alone.
            bodies += "  <RigidBody name=\"" + line.Arg(0) + "\" numShapes=\"" + std::to_string(count) + "\" pos=\"" +
                      Vec(pos, 3) + "\" rot=\"0 0 0 1\"" + links + ">\n" + shapes + "  </RigidBody>\n";
            numBodies++;
        }
        else if (line.Keyword() == "mesh")
        {
            Options options;
            // The mesh must be a described mesh; its options start at word 2, after the mesh name,
            // and must name a known material.
            if (!this->meshes.count(line.Arg(0)) ||
                !ReadOptions(asset.file, line, 2, {{"mat", 1}}, options, problems) || !options.count("mat") ||
                !this->materials.count(options["mat"][0]))
            {
                problems.Add(asset.file, line.number, "'mesh' names a described mesh and a material ('mat')");
                continue;
            }
            // The static mesh is referenced as "meshes:<name>.ovx2".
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
}
