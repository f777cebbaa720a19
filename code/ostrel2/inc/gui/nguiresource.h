#ifndef N_GUIRESOURCE_H
#define N_GUIRESOURCE_H
//------------------------------------------------------------------------------
//  nGuiResource: one brush of a skin: a rectangle of a texture in texture
//  pixels and the colour it is drawn with. The texture loads on first use
//  and goes again when the skin finds the brush undrawn at a frame's end.
//
//  A dynamic brush owns a render target of its size instead of a file.
//
//  Skins keep their brushes by value in an array; a copy holds its own
//  count of the texture, so the array may grow while textures are loaded.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector4.h"
#include "util/nstring.h"

class nTexture2;

class nGuiResource
{
public:
    nGuiResource();
    nGuiResource(const nGuiResource& rhs);
    /// unloads a loaded texture
    ~nGuiResource();
    nGuiResource& operator=(const nGuiResource& rhs);

    void SetName(const char* n);
    const nString& GetName() const { return this->name; }
    /// unloads a loaded texture first
    void SetTextureName(const char* n);
    const nString& GetTextureName() const { return this->texName; }
    /// x0, y0 top-left, x1, y1 bottom-right (exclusive), in texture pixels;
    /// the uv rectangle follows it again
    void SetAbsoluteRect(const rectangle& r)
    {
        this->absRect = r;
        this->uvFixed = false;
    }
    const rectangle& GetAbsoluteRect() const { return this->absRect; }
    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }
    void SetDynamic(bool b) { this->isDynamic = b; }
    bool IsDynamic() const { return this->isDynamic; }
    /// fetched since the skin's last check of unused brushes
    void SetUsed(bool b) { this->used = b; }
    bool IsUsed() const { return this->used; }

    /// a texture is held and valid
    bool IsLoaded() const;
    /// false when the gfx server makes no texture; a file that does not
    /// load is fatal
    bool Load();
    void Unload();
    /// loads first when needed; null when there is still no texture
    nTexture2* GetTexture();
    /// the brush rectangle in texture coordinates, v pointing up, with a
    /// half-texel inset on the left and top edges
    const rectangle& GetUvRect();
    /// a uv rectangle of its own (a slide's part of the texture), kept
    /// until the absolute rectangle changes
    void SetUvRect(const rectangle& uv);

private:
    bool IsValid() const { return this->IsLoaded(); }
    /// gives back the count held on the texture, loaded or not
    void ReleaseTexture();

    nString name;
    nString texName;
    rectangle absRect;
    rectangle uvRect;
    vector4 color;
    nRef<nTexture2> refTexture;
    bool isDynamic;
    bool used;
    /// the uv rectangle was set, not computed
    bool uvFixed;
};

#endif
