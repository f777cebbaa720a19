#ifndef GRAPHICS_SERVER_H
#define GRAPHICS_SERVER_H
//------------------------------------------------------------------------------
//  Graphics::Server
//
//  The framework's graphics layer, one per process: opens the engine's
//  scene server (render path, window, device, shadows) and video server
//  with the display mode, render path and feature set the application hands
//  over, reads the animation table, holds the level being shown and runs
//  its frame. It keeps the frame counter and the graphics clock, publishes
//  nine visibility counters per frame at "/sys/var/veldo..." and answers
//  which shapes lie inside a pick frustum.
//
//  The operations a frame or an open/close test observes (Open, Close,
//  Trigger, the four frame steps, the pick query) are virtual as a test
//  seam: the recording doubles of tests/support/veldorin/recorders.h note
//  them.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "gfx2/ndisplaymode2.h"
#include "graphics/animtable.h"
#include "graphics/cameraentity.h"
#include "graphics/entity.h"
#include "graphics/level.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "util/nwatched.h"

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

    /// a scene server that cannot open is fatal
    virtual bool Open();
    /// drops the level
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }

    /// null leaves no level
    void SetLevel(Level* level);
    Level* GetLevel() const { return this->curLevel.isvalid() ? this->curLevel.get() : 0; }
    /// the current level's camera, null without a level
    CameraEntity* GetCamera() const;

    /// false once the window asked to close
    virtual bool Trigger();
    /// false when nothing is rendered this frame (dialog-box mode, or the
    /// scene cannot begin)
    virtual bool BeginRender();
    virtual void Render();
    virtual void RenderDebug();
    /// captures and presents the frame
    virtual void EndRender();
    int GetFrameCount() const { return this->frameCount; }

    /// seconds; the system time source sets both every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void SetFrameTime(double t) { this->frameTime = t; }
    double GetFrameTime() const { return this->frameTime; }

    /// per class: 10000 and 0 unless a table has an entry
    float GetMaxVisibleDistance(const Foundation::Rtti* rtti) const;
    float GetMinVisibleSize(const Foundation::Rtti* rtti) const;

    /// appends the shapes inside the frustum from the current camera's
    /// position towards lookAt; nothing without a level
    virtual void GetEntitiesInFrustum(const vector3& lookAt, float fovDegrees, float aspect,
                                      nArray<Ptr<Entity>>& entities);

    /// the visibility counters, added to by the cells
    void AddNumVisibleEntities(int entityType, int linkType, int n);
    void AddNumCellsVisited(int linkType, int n);
    void AddNumCellsOutside(int linkType, int n);
    void AddNumCellsVisible(int linkType, int n);

private:
    enum Counter
    {
        ShapesVisible = 0,
        LightVisible,
        ShapesLit,
        CellsVisitedCamera,
        CellsVisitedLight,
        CellsOutsideCamera,
        CellsOutsideLight,
        CellsVisibleCamera,
        CellsVisibleLight,
        NumCounters,
    };
    /// one class's value in a visibility table
    struct ClassValue
    {
        const Foundation::Rtti* rtti;
        float value;
    };
    static float Lookup(const nArray<ClassValue>& table, const Foundation::Rtti* rtti, float defaultValue);
    void Add(Counter counter, int n);
    /// gfx frame of a cleared black screen
    static void ShowEmptyFrame();

    nDisplayMode2 displayMode;
    bool isOpen;
    Ptr<Level> curLevel;
    Ptr<AnimTable> animTable;
    int frameCount;
    nString renderPath;
    nString featureSet;
    double time;
    double frameTime;
    nArray<ClassValue> maxVisibleDistances;
    nArray<ClassValue> minVisibleSizes;
    nWatched counters[NumCounters];
};
}
#endif
