//------------------------------------------------------------------------------
//  nGuiColorLabel
//------------------------------------------------------------------------------
#include "gui/nguicolorlabel.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "kernel/nkernelserver.h"

// Registers nGuiColorLabel as a subclass of nguiwidget. It draws a texture tinted with its colour.
N_IMPLEMENT_CLASS(nGuiColorLabel, "nguiwidget")

nGuiColorLabel::nGuiColorLabel() :
    textureName("white"),
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

nGuiColorLabel::~nGuiColorLabel()
{
    this->ReleaseTexture();
}

void nGuiColorLabel::LoadTexture()
{
    // Any texture already held is released first, so loading again never keeps two references.
    this->ReleaseTexture();
    nString path;
    // With a skin, the path is textureName wrapped in the skin's texture prefix and postfix.
    // Without one, it is textureName alone.
    if (nGuiSkin* skin = nGuiServer::Instance()->GetSkin())
    {
        path = skin->GetTexturePrefix();
        path.Append(this->textureName);
        path.Append(skin->GetTexturePostfix());
    }
    else
    {
        path = this->textureName;
    }
    nTexture2* tex = nGfxServer2::Instance()->NewTexture(path);
    if (nullptr == tex)
    {
        // a gfx server without textures: nothing to draw
        return;
    }
    // A texture that is already valid is reused as it is. A failed load releases it and is fatal.
    if (nResource::Valid != tex->GetState())
    {
        tex->SetFilename(path);
        if (!tex->Load())
        {
            tex->Release();
            n_fatal_error("nGuiColorLabel: failed to load texture '%s'!\n", path.Get());
        }
    }
    this->refTexture = tex;
}

void nGuiColorLabel::ReleaseTexture()
{
    // Releases the reference taken in LoadTexture once, then invalidates it so that further calls
    // do nothing.
    if (this->refTexture.isvalid())
    {
        this->refTexture->Release();
        this->refTexture.invalidate();
    }
}

void nGuiColorLabel::OnShow()
{
    nGuiWidget::OnShow();
    this->LoadTexture();
}

void nGuiColorLabel::OnHide()
{
    this->ReleaseTexture();
    nGuiWidget::OnHide();
}

bool nGuiColorLabel::Render()
{
    if (!this->shown || !this->IsEnabled())
    {
        // A hidden or disabled label draws nothing and returns false.
        return false;
    }
    if (!this->refTexture.isvalid())
    {
        // created under a shown window, never shown itself
        this->LoadTexture();
    }
    if (nTexture2* tex = this->refTexture.get_unsafe())
    {
        // The whole texture (uv 0..1) is stretched over the widget's screen rectangle and tinted
        // by color.
        nGuiServer::Instance()->DrawTexture(this->GetScreenSpaceRect(), rectangle(0.0f, 0.0f, 1.0f, 1.0f),
                                            this->color, tex);
    }
    return true;
}
