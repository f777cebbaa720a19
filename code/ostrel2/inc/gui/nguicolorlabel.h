#ifndef N_GUICOLORLABEL_H
#define N_GUICOLORLABEL_H
//------------------------------------------------------------------------------
//  nGuiColorLabel: its rectangle filled with a texture tinted by a colour
//  (the HUD's health bars, the swatches of the colour widgets). The texture
//  is the skin's prefix, the texture name and the skin's postfix; it is
//  held from OnShow to OnHide, and loaded at the first draw of a label that
//  was never shown. A disabled colour label is not drawn.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "util/nstring.h"

class nTexture2;

class nGuiColorLabel : public nGuiWidget
{
public:
    nGuiColorLabel();

    bool Render() override;
    void OnShow() override;
    void OnHide() override;

    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }
    /// takes effect at the next OnShow
    void SetTextureName(const char* name) { this->textureName = name; }
    const char* GetTextureName() const { return this->textureName.Get(); }
    /// the held texture, or null
    nTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }

protected:
    ~nGuiColorLabel() override;

    /// the texture of the current name, loaded; a file that does not load
    /// is fatal
    void LoadTexture();
    void ReleaseTexture();

    nRef<nTexture2> refTexture;
    nString textureName;
    vector4 color;
};

#endif
