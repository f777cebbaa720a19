#ifndef N_D3D9FONT_H
#define N_D3D9FONT_H
//------------------------------------------------------------------------------
//  nD3D9Font: a font of the image services' font library (FreeType faces
//  found through fontconfig; "Arial" resolves to a metric-compatible free
//  face). Its height is the description's times the gfx server's font
//  scale, at least the server's minimum height. A font file named in the
//  description is added to the library while the font is loaded. A font
//  the library cannot make (a height past what a face takes) does not load,
//  with a message.
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "kernel/nautoref.h"

#include <memory>

class nD3D9Server;

namespace platform
{
namespace d3dx
{
class Font;
}
}

class nD3D9Font : public nFont2
{
public:
    nD3D9Font();

    bool CanLoadAsync() const override;
    void OnLost() override;
    void OnRestored() override;

    /// the device font, null while unloaded
    platform::d3dx::Font* GetD3DFont() const { return this->d3dFont.get(); }
    /// 100 .. 800 for the description's weights, 0 for others
    static int D3DXWeight(nFontDesc::Weight weight);

protected:
    ~nD3D9Font() override;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    nAutoRef<nD3D9Server> refGfxServer;
    std::unique_ptr<platform::d3dx::Font> d3dFont;
    /// the font file as added to the library
    nString addedFile;
};

#endif
