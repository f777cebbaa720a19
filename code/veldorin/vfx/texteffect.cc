//------------------------------------------------------------------------------
//  vfx/texteffect.cc
//------------------------------------------------------------------------------
#include "vfx/texteffect.h"
#include "gfx2/ngfxserver2.h"
#include "graphics/cameraentity.h"
#include "graphics/server.h"
#include "mathlib/rectangle.h"
#include "resource/nresourceserver.h"

VL_IMPLEMENT_CLASS(VFX::TextEffect, VFX::Effect)

namespace VFX
{
TextEffect::TextEffect() :
    text("No Text!"),
    fontName("GuiDefault"),
    color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

TextEffect::~TextEffect()
{
}

void TextEffect::OnActivate()
{
    Effect::OnActivate();
    // The font is only looked up among resources already made under fontName, never created here,
    // and a missing one stops at the assert.
    this->refFont = static_cast<nFont2*>(nResourceServer::Instance()->FindResource(this->fontName, nResource::Font));
    n_assert(this->refFont.isvalid());
}

void TextEffect::OnFrame()
{
    Effect::OnFrame();
    // A text effect that is not playing queues nothing this frame.
    if (!this->IsPlaying())
    {
        return;
    }
    // no current level counts as no camera
    Graphics::CameraEntity* cameraEntity = Graphics::Server::Instance()->GetCamera();
    n_assert(cameraEntity);
    const vector3 position = this->GetTransform().Translation();
    // The world position is taken as a point (w = 1) through the camera's view-projection, giving
    // clip coordinates.
    const vector4 p = cameraEntity->GetViewProjection().TransformVector4(vector4(position.x, position.y, position.z, 1.0f));
    // Dividing by w gives -1..1, which is mapped to 0..1 with y flipped so 0 is the top. For
    // example, (0.5, 0.5) becomes x 0.75, y 0.25.
    const float x = (p.x / p.w) * 0.5f + 0.5f;
    const float y = -(p.y / p.w) * 0.5f + 0.5f;

    nGfxServer2* gfxServer = nGfxServer2::Instance();
    gfxServer->SetFont(this->refFont.get());
    const vector2 extent = gfxServer->GetTextExtent(this->text);
    // The rectangle is centred on the projected point, so the top-left alignment below still draws
    // the text centred there.
    const rectangle rect(x - extent.x * 0.5f, y - extent.y * 0.5f, x + extent.x * 0.5f, y + extent.y * 0.5f);
    gfxServer->Text(this->text, this->color, rect, nFont2::Top | nFont2::Left, false);
}
}
