#ifndef GRAPHICS_SERVER_H
#define GRAPHICS_SERVER_H
//------------------------------------------------------------------------------
//  Graphics::Server
//
//  Placeholder until the graphics layer is built: the singleton with the
//  settings the application hands over, its clock, the current level and
//  the frame counter. It runs its script hooks, opens the gfx server's
//  display with the display mode and feature set, pumps the window's
//  messages and presents a cleared frame per render.
//
//  The operations a frame or an open/close test watches are virtual as a
//  test seam: the recording doubles of tests/support/veldorin/recorders.h
//  note them. Keep them virtual when the layer is built.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "gfx2/ndisplaymode2.h"
#include "graphics/entity.h"
#include "graphics/level.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace Graphics
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    Server();
    virtual ~Server();

    /// set before Open
    void SetDisplayMode(const nDisplayMode2& mode) { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const { return this->displayMode; }
    /// empty keeps the scene server's own
    void SetRenderPath(const nString& path) { this->renderPath = path; }
    const nString& GetRenderPath() const { return this->renderPath; }
    /// empty lets the device choose
    void SetFeatureSet(const nString& name) { this->featureSet = name; }
    const nString& GetFeatureSet() const { return this->featureSet; }

    /// runs "OnGraphicsStartup"
    virtual bool Open();
    /// runs "OnGraphicsShutdown" and drops the level
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }

    /// null leaves no level
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.isvalid() ? this->curLevel.get() : 0; }

    /// false once the window asked to close
    virtual bool Trigger();
    /// needs a level; counts the frame
    virtual bool BeginRender();
    virtual void Render();
    virtual void RenderDebug();
    virtual void EndRender();
    int GetFrameCount() const { return this->frameCount; }

    /// seconds; the system time source sets both every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }

    /// appends the graphics entities inside the pick frustum: none yet
    virtual void GetEntitiesInFrustum(const vector3& lookAt, float fovDegrees, float aspect,
                              nArray<Ptr<Entity>>& entities);

private:

    nDisplayMode2 displayMode;
    bool isOpen;
    Ptr<Level> curLevel;
    int frameCount;
    nString renderPath;
    nString featureSet;
    double time;
    double frameTime;
};
}
#endif
