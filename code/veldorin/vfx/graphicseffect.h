#ifndef VFX_GRAPHICSEFFECT_H
#define VFX_GRAPHICSEFFECT_H
//------------------------------------------------------------------------------
//  VFX::GraphicsEffect
//
//  Shows a graphics resource while it plays: a graphics entity in the
//  current graphics level, placed at the effect's transform and moving with
//  the game entity it follows. The effect table's templates are of this
//  class.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "graphics/entity.h"
#include "vfx/effect.h"

namespace VFX
{
class GraphicsEffect : public Effect
{
    VL_DECLARE_CLASS(GraphicsEffect)
public:
    GraphicsEffect();
    /// deactivates a waiting or playing effect
    virtual ~GraphicsEffect();

    /// creates the graphics entity and puts it into the current level
    void OnActivate() override;
    /// takes the graphics entity out of its level and lets it go
    void OnDeactivate() override;
    /// the graphics entity follows the effect's transform
    void OnFrame() override;

    /// the name a graphics entity loads
    void SetResourceName(const nString& n) { this->resourceName = n; }
    const nString& GetResourceName() const { return this->resourceName; }
    /// null unless playing
    Graphics::Entity* GetGraphicsEntity() const;

private:
    nString resourceName;
    Ptr<Graphics::Entity> graphicsEntity;
};
}
#endif
