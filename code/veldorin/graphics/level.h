#ifndef GRAPHICS_LEVEL_H
#define GRAPHICS_LEVEL_H
//------------------------------------------------------------------------------
//  Graphics::Level
//
//  The graphics side of a loaded level: a tree of cells over the level's
//  box, every graphics entity of the level in the smallest cell that holds
//  it, and the camera it is seen through (its own default camera until
//  another is set). Each frame the level drops last frame's links, finds
//  the lights the camera sees, the shapes each of those lights reaches and
//  the shapes the camera sees (lights first, so a shape's box already holds
//  its shadows when the camera tests it), and renders through the camera.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "graphics/cameraentity.h"
#include "graphics/cell.h"
#include "graphics/entity.h"
#include "kernel/nprofiler.h"

namespace Graphics
{
class Level : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Level)
public:
    /// makes the default camera
    Level();
    /// drops the cell tree and the cameras
    virtual ~Level();

    /// the new root gets the default camera
    void SetRootCell(Cell* cell);
    /// fatal without a cell tree
    Cell* GetRootCell() const { return this->rootCell.get(); }
    /// the previous camera leaves its cell and is deactivated; the new one is
    /// attached like any entity (null leaves none)
    void SetCamera(CameraEntity* camera);
    /// null when none is set
    CameraEntity* GetCamera() const { return this->curCamera.isvalid() ? this->curCamera.get() : 0; }

    /// activates the entity and puts it into its cell
    void AttachEntity(Entity* entity);
    /// takes the entity out of its cell and deactivates it
    void RemoveEntity(Entity* entity);

    /// the links of this frame, then the scene begins; false: no frame
    bool BeginRender();
    /// the camera's entities attach their render contexts, then the scene
    /// is rendered
    void Render();
    /// the boxes of the shapes
    void RenderDebug();
    void EndRender();

private:
    Ptr<Cell> rootCell;
    Ptr<CameraEntity> defaultCamera;
    Ptr<CameraEntity> curCamera;
    nProfiler profFindVisibleLights;
    nProfiler profFindLitObjects;
    nProfiler profFindVisibleObjects;
    nProfiler profCameraRenderBefore;
    nProfiler profCameraRender;
    nProfiler profClearLinks;
};
}
#endif
