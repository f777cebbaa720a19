//------------------------------------------------------------------------------
//  The data tool's readers over any text: a description file read as a
//  world description and as an asset description, its assets made (the
//  textures painted and the sounds synthesised when no fault was found).
//  Faults must come back as problems, never as a crash or a hang.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/description.h"
#include "kydata/worlddatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // sizes beyond a few kilobytes only make the assets slower, not other
    if (size > 4096)
    {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    kydata::Problems problems;
    const kydata::Description description("fuzz.txt", text, problems);

    kydata::WorldDatabase world;
    world.Read(description, problems);
    world.Check(problems);

    kydata::AssetCatalog catalog;
    catalog.SetMaterials({"Metal", "Stone"});
    catalog.SetShaderAliases({"static", "additive"});
    catalog.SetShaderDefaults("static", {{"vector", "MatDiffuse", "1 1 1 1"}, {"texture", "DiffMap0", "\"white\""}});
    catalog.Read(description, problems);
    kydata::OutputTree tree;
    catalog.Write(tree, problems);
    if (!problems.Any())
    {
        tree.Generate();
    }
    return 0;
}
