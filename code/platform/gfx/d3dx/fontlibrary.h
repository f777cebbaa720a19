#ifndef PLATFORM_GFX_D3DX_FONTLIBRARY_H
#define PLATFORM_GFX_D3DX_FONTLIBRARY_H
//------------------------------------------------------------------------------
//  Where fonts come from: FreeType opens faces, fontconfig finds them by
//  name, weight and slant, and font files the program adds (the stand-in
//  of adding a font resource to the system) are searched first.
//
//  A face name fontconfig does not have resolves through its substitution
//  rules: "Arial" becomes a metric-compatible free face (Liberation Sans)
//  where one is installed; when nothing matches, "DejaVu Sans", then any
//  sans-serif face. A bold or italic request that only finds a regular
//  face is emboldened or slanted by FreeType.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/fontdesc.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace d3dx
{
class Font;

/// The face a description resolved to.
struct FaceMatch
{
    std::string path;
    int index = 0;
    std::string family;
    bool embolden = false;  ///< bold was asked for but the face is not
    bool oblique = false;   ///< italic was asked for but the face is upright
};

class FontLibrary
{
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Starts FreeType and loads the fontconfig configuration; false only
    /// when FreeType does not start. Without fontconfig only added files are
    /// found, and error says so.
    bool Open(std::string* error);
    bool IsOpen() const { return this->library != nullptr; }

    /// Adds the faces of a font file; the number added, 0 when the file
    /// holds no face FreeType can read.
    int AddFontFile(const std::string& path);
    /// Forgets a file added before; false when it was not added.
    bool RemoveFontFile(const std::string& path);

    /// The face for a name, a weight (100..900) and a slant.
    bool FindFace(const std::string& faceName, int weight, bool italic, FaceMatch* match, std::string* error);

    /// A font of the description; null with a reason when no face is found
    /// or the size is out of range.
    std::unique_ptr<Font> CreateFont(const FontDesc& desc, std::string* error);

private:
    struct AddedFace
    {
        std::string path;
        int index;
        std::string family;  ///< lower case
        bool bold;
        bool italic;
    };

    bool FindAddedFace(const std::string& faceName, int weight, bool italic, FaceMatch* match) const;
    bool FindSystemFace(const std::string& faceName, int weight, bool italic, FaceMatch* match);

    std::shared_ptr<void> library;
    void* config = nullptr;
    std::vector<AddedFace> added;
};
}
}
#endif
