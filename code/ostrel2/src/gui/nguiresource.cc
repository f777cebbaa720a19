//------------------------------------------------------------------------------
//  nGuiResource
//------------------------------------------------------------------------------
#include "gui/nguiresource.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"

// Starts with empty rectangles and an opaque white colour; uvFixed false means GetUvRect derives
// the UV rectangle from the texture size until SetUvRect is called.
nGuiResource::nGuiResource() :
    absRect(0.0f, 0.0f, 0.0f, 0.0f),
    uvRect(0.0f, 0.0f, 0.0f, 0.0f),
    color(1.0f, 1.0f, 1.0f, 1.0f),
    isDynamic(false),
    used(false),
    uvFixed(false)
{
}

// Delegating to the default constructor leaves refTexture invalid, so the ReleaseTexture call
// inside the assignment has nothing to drop.
nGuiResource::nGuiResource(const nGuiResource& rhs) :
    nGuiResource()
{
    *this = rhs;
}

nGuiResource::~nGuiResource()
{
    this->ReleaseTexture();
}

nGuiResource& nGuiResource::operator=(const nGuiResource& rhs)
{
    // Without this check a self-assignment would release its own texture first and then add a
    // reference to it.
    if (this != &rhs)
    {
        this->ReleaseTexture();
        this->name = rhs.name;
        this->texName = rhs.texName;
        this->absRect = rhs.absRect;
        this->uvRect = rhs.uvRect;
        this->color = rhs.color;
        this->isDynamic = rhs.isDynamic;
        this->used = rhs.used;
        this->uvFixed = rhs.uvFixed;
        // The texture is shared, not copied: the added reference matches the Release the copy's
        // destructor makes.
        if (rhs.refTexture.isvalid())
        {
            rhs.refTexture->AddRef();
            this->refTexture = rhs.refTexture.get();
        }
    }
    return *this;
}

void nGuiResource::SetName(const char* n)
{
    n_assert2(n, "a brush needs a name");
    this->name = n;
}

void nGuiResource::SetTextureName(const char* n)
{
    // Drops the texture loaded under the old name, so the next Load or GetTexture fetches the new
    // one.
    if (this->IsLoaded())
    {
        this->Unload();
    }
    this->texName = n;
}

bool nGuiResource::IsLoaded() const
{
    return this->refTexture.isvalid() && (nResource::Valid == this->refTexture->GetState());
}

bool nGuiResource::Load()
{
    n_assert(!this->IsValid());
    nGfxServer2* gfx = nGfxServer2::Instance();
    // A dynamic resource is a render target whose pixel size is taken from absRect.v1; any earlier
    // texture is released first and false is returned if creation fails.
    if (this->isDynamic)
    {
        this->ReleaseTexture();
        const int usage = 0x4b;
        nTexture2* tex = gfx->NewRenderTarget(nString(), int(this->absRect.v1.x), int(this->absRect.v1.y),
                                              nTexture2::X8R8G8B8, usage);
        this->refTexture = tex;
        return nullptr != tex;
    }
    n_assert(!this->texName.IsEmpty());
    // A texture object still held from an earlier call is reused and only reloaded if its state is
    // not Valid.
    if (!this->refTexture.isvalid())
    {
        nTexture2* tex = gfx->NewTexture(this->texName);
        if (nullptr == tex)
        {
            return false;
        }
        this->refTexture = tex;
    }
    nTexture2* tex = this->refTexture.get();
    if (nResource::Valid == tex->GetState())
    {
        return true;
    }
    tex->SetFilename(this->texName);
    // A failed load is fatal, so the method returns true on this path.
    if (!tex->Load())
    {
        n_fatal_error("nGuiResource: could not load texture %s!", this->texName.Get());
    }
    return true;
}

void nGuiResource::Unload()
{
    n_assert(this->IsValid());
    this->ReleaseTexture();
}

void nGuiResource::ReleaseTexture()
{
    if (this->refTexture.isvalid())
    {
        nTexture2* tex = this->refTexture.get();
        // The reference is invalidated before Release so it never points at a freed texture.
        this->refTexture.invalidate();
        tex->Release();
    }
}

// Loads lazily on first use; if Load fails the result is null.
nTexture2* nGuiResource::GetTexture()
{
    if (!this->IsLoaded())
    {
        this->Load();
    }
    return this->refTexture.get_unsafe();
}

const rectangle& nGuiResource::GetUvRect()
{
    nTexture2* tex = this->GetTexture();
    // SetUvRect has fixed the UV rectangle, so the texture size is ignored.
    if (this->uvFixed)
    {
        return this->uvRect;
    }
    const float w = tex ? float(tex->GetWidth()) : 0.0f;
    const float h = tex ? float(tex->GetHeight()) : 0.0f;
    // With no texture or a zero-sized one the previous uvRect is returned unchanged.
    if (w > 0.0f && h > 0.0f)
    {
        const rectangle& r = this->absRect;
        // V is flipped and half a texel is added to the left and top edges. For a 256x128 texture
        // and absRect (0,0)-(64,32): v0 = (0.5/256, 1-32/128) = (0.00195, 0.75), v1 = (64/256,
        // 1-0.5/128) = (0.25, 0.9961).
        this->uvRect.v0.x = (r.v0.x + 0.5f) / w;
        this->uvRect.v0.y = 1.0f - (r.v1.y / h);
        this->uvRect.v1.x = r.v1.x / w;
        this->uvRect.v1.y = 1.0f - ((r.v0.y + 0.5f) / h);
    }
    return this->uvRect;
}

void nGuiResource::SetUvRect(const rectangle& uv)
{
    // Setting uvFixed stops every later GetUvRect from recomputing the rectangle.
    this->uvRect = uv;
    this->uvFixed = true;
}
