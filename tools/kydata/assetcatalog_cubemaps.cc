//------------------------------------------------------------------------------
//  kydata/assetcatalog_cubemaps.cc
//  AssetCatalog: the cube maps of the skies.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"
#include "kydata/skycube.h"

namespace kydata
{
using namespace catalogwords;

void AssetCatalog::WriteCubeMap(const Asset& asset, OutputTree& tree, Problems& problems) const
{
    typedef std::function<void(ImageData&)> Layer;
    typedef std::function<void(SkyCube&)> CubeLayer;
    const std::vector<Line>& lines = asset.block.children;
    float size = 0;
    // "size" must be the first line and have one number; any other start leaves edge at 0. Whole
    // caps it at 4096, so a huge size is still caught below.
    const int edge = (!lines.empty() && lines[0].Keyword() == "size" && lines[0].NumArgs() == 1 &&
                      Numbers(asset.file, lines[0], 1, 1, &size, problems))
                         ? Whole(size, 0, 4096)
                         : 0;
    // edge & (edge - 1) is 0 only for powers of two: size 256 passes, 300 fails (300 & 299 is
    // 256), 0 and 4096 fail the range.
    if (edge < 1 || edge > 2048 || (edge & (edge - 1)))
    {
        problems.Add(asset.file, asset.block.number, "a cube map starts with 'size <edge>', a power of two up to 2048");
        return;
    }
    std::vector<CubeLayer> cubeLayers;
    SkyCube::Channels channels = SkyCube::Colour;
    // Each later line adds a layer as a closure; the layers run in line order only when the tree
    // builds the file.
    for (size_t i = 1; i < lines.size(); i++)
    {
        const Line& line = lines[i];
        if (line.Keyword() == "light")
        {
            if (line.NumArgs() != 0)
            {
                problems.Add(asset.file, line.number, "'light' takes nothing");
            }
            // "light" sets one channel for the whole map wherever it stands, and is still applied
            // when it has stray arguments.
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
            // A bad seed, cells, rarity, size or gain skips the line; the seed is clamped to
            // 0..2^30 and the array n is copied into the closure.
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
    // The cube map is still written after faults in later lines; only a bad size stops it.
    tree.AddLater("export/textures/" + asset.block.Arg(0) + ".dds", [edge, cubeLayers, channels]() {
        SkyCube cube(edge);
        for (const CubeLayer& layer : cubeLayers)
        {
            layer(cube);
        }
        return cube.Dds(channels);
    });
}
}
