//------------------------------------------------------------------------------
//  nGuiTextureView
//------------------------------------------------------------------------------
#include "gui/nguitextureview.h"
#include "gfx2/ntexture2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

// Draws the widget's default brush and then, if a texture is set, that texture stretched over the
// widget's screen rectangle. uvRect selects the part of the texture to show, and color tints it.
// The GUI server's global colour is forced to white around the texture draw and restored
// afterwards.
N_IMPLEMENT_CLASS(nGuiTextureView, "nguiwidget")

nGuiTextureView::nGuiTextureView() :
    color(1.0f, 1.0f, 1.0f, 1.0f),
    uvRect(0.0f, 0.0f, 1.0f, 1.0f)
{
}

nGuiTextureView::~nGuiTextureView()
{
    // Drops the texture reference held by this view when the widget is destroyed.
    this->refTexture.invalidate();
}

bool nGuiTextureView::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* gui = nGuiServer::Instance();
    const rectangle screen = this->GetScreenSpaceRect();
    gui->DrawBrush(screen, this->defaultBrush);
    nTexture2* tex = this->refTexture.get_unsafe();
    // Without a texture only the brush is drawn, and the call still counts as rendered.
    if (nullptr == tex)
    {
        return true;
    }
    // The global colour is saved and set to white so that only this view's color tints the
    // texture. Restoring it keeps later widgets unaffected.
    const vector4 saved = gui->GetGlobalColor();
    gui->SetGlobalColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    gui->DrawTexture(screen, this->uvRect, this->color, tex);
    gui->SetGlobalColor(saved);
    return true;
}
