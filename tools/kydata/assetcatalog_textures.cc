//------------------------------------------------------------------------------
//  kydata/assetcatalog_textures.cc
//  AssetCatalog: the textures, painted layer by layer.
//------------------------------------------------------------------------------
#include "kydata/assetcatalog.h"
#include "kydata/assetcatalog_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kydata
{
using namespace catalogwords;

namespace
{
// Reads four numbers starting at word first into a colour; c is left unchanged when they fail.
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
}

// Checks a texture description and turns each valid layer line into a painting closure. The first
// child must be 'size'. A bad layer is reported by TextureLayer and left out, and the texture is
// still made from the rest, so only a bad size returns false.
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
    // w & (w - 1) is zero only for a power of two: 256 & 255 is 0 while 300 & 299 is 296, so 300
    // is refused.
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
    // The layers are applied in file order to a new w by h image and encoded as PNG when the tree
    // is generated; the path matches the name WriteNode uses for a texture.
    tree.AddLater("export/textures/" + asset.block.Arg(0) + ".png", [w, h, layers]() {
        ImageData image(w, h);
        for (const Layer& layer : layers)
        {
            layer(image);
        }
        return image.Png();
    });
}

// Returns a closure that paints one layer with values checked now, or nullptr. Each kind tests its
// numbers with &&, so a known kind whose numbers fail falls through the later tests and ends at
// the known set, which returns nullptr without calling it unknown. Colours take four words: a
// gradient reads its first colour from words 1..4 and its second from 5..8.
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
        // A grid's spacing is read with a lower bound of 1 and a border's width with a lower bound
        // of 0.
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
        // Positions may be negative, so a rectangle can start outside the image; sizes are read
        // within 0..4096.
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
        // ReadFbm reports its own problems, so a failing fbm line returns nullptr without a second
        // message.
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
        // The two panel sizes are read with a lower bound of 2.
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
        // Three numbers and four colour values make seven words, so at least eight arguments are
        // needed for one word of text.
        if (line.NumArgs() < 8)
        {
            problems.Add(file, line.number, "'" + kind + "' takes x, y, scale, a colour and the words");
            return nullptr;
        }
        // the words as written: the rest of the line after seven numbers
        std::string text = line.rest;
        for (int k = 0; k < 7; k++)
        {
            // Each pass cuts at the first non-space after the first space. When no space is left,
            // find returns npos and std::min clamps the cut to the end, giving an empty text. For
            // "10 20 2 1 1 1 1 HELLO  WORLD" this leaves "HELLO  WORLD" with its own spacing kept.
            text = text.substr(std::min(text.size(), text.find_first_not_of(' ', text.find(' '))));
        }
        const int x = Whole(n[0], -4096, 4096), y = Whole(n[1], -4096, 4096), scale = Whole(n[2], 1, 64);
        const bool centred = (kind == "ctext");
        return [=](ImageData& image) { image.Text(x, y, scale, a, text, centred); };
    }
    if (kind == "disc" && Numbers(file, line, 1, 4, n, problems) && Color(file, line, 5, a, problems))
    {
        const float cx = n[0], cy = n[1], inner = n[2], outer = n[3];
        // The condition is written as a negation, so NaN radii are refused too: every comparison
        // with NaN is false.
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
    // Every kind handled above is listed here, so a known kind with bad values is not also
    // reported as unknown.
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

// Reads the fbm line: seed, scale and octaves from words 1..3 and the blend mode from word 4, then
// optional modifiers and ramp stops from word 5 on. For example "fbm 7 32 5 over stretch 4 1
// 0,0,0,0,1 1,1,1,1,1".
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
                // The loop's own increment then steps past the keyword, so after "stretch 4 1" at
                // word 5 the next word read is word 8.
                i += 2;
            }
            else
            {
                (word == "warp" ? fbm.warp : fbm.bands) = std::max(-64.0f, std::min(64.0f, v[0]));
                // Warp and bands are held to -64..64 and take one number, which this skips.
                i += 1;
            }
        }
        else if (sscanf(word.c_str(), "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5 &&
                 std::isfinite(v[0] + v[1] + v[2] + v[3] + v[4]) &&
                 (fbm.ramp.empty() || v[0] >= fbm.ramp.back().v))
        {
            // Each stop's v must be no lower than the previous one, so equal values are allowed
            // but a falling ramp is refused.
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
        // A line with no stops fails even when every other word was valid.
        problems.Add(file, line.number, "'fbm' needs a ramp of v,r,g,b,a stops");
        return false;
    }
    return true;
}
}
