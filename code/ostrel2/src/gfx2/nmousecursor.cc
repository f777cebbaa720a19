//------------------------------------------------------------------------------
//  nMouseCursor
//------------------------------------------------------------------------------
#include "gfx2/nmousecursor.h"

nMouseCursor::nMouseCursor() : hotSpotX(0), hotSpotY(0)
{
}

// Copies through operator=, after the fields are set, so that its Clear() finds no texture.
nMouseCursor::nMouseCursor(const nMouseCursor& rhs) : hotSpotX(0), hotSpotY(0)
{
    *this = rhs;
}

nMouseCursor::~nMouseCursor()
{
    this->Clear();
}

// Self-assignment returns early, since Clear() would drop the file name and texture that are to be
// copied. The texture is shared: SetTexture() adds a reference, so each cursor releases its own.
nMouseCursor& nMouseCursor::operator=(const nMouseCursor& rhs)
{
    if (this == &rhs)
    {
        return *this;
    }
    this->Clear();
    n_assert(!this->refTexture.isvalid());
    this->filename = rhs.filename;
    this->hotSpotX = rhs.hotSpotX;
    this->hotSpotY = rhs.hotSpotY;
    if (rhs.refTexture.isvalid())
    {
        this->SetTexture(rhs.refTexture.get());
    }
    return *this;
}

// A different path releases a loaded texture; the same path keeps it.
void nMouseCursor::SetFilename(const char* path)
{
    n_assert(path);
    if (this->filename != path)
    {
        this->filename = path;
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
}

// Any held texture is released first. A null tex leaves the cursor without a texture.
void nMouseCursor::SetTexture(nTexture2* tex)
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
    if (tex)
    {
        tex->AddRef();
        this->refTexture = tex;
    }
}

void nMouseCursor::Unload()
{
    n_assert(this->IsLoaded());
    this->refTexture->Release();
    this->refTexture.invalidate();
}

void nMouseCursor::Clear()
{
    this->filename.Clear();
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
