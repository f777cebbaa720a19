//------------------------------------------------------------------------------
//  nD3D9Font
//------------------------------------------------------------------------------
#include "gfx2/nd3d9font.h"
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/d3dx/font.h"
#include "platform/gfx/d3dx/fontlibrary.h"

N_IMPLEMENT_CLASS(nD3D9Font, "nfont2")

namespace d3dx = platform::d3dx;

nD3D9Font::nD3D9Font() :
    refGfxServer("/sys/servers/gfx")
{
}

nD3D9Font::~nD3D9Font()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nD3D9Font::CanLoadAsync() const
{
    return false;
}

// Any weight without its own case, including unknown values, maps to FW_DONTCARE.
int nD3D9Font::D3DXWeight(nFontDesc::Weight weight)
{
    switch (weight)
    {
    case nFontDesc::Thin: return d3dx::FW_THIN;
    case nFontDesc::Light: return d3dx::FW_LIGHT;
    case nFontDesc::Normal: return d3dx::FW_NORMAL;
    case nFontDesc::Bold: return d3dx::FW_BOLD;
    case nFontDesc::ExtraBold: return d3dx::FW_EXTRABOLD;
    default: return d3dx::FW_DONTCARE;
    }
}

// Registers the description's font file with the server's font library, if one is named, then
// creates the face from the scaled description. The state becomes Valid only on success.
bool nD3D9Font::LoadResource()
{
    n_assert(Unloaded == this->GetState());
    n_assert(!this->d3dFont);
    nD3D9Server* gfxServer = this->refGfxServer.get();
    d3dx::FontLibrary* library = gfxServer->GetFontLibrary();
    n_assert(library);

    if (this->fontDesc.GetFilename().IsValid())
    {
        // The mangled path is kept so that a failed load or an unload removes exactly the file
        // added here.
        this->addedFile = nFileServer2::Instance()->ManglePath(this->fontDesc.GetFilename());
        const int numFonts = library->AddFontFile(this->addedFile.Get());
        if (numFonts <= 0)
        {
            // the face is then looked for among the installed ones
            n_log_print("nD3D9Font: '%s' holds no font that can be read\n", this->addedFile.Get());
            this->addedFile.Clear();
        }
    }

    d3dx::FontDesc desc;
    const int scaled = int(float(this->fontDesc.GetHeight()) * gfxServer->GetFontScale());
    // The height is scaled by the server's font scale, truncated, then raised to its minimum.
    // Height 12 at scale 1.5 gives 18, and 13 gives 19; with a minimum of 20 both become 20.
    desc.height = n_max(scaled, gfxServer->GetFontMinHeight());
    desc.width = 0;
    desc.weight = D3DXWeight(this->fontDesc.GetWeight());
    desc.mipLevels = 0;
    desc.italic = this->fontDesc.GetItalic();
    desc.quality = this->fontDesc.GetAntiAliased() ? d3dx::ANTIALIASED_QUALITY : d3dx::NONANTIALIASED_QUALITY;
    desc.faceName = this->fontDesc.GetTypeFace().Get();
    std::string error;
    this->d3dFont = library->CreateFont(desc, &error);
    if (!this->d3dFont)
    {
        // a description from a data file (a height past what a face can
        // take) is refused like a missing file, not fatal
        n_log_print("nD3D9Font: '%s': %s\n", desc.faceName.c_str(), error.c_str());
        // Removing the added file leaves the library as it was before the load.
        if (this->addedFile.IsValid())
        {
            library->RemoveFontFile(this->addedFile.Get());
            this->addedFile.Clear();
        }
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nD3D9Font::UnloadResource()
{
    n_assert(Unloaded != this->GetState());
    n_assert(this->d3dFont);
    nD3D9Server* gfxServer = this->refGfxServer.get();
    // The server drops its current font before this font object goes, so it never holds a released
    // one.
    if (gfxServer->GetFont() == this)
    {
        gfxServer->SetFont(nullptr);
    }
    // its glyph pages die with it
    gfxServer->ForgetGlyphPages();
    this->d3dFont.reset();
    if (this->addedFile.IsValid())
    {
        const bool removed = gfxServer->GetFontLibrary()->RemoveFontFile(this->addedFile.Get());
        n_assert(removed);
        this->addedFile.Clear();
    }
    this->SetState(Unloaded);
}

void nD3D9Font::OnLost()
{
    // Only a created font changes state. The device-level work is left to OnLostDevice here and
    // OnResetDevice in OnRestored, which undoes it.
    if (this->d3dFont)
    {
        n_assert(Lost != this->GetState());
        this->d3dFont->OnLostDevice();
        this->SetState(Lost);
    }
}

void nD3D9Font::OnRestored()
{
    if (this->d3dFont)
    {
        n_assert(Lost == this->GetState());
        this->d3dFont->OnResetDevice();
        this->SetState(Valid);
    }
}
