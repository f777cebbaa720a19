#ifndef PLATFORM_GFX_SCREENDRAW_H
#define PLATFORM_GFX_SCREENDRAW_H
//------------------------------------------------------------------------------
//  Draws what the sprite and line batches of the image services leave
//  (vertices already in Direct3D 9 screen space) onto the device's current
//  render target, the way the D3DX sprite and line draw themselves:
//  alpha-blended, without depth test, culling or clip planes.
//
//  Every device state it touches (render states, program, declaration,
//  stream 0, indices, texture and sampler states of unit 0) is put back
//  afterwards, so a draw between the engine's own draws changes nothing
//  for them.
//
//  Glyph pages of the fonts become A8 textures of the device, uploaded
//  again when a page changes. ForgetPages() drops them (a font whose pages
//  they were is gone).
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/linebatch.h"
#include "platform/gfx/d3dx/spritebatch.h"
#include "platform/gfx/result.h"

#include <map>
#include <memory>
#include <string>

namespace platform
{
namespace d3dx
{
struct AtlasPage;
}
namespace gfx
{
class BaseTexture;
class Device;
class Program;
class Texture;
class VertexDeclaration;

class ScreenDraw
{
public:
    explicit ScreenDraw(Device* device);
    ~ScreenDraw();
    ScreenDraw(const ScreenDraw&) = delete;
    ScreenDraw& operator=(const ScreenDraw&) = delete;

    /// Makes the program and the declaration; false with the reason.
    bool Init(std::string* error);
    /// The runs of an ended sprite batch; a device texture's handle is its
    /// BaseTexture.
    Result DrawSprites(const d3dx::SpriteBatch& batch);
    /// The runs of an ended line batch.
    Result DrawLines(const d3dx::LineBatch& batch);
    /// Drops the textures of glyph pages.
    void ForgetPages();
    int NumPageTextures() const { return int(this->pages.size()); }

private:
    struct Saved;
    struct PageTexture
    {
        std::unique_ptr<Texture> texture;
        int width;
        int height;
        uint32_t version;
    };

    /// the device texture of a page, uploaded when it changed
    BaseTexture* PageTextureOf(const d3dx::AtlasPage& page);
    void Save(Saved& saved) const;
    void Restore(const Saved& saved);
    void SetStates(int mode);
    Result Draw(uint32_t type, const d3dx::ScreenVertex* vertices, int count);

    Device* device;
    std::unique_ptr<Program> program;
    std::unique_ptr<VertexDeclaration> declaration;
    int targetSizeLocation;
    int modeLocation;
    int textureLocation;
    std::map<const d3dx::AtlasPage*, PageTexture> pages;
};
}
}
#endif
