#ifndef N_GUISLIDE_H
#define N_GUISLIDE_H
//------------------------------------------------------------------------------
//  nGuiSlide: a label whose brush shows a chosen part of its texture. The
//  part is set on the skin's brush itself, so every widget drawing that
//  brush shows it; the slide show moves it every frame.
//------------------------------------------------------------------------------
#include "gui/nguilabel.h"
#include "mathlib/vector4.h"

class nGuiSlide : public nGuiLabel
{
public:
    nGuiSlide();

    /// left, top, right, bottom in texture coordinates (v up, as the brush
    /// gives them); false, changing nothing, without a default brush the
    /// skins have
    bool SetUvRect(const rectangle& uv);
    /// the colour of the skin's brush itself, like the uv rectangle; false,
    /// changing nothing, without a default brush the skins have
    bool SetBrushColor(const vector4& c);

protected:
    ~nGuiSlide() override;
};

#endif
