#ifndef KYDATA_SKYCUBE_H
#define KYDATA_SKYCUBE_H
//------------------------------------------------------------------------------
//  SkyCube: a sky as a cube map, so that drawing it costs one texture fetch
//  a pixel: a picture wrapped around the whole sky (longitude across, from
//  the north pole down, as a sphere texture) with layers of stars painted
//  over it, written as a DDS cube map: X8R8G8B8 pixels for colour, or one
//  8-bit channel (A8) of the texels' light for a layer of stars alone,
//  which a shader adds over a colour cube of much smaller faces.
//
//  The faces follow the cube map convention: +X, -X, +Y, -Y, +Z, -Z, row 0
//  at the top; texel (s, t) of face +X looks along (1, -t, -s), and so on.
//
//  A layer of stars is a lattice of `cells` cells across the sky's radius;
//  a cell whose hash is above `rare` holds a star at a point of its own,
//  seen where the sphere passes within `size` (in cells) of that point,
//  the brighter the nearer and the higher its hash; a few are blue, a few
//  yellow. Each star is painted as a soft dot at least a texel across and
//  keeps its light whatever the face size. Every choice comes from an
//  integer hash, so the same layers give the same bytes.
//------------------------------------------------------------------------------
#include "kydata/imagedata.h"

#include <string>
#include <vector>

namespace kydata
{
class SkyCube
{
public:
    explicit SkyCube(int size);

    /// the picture around the sky, times the tint
    void Wrap(const ImageData& picture, const ImageData::Color& tint);
    /// one layer of stars (see above), their light times `gain`
    void Stars(unsigned seed, float cells, float rare, float size, float gain);
    enum Channels
    {
        Colour, ///< X8R8G8B8
        Light,  ///< A8: the texels' luminance
    };
    std::string Dds(Channels channels = Colour) const;

    int Size() const { return this->size; }
    /// the colour of a texel of a face (0..5)
    const ImageData::Color& Texel(int face, int x, int y) const;
    /// the direction (not unit length) through the centre of a texel
    void Direction(int face, float x, float y, float dir[3]) const;

private:
    ImageData::Color& At(int face, int x, int y);
    /// adds light to the texels of every face near the unit direction
    void Splat(const float dir[3], float radiusTexels, const ImageData::Color& light);

    int size;
    std::vector<ImageData::Color> texels;
};
}
#endif
