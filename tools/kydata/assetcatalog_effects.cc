//------------------------------------------------------------------------------
//  kydata/assetcatalog_effects.cc
//  AssetCatalog: the effect table.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/spreadsheet.h"

#include <cstdio>

namespace kydata
{
using namespace catalogwords;

void AssetCatalog::WriteEffects(OutputTree& tree, Problems& problems) const
{
    // Each described effect becomes one row, in name order, of the table with columns Name, File,
    // Timeout and Hotspot.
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
                // A later "file" line replaces an earlier one.
                file = line.Arg(0);
            }
            else if (line.Keyword() == "timeout")
            {
                Numbers(asset.file, line, 1, 1, &timeout, problems);
            }
            else if (line.Keyword() == "hotspot")
            {
                // hotspot is optional and stays 0; timeout also starts at 0, so an effect without
                // one fails the check below.
                Numbers(asset.file, line, 1, 1, &hotspot, problems);
            }
            else
            {
                problems.Add(asset.file, line.number, "unknown effect line '" + line.Keyword() +
                                                          "' (file, timeout, hotspot)");
            }
        }
        // The file must name a node of a described object, so a missing "file" line, which leaves
        // file empty, is reported too.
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
        // Numbers are written with %g, so 1 gives "1" and 0.25 gives "0.25".
        snprintf(t, sizeof(t), "%g", double(timeout));
        snprintf(h, sizeof(h), "%g", double(hotspot));
        // The row is added even when the checks above reported faults.
        table.AddRow({entry.first, file, t, h});
    }
    // This is the same path the VFX tests write their own table to under "data:".
    tree.Add("data/tables/effects.xml", table.Xml());
}
}
