#ifndef N_GFXSERVER2_H
#define N_GFXSERVER2_H
//------------------------------------------------------------------------------
//  nGfxServer2: the abstract rendering device server; the device servers
//  derive from it and it is reached through its singleton.
//  Placeholder until its subsystem is built: text drawing only notes the
//  text it was given.
//------------------------------------------------------------------------------
#include "gfx2/ncamera2.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/line.h"
#include "mathlib/matrix.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

class nGfxServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nGfxServer2)
public:
    /// text render flags, combinable
    enum
    {
        Center = 4,
        VCenter = 32,
        NoClip = 64,
    };

    nGfxServer2();

    /// draws the text in the rectangle (relative screen coordinates);
    /// between the scene server's BeginScene and EndScene
    virtual void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags);

    /// the current camera's projection; the view is the View transform
    virtual void SetCamera(const nCamera2& cam) { this->camera = cam; }
    nCamera2& GetCamera() { return this->camera; }
    /// the world-to-camera matrix; its inverse places the eye in the world
    void SetViewTransform(const matrix44& view);
    const matrix44& GetViewTransform() const { return this->view; }
    const matrix44& GetInvViewTransform() const { return this->invView; }
    /// the world-space ray of that length from the eye's near plane
    /// through the screen position (0..1, y downward)
    virtual line3 ComputeWorldMouseRay(const vector2& mousePos, float length);

protected:
    ~nGfxServer2() override;

private:

    nCamera2 camera;
    matrix44 view;
    matrix44 invView;
};

#endif
