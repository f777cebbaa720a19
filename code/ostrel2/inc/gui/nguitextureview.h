#ifndef N_GUITEXTUREVIEW_H
#define N_GUITEXTUREVIEW_H
//------------------------------------------------------------------------------
//  nGuiTextureView: one texture stretched over the widget, above its
//  brush, drawn untinted by the window's fade. Without a texture only the
//  brush shows.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "kernel/nref.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector4.h"

class nTexture2;

class nGuiTextureView : public nGuiWidget
{
public:
    nGuiTextureView();

    bool Render() override;

    /// null for none; the view does not keep the texture alive
    void SetTexture(nTexture2* tex) { this->refTexture = tex; }
    nTexture2* GetTexture() const { return this->refTexture.get_unsafe(); }

protected:
    ~nGuiTextureView() override;

    nRef<nTexture2> refTexture;
    vector4 color;
    rectangle uvRect;
};

#endif
