#ifndef UI_CANVAS_H
#define UI_CANVAS_H
//------------------------------------------------------------------------------
//  UI::Canvas
//
//  Placeholder until the user-interface layer is built: the root element a
//  window builds from its graphics resource. Without graphics it has no
//  graphics entity.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "graphics/entity.h"
#include "util/nstring.h"

namespace UI
{
class Canvas : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Canvas)
public:
    Canvas();
    virtual ~Canvas();

    void SetResourceName(const nString& name) { this->resName = name; }
    const nString& GetResourceName() const { return this->resName; }
    /// null: no graphics entity is made yet
    Graphics::Entity* GetGraphicsEntity() const { return 0; }

private:
    nString resName;
};
}
#endif
