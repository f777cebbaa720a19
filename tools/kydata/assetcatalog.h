#ifndef KYDATA_ASSETCATALOG_H
#define KYDATA_ASSETCATALOG_H
//------------------------------------------------------------------------------
//  AssetCatalog: the graphics, physics and sound assets read from the
//  descriptions of "assets/", each block one asset:
//
//      mesh ships/fighter                  # export/meshes/ships/fighter.ovx2
//          box 4 1.5 8
//          cylinder 0.8 0 3 at 0,0,-5.5 yaw 180
//          facets                          # flat faces sharing corners, no normals
//      texture ships/hull                  # export/textures/ships/hull.png
//          size 64 64
//          fill 0.5 0.5 0.55 1
//      cubemap sky/blue                    # export/textures/sky/blue.dds
//          size 256                        # (a sky: SkyCube)
//          wrap sky/clouds                 # a texture around the whole sky
//      cubemap sky/stars
//          size 1024
//          light                           # one 8-bit channel (A8)
//          stars 1 90 0.9 0.2 1.6          # seed cells rarity size gain
//      object ships/fighter                # export/gfxlib/ships/fighter.o2
//          collide ships/fighter           # its collide mesh, from a mesh
//          node model
//              shape hull
//                  mesh ships/fighter
//                  shader static
//                  texture DiffMap0 ships/hull
//      composite fighter                   # export/physics/fighter.xml
//          body hull
//              box 4 1.5 8 mat Metal
//      sound ShipFly                       # a row of the sound table and
//          file ship/fly.wav               # export/audio/ship/fly.wav
//          length 2
//          layer tone 80 gain 0.4
//      effect examples/ShipExpl            # a row of the effect table
//          file effects/shipexpl
//          timeout 1
//
//  Numbers follow their keyword; placements are "at x y z", "yaw",
//  "pitch", "roll" (degrees) and "scale". A fault names file and line.
//
//  Further mesh parts: "loft z,hw,hh[,dy[,dx]] ..." (a hull through
//  cross-sections, options slices, round, tile), "rock rx ry rz" (seed,
//  rough, detail), "torus radius tube" (slices, stacks), "ring inner
//  outer" (slices). Further texture layers: "hgradient", "fbm seed scale
//  octaves mode [stretch x y] [warp w] [ridge] [bands n] v,r,g,b,a ...",
//  "stars seed count rgba", "panels seed min max amount rgba", "lights
//  seed count w h rgba", "text"/"ctext x y scale rgba words", "disc cx cy
//  inner outer rgba", "stripes x y w h width rgba". A node turns with
//  "spin x|y|z degrees-a-second". A sound may be a "song seed n tempo t
//  bars b key k style drive|pulse|dark|calm [major]" instead of layers.
//  A shape gets every parameter of its shader that it does not set, at
//  the effect file's default.
//
//  A node of a user-interface screen says which element it is and, for a
//  button, whether it reacts, the event it raises and its tool tip:
//
//          node start
//              gui Button                  # plGui, plGuiType
//              guienabled true             # plGuiEnabled
//              guievent start              # plGuiEvent
//              guitooltip Start a new game # plGuiTooltip
//------------------------------------------------------------------------------
#include "kydata/description.h"
#include "kydata/imagedata.h"
#include "kydata/outputtree.h"
#include "kydata/sceneobject.h"
#include "kydata/songdata.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kydata
{
class MeshData;

class AssetCatalog
{
public:
    /// what the checks compare against: the material names of the material
    /// table and the shader aliases of the render path
    void SetMaterials(const std::set<std::string>& names) { this->materials = names; }
    void SetShaderAliases(const std::set<std::string>& names) { this->shaderAliases = names; }
    /// the picture of a shader's texture that a shape does not set: one
    /// white pixel, which the catalog writes
    static constexpr const char* WhiteTexture = "textures:system/white.png";
    /// a parameter of a shader with its default value, as a shape node's
    /// command sets it ("vector", "MatDiffuse", "1 1 1 1")
    struct ShaderParam
    {
        std::string kind;
        std::string name;
        std::string value;
    };
    /// the parameters of the shader of an alias: a shape that names none of
    /// them gets the default, so it never shows what the shape drawn before
    /// it with that shader set
    void SetShaderDefaults(const std::string& alias, const std::vector<ShaderParam>& params)
    {
        this->shaderDefaults[alias] = params;
    }
    /// the aliases whose shader reads the mesh's normals, and those whose
    /// shader works a face's normal out from its plane: meshes with
    /// "facets" (no normals) are drawn by no shader of the first kind, the
    /// others by none of the second
    void SetShaderNormals(const std::set<std::string>& reading, const std::set<std::string>& ofFaces)
    {
        this->normalReadingShaders = reading;
        this->faceNormalShaders = ofFaces;
    }

    /// takes in one description file
    void Read(const Description& description, Problems& problems);
    /// adds every asset's files and the sound and effect tables; the names
    /// the assets give each other are checked on the way
    void Write(OutputTree& tree, Problems& problems) const;

    /// whether a graphics resource name ("ships/fighter/model/hull") names
    /// a node of an object
    bool HasGraphics(const std::string& resource) const;
    bool HasComposite(const std::string& name) const { return this->composites.count(name) > 0; }
    bool HasSound(const std::string& name) const { return this->sounds.count(name) > 0; }
    bool HasEffect(const std::string& name) const { return this->effects.count(name) > 0; }

private:
    struct Asset
    {
        std::string file;
        Line block;
    };

    bool Unique(std::map<std::string, Asset>& assets, const std::string& kind, const std::string& file,
                const Line& block, Problems& problems);
    bool BuildMesh(const Asset& asset, MeshData& mesh, bool& text, Problems& problems) const;
    /// whether the mesh's faces share their corners ("facets")
    static bool HasFacets(const Asset& asset);
    /// the mesh as drawn, or as the physics collides with it (every face
    /// with corners of its own)
    void WriteMesh(const Asset& asset, OutputTree& tree, Problems& problems, bool drawn = true) const;
    /// a texture's size and its checked layers; false after a fault
    bool TexturePainting(const Asset& asset, int& w, int& h, std::vector<std::function<void(ImageData&)>>& layers,
                         Problems& problems) const;
    void WriteTexture(const Asset& asset, OutputTree& tree, Problems& problems) const;
    void WriteCubeMap(const Asset& asset, OutputTree& tree, Problems& problems) const;
    /// one checked layer of a texture, null after a fault
    std::function<void(ImageData&)> TextureLayer(const std::string& file, const Line& line, Problems& problems) const;
    bool ReadFbm(const std::string& file, const Line& line, ImageData::Fbm& fbm, Problems& problems) const;
    void WriteObject(const Asset& asset, OutputTree& tree, Problems& problems) const;
    void WriteNode(const std::string& file, const Line& line, SceneObject* node, Problems& problems) const;
    /// the animator of a "spin" line
    void WriteSpin(const std::string& file, const Line& line, SceneObject* node, Problems& problems) const;
    /// the user-interface attributes of a node's "gui..." lines
    void WriteGuiAttributes(const std::string& file, const Line& block, SceneObject* node, Problems& problems) const;
    /// a shape whose mesh has no normals ("facets") is drawn by a shader
    /// that reads none, and a smooth one by a shader that keeps its normals
    void CheckFacetsShader(const std::string& file, const Line& block, const Asset* mesh, const std::string& shader,
                           Problems& problems) const;
    void WriteComposite(const Asset& asset, OutputTree& tree, Problems& problems) const;
    void WriteSounds(OutputTree& tree, Problems& problems) const;
    bool ReadSong(const std::string& file, const Line& line, SongData::Settings& settings, Problems& problems) const;
    void WriteEffects(OutputTree& tree, Problems& problems) const;
    /// the node tree of an object description
    std::unique_ptr<SceneObject> BuildObject(const Asset& asset, Problems& problems) const;

    std::map<std::string, Asset> meshes;
    std::map<std::string, Asset> textures;
    std::map<std::string, Asset> cubeMaps;
    std::map<std::string, Asset> objects;
    std::map<std::string, Asset> composites;
    std::map<std::string, Asset> sounds;
    std::map<std::string, Asset> effects;
    std::set<std::string> materials;
    std::set<std::string> shaderAliases;
    std::map<std::string, std::vector<ShaderParam>> shaderDefaults;
    std::set<std::string> normalReadingShaders;
    std::set<std::string> faceNormalShaders;
};
}
#endif
