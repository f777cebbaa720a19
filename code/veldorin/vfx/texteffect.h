#ifndef VFX_TEXTEFFECT_H
#define VFX_TEXTEFFECT_H
//------------------------------------------------------------------------------
//  VFX::TextEffect
//
//  A text floating over its position while it plays: every frame the
//  position is projected through the current level's camera and the text
//  is queued centred on that screen point, in the engine font of its name
//  (one the engine already made, such as the GUI's "GuiDefault").
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "kernel/nref.h"
#include "mathlib/vector.h"
#include "vfx/effect.h"

namespace VFX
{
class TextEffect : public Effect
{
    VL_DECLARE_CLASS(TextEffect)
public:
    TextEffect();
    virtual ~TextEffect();

    /// finds the font; a missing one is fatal
    void OnActivate() override;
    /// queues the text over the projected position
    void OnFrame() override;

    void SetText(const nString& t) { this->text = t; }
    const nString& GetText() const { return this->text; }
    void SetFontName(const nString& n) { this->fontName = n; }
    const nString& GetFontName() const { return this->fontName; }
    void SetColor(const vector4& c) { this->color = c; }
    const vector4& GetColor() const { return this->color; }

private:
    nRef<nFont2> refFont;
    nString text;
    nString fontName;
    vector4 color;
};
}
#endif
