//------------------------------------------------------------------------------
//  Face lookup through added files and fontconfig; FreeType faces.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/fontlibrary.h"

#include "platform/gfx/d3dx/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

namespace platform
{
namespace d3dx
{
namespace
{
// Requested weights from 600 up count as bold, both when scoring added faces and when deciding to
// embolden.
const int kBoldWeight = 600;

// Family names of added faces are compared in lower case, so "arial" and "Arial" match.
std::string Lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The library is held as shared_ptr<void> so that fonts can share it; this casts it back to
// FreeType's type.
FT_Library Ft(const std::shared_ptr<void>& library)
{
    return static_cast<FT_Library>(library.get());
}
}

FontLibrary::FontLibrary() {}

FontLibrary::~FontLibrary()
{
    // The FreeType library is not freed here: its shared_ptr deleter runs when the last holder,
    // this object or any font, lets it go.
    if (this->config)
    {
        FcConfigDestroy(static_cast<FcConfig*>(this->config));
    }
}

bool FontLibrary::Open(std::string* error)
{
    // A second Open returns at once.
    if (this->library)
    {
        return true;
    }
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0)
    {
        if (error) *error = "FreeType does not start";
        return false;
    }
    this->library = std::shared_ptr<void>(ft, [](void* p) { FT_Done_FreeType(static_cast<FT_Library>(p)); });
    // A missing fontconfig configuration is reported in error, yet Open still succeeds, and
    // FindSystemFace then finds nothing.
    this->config = FcInitLoadConfigAndFonts();
    if (!this->config)
    {
        // added font files still work without the system's fonts
        if (error) *error = "fontconfig configuration not loaded";
    }
    return true;
}

int FontLibrary::AddFontFile(const std::string& path)
{
    if (!this->library || path.empty())
    {
        return 0;
    }
    FT_Face face = nullptr;
    // Face index -1 only asks FreeType how many faces the file holds; that probe face is closed
    // right away.
    if (FT_New_Face(Ft(this->library), path.c_str(), -1, &face) != 0)
    {
        return 0;
    }
    const long faces = face->num_faces;
    FT_Done_Face(face);
    int count = 0;
    // Each face is opened by its index; at most 64 are read, and faces without a family name are
    // not listed.
    for (long i = 0; i < faces && i < 64; i++)
    {
        if (FT_New_Face(Ft(this->library), path.c_str(), i, &face) != 0)
        {
            continue;
        }
        if (face->family_name)
        {
            this->added.push_back({path, int(i), Lower(face->family_name), (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                   (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0});
            count++;
        }
        FT_Done_Face(face);
    }
    return count;
}

bool FontLibrary::RemoveFontFile(const std::string& path)
{
    const auto before = this->added.size();
    // Removes every face of the file; fonts already created keep the FT_Face they opened
    // themselves.
    this->added.erase(std::remove_if(this->added.begin(), this->added.end(),
                                     [&path](const AddedFace& f) { return f.path == path; }),
                      this->added.end());
    return this->added.size() != before;
}

bool FontLibrary::FindAddedFace(const std::string& faceName, int weight, bool italic, FaceMatch* match) const
{
    const std::string name = Lower(faceName);
    const bool wantBold = weight >= kBoldWeight;
    const AddedFace* best = nullptr;
    int bestScore = -1;
    for (const AddedFace& f : this->added)
    {
        if (f.family != name)
        {
            continue;
        }
        // A weight match scores 2 and a slant match 1, so weight wins: for bold italic, a bold
        // upright face (2) beats a regular italic one (1). On a tie, the face added first stays.
        const int score = (f.bold == wantBold ? 2 : 0) + (f.italic == italic ? 1 : 0);
        if (score > bestScore)
        {
            best = &f;
            bestScore = score;
        }
    }
    if (!best)
    {
        return false;
    }
    match->path = best->path;
    match->index = best->index;
    // The family reported is the name as asked, not the stored lower-case one.
    match->family = faceName;
    // FreeType styling makes up only what the chosen face lacks.
    match->embolden = wantBold && !best->bold;
    match->oblique = italic && !best->italic;
    return true;
}

bool FontLibrary::FindSystemFace(const std::string& faceName, int weight, bool italic, FaceMatch* match)
{
    if (!this->config)
    {
        return false;
    }
    auto* config = static_cast<FcConfig*>(this->config);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    // A weight of 0 is asked for as normal, and FcWeightFromOpenType maps the 100..900 scale onto
    // fontconfig's own.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution must run before FcFontMatch; this is where
    // fontconfig's alias rules rewrite the family.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
    {
        return false;
    }
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    int foundWeight = FC_WEIGHT_REGULAR;
    int foundSlant = FC_SLANT_ROMAN;
    FcBool scalable = FcFalse;
    // A result without a file path cannot be opened, so it counts as no match, and so does a face
    // that is not scalable.
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file && file[0];
    FcPatternGetString(found, FC_FAMILY, 0, &family);
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &foundWeight);
    FcPatternGetInteger(found, FC_SLANT, 0, &foundSlant);
    FcPatternGetBool(found, FC_SCALABLE, 0, &scalable);
    if (ok && scalable)
    {
        match->path = reinterpret_cast<const char*>(file);
        match->index = index;
        match->family = family ? reinterpret_cast<const char*>(family) : "";
        // Emboldening happens only when bold was asked for and the found face is lighter than
        // demibold; slanting happens only when the found face is upright, so an oblique face
        // counts as slanted.
        match->embolden = weight >= kBoldWeight && foundWeight < FC_WEIGHT_DEMIBOLD;
        match->oblique = italic && foundSlant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return ok && scalable;
}

bool FontLibrary::FindFace(const std::string& faceName, int weight, bool italic, FaceMatch* match,
                           std::string* error)
{
    if (!this->library)
    {
        if (error) *error = "font library not open";
        return false;
    }
    if (this->FindAddedFace(faceName, weight, italic, match))
    {
        return true;
    }
    // Added files come before system faces; after them the requested name, "DejaVu Sans" and
    // "sans-serif" are tried in turn, skipping an empty name.
    for (const std::string& name : {faceName, std::string("DejaVu Sans"), std::string("sans-serif")})
    {
        if (!name.empty() && this->FindSystemFace(name, weight, italic, match))
        {
            return true;
        }
    }
    if (error) *error = "no font face found for '" + faceName + "'";
    return false;
}

std::unique_ptr<Font> FontLibrary::CreateFont(const FontDesc& desc, std::string* error)
{
    FaceMatch match;
    if (!this->FindFace(desc.faceName, desc.weight, desc.italic, &match, error))
    {
        return nullptr;
    }
    FT_Face face = nullptr;
    // Each font opens its own FT_Face from the shared library, so later RemoveFontFile calls do
    // not touch it.
    if (FT_New_Face(Ft(this->library), match.path.c_str(), match.index, &face) != 0)
    {
        if (error) *error = "font file '" + match.path + "' cannot be opened";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font);
    font->facePath = match.path;
    font->family = match.family;
    // Init stores the face before it can fail, so on failure the unique_ptr closes the face along
    // with the font.
    if (!font->Init(this->library, face, desc, match.embolden, match.oblique, error))
    {
        return nullptr;
    }
    return font;
}
}
}
