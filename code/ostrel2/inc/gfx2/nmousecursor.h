#ifndef N_MOUSECURSOR_H
#define N_MOUSECURSOR_H
//------------------------------------------------------------------------------
//  nMouseCursor: the custom mouse cursor the gfx server keeps: an image
//  file, the texture made from it (held with one reference) and the hot
//  spot in pixels.
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nMouseCursor
{
public:
    nMouseCursor();
    nMouseCursor(const nMouseCursor& rhs);
    ~nMouseCursor();
    /// the target must hold no texture; it takes one more reference on the
    /// source's texture
    nMouseCursor& operator=(const nMouseCursor& rhs);

    /// a changed name drops a held texture
    void SetFilename(const char* path);
    const nString& GetFilename() const { return this->filename; }
    void SetHotspotX(int x) { this->hotSpotX = x; }
    int GetHotspotX() const { return this->hotSpotX; }
    void SetHotspotY(int y) { this->hotSpotY = y; }
    int GetHotspotY() const { return this->hotSpotY; }
    /// hold this texture (one reference is taken)
    void SetTexture(nTexture2* tex);
    /// a texture is held
    bool IsLoaded() const { return this->refTexture.isvalid(); }
    nTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }
    /// releases the held texture
    void Unload();
    /// no file, no texture
    void Clear();

private:
    nString filename;
    nRef<nTexture2> refTexture;
    int hotSpotX;
    int hotSpotY;
};

#endif
