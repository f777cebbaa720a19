#ifndef N_SCENESERVER_H
#define N_SCENESERVER_H
//------------------------------------------------------------------------------
//  nSceneServer: the per-frame scene collector and renderer at
//  /sys/servers/scene.
//
//  Per frame: BeginScene() with the viewer's world matrix; Attach() for the
//  render context of every visible object, which flattens the context's
//  node tree into groups (one per active transform node, in visiting order,
//  each with its model matrix); EndScene(); RenderScene() splits the groups
//  by what their nodes do (geometry into 64 buckets keyed by the render
//  path shader, lights, shadow casters, cameras), sorts the buckets and
//  walks the render path's section "default"; PresentScene().
//
//  The server owns the render path, opens it with the display and the
//  shadow server, and keeps every array's storage between frames: after
//  the first frames a frame allocates nothing. Groups are referred to by
//  16-bit indices, so a frame holds at most 65535 groups; contexts beyond
//  that are not attached (with a message).
//
//  Source files: nsceneserver.cc (frame), nsceneserver_render.cc (render
//  path walk, shadow pass, camera sections), nsceneserver_lightshadow.cc
//  (light scissors and clip planes, shadow lights, reflecting surfaces),
//  nsceneserver_debug.cc, nsceneserver_occlusion.cc, nsceneserver_cmds.cc.
//------------------------------------------------------------------------------
#include "kernel/nprofiler.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix44.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"
#include "renderpath/nrenderpath2.h"
#include "util/narray.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"
#include "util/nwatched.h"

class nAbstractCameraNode;
class nClass;
class nOcclusionQuery;
class nRenderContext;
class nRpPass;
class nRpPhase;
class nRpSection;
class nRpSequence;
class nSceneNode;

class nSceneServer : public nRoot
{
    N_DECLARE_SINGLETON(nSceneServer)
public:
    enum
    {
        /// nested groups of one tree
        MaxHierarchyDepth = 64,
        /// shader buckets: the first 64 shaders of the render path
        NUMBUCKETS = 64,
        /// groups of one frame (16-bit indices)
        MaxGroups = 65535,
        /// clip planes of one light: the faces of its box
        MaxLightClipPlanes = 6,
        /// fixed-function lights reaching one shape
        MaxFFPLights = 8,
        /// lights casting shadows in one frame
        MaxShadowLights = 4,
    };

    /// one visited transform node of an attached context
    struct Group
    {
        /// -1 for the first group of a render context
        int parentIndex;
        nRenderContext* renderContext;
        nSceneNode* sceneNode;
        matrix44 modelTransform;
        /// draws in per-light passes this frame
        int renderCount;
    };

    /// one light group of the frame
    struct LightInfo
    {
        ushort groupIndex;
        /// 0..1 screen space
        rectangle scissorRect;
        /// the light's channel in the shadow buffer
        vector4 shadowLightMask;
        /// inward planes of the light's box in clip space
        vector4 clipPlanes[MaxLightClipPlanes];
        int numClipPlanes;
    };

    nSceneServer();

    /// reads and opens the render path, the display and the shadow server
    virtual bool Open();
    virtual void Close();
    /// false when the frame cannot be drawn (device lost, server closed):
    /// the caller skips attach, render and present
    virtual bool BeginScene(const matrix44& viewer);
    /// attaches the context's node tree
    virtual void Attach(nRenderContext* renderContext);
    virtual void EndScene();
    virtual void RenderScene();
    virtual void PresentScene();
    /// opens a group for the node and lets it compute its model matrix
    virtual bool BeginGroup(nSceneNode* sceneNode, nRenderContext* renderContext);
    virtual void EndGroup();
    /// the model matrix of the group begun last
    void SetModelTransform(const matrix44& m);

    bool IsOpen() const { return this->isOpen; }
    bool IsInBeginScene() const { return this->inBeginScene; }
    /// the owned render path (material nodes find their shaders in it)
    nRenderPath2* GetRenderPath() { return &this->renderPath; }
    /// read at the next Open()
    void SetRenderPathFilename(const nString& name) { this->renderPath.SetFilename(name); }
    const nString& GetRenderPathFilename() const { return this->renderPath.GetFilename(); }

    // settings
    void SetObeyLightLinks(bool b) { this->obeyLightLinks = b; }
    bool GetObeyLightLinks() const { return this->obeyLightLinks; }
    void SetClipPlaneFencing(bool b) { this->clipPlaneFencing = b; }
    bool GetClipPlaneFencing() const { return this->clipPlaneFencing; }
    void SetRenderDebug(bool b) { this->renderDebug = b; }
    bool GetRenderDebug() const { return this->renderDebug; }
    void SetOcclusionQuery(bool b) { this->occlusionQuery = b; }
    bool GetOcclusionQuery() const { return this->occlusionQuery; }
    void SetGuiEnabled(bool b) { this->guiEnabled = b; }
    bool GetGuiEnabled() const { return this->guiEnabled; }
    void SetRenderCameras(bool b) { this->renderCameras = b; }
    bool GetRenderCameras() const { return this->renderCameras; }
    /// the render path section RenderScene walks, "default" unless a caller
    /// draws frames of its own kind (the loading screen)
    void SetRenderSection(const nString& name) { this->renderSection = name; }
    const nString& GetRenderSection() const { return this->renderSection; }

    // what the frame collected
    int GetNumGroups() const { return this->groupArray.Size(); }
    const Group& GetGroupAt(int index) const { return this->groupArray[index]; }
    /// the first group of each attached context that opened one
    int GetNumRootGroups() const { return this->rootArray.Size(); }
    int GetRootGroupAt(int index) const { return this->rootArray[index]; }
    const nArray<ushort>& GetBucket(int bucketIndex) const;
    int GetNumLights() const { return this->lightArray.Size(); }
    const LightInfo& GetLightAt(int index) const { return this->lightArray[index]; }
    int GetNumShadowLights() const { return this->shadowLightArray.Size(); }
    const LightInfo& GetShadowLightAt(int index) const { return this->shadowLightArray[index]; }
    const nArray<ushort>& GetShadowCasters() const { return this->shadowArray; }
    const nArray<ushort>& GetCameras() const { return this->cameraArray; }
    /// the reflecting surface chosen this frame, null when none
    nRenderContext* GetCameraRenderContext() const { return this->cameraRenderContext; }

    /// the shader bucket of a geometry node, -1 when it has none
    static int GetShaderBucketIndex(nSceneNode* node);

protected:
    ~nSceneServer() override;

    // frame steps
    void SplitNodes();
    void ValidateNodeResources();
    void ComputeLightScissorsAndClipPlanes();
    void SortNodes();

    // rendering by render path
    void RenderSection(nRpSection& section);
    void RenderPhaseLightModeOff(nRpPhase& phase);
    void RenderPhaseLightModeFFP(nRpPhase& phase);
    void RenderPhaseLightModeShader(nRpPhase& phase);
    /// the sequences of a phase over their buckets; light is the light of a
    /// per-light pass, else null
    void RenderBuckets(nRpPhase& phase, int numSequences, const LightInfo* light);
    /// one shape in the phase's light mode (nRpPhase::LightMode)
    void DrawShape(Group& shapeGroup, nRpSequence& sequence, int lightMode, const LightInfo* light);
    /// the fixed-function lights of a shape
    void ApplyFFPLights(Group& shapeGroup);
    void RenderShadow(nRpPass& pass);
    void RenderCameras();

    // lights, shadows, reflections
    void ComputeLightScissors(LightInfo& lightInfo);
    void ComputeLightClipPlanes(LightInfo& lightInfo);
    void ComputeShadowLights();
    bool IsShapeLitByLight(const Group& shapeGroup, const Group& lightGroup) const;
    void ResetLightScissorsAndClipPlanes();
    bool HasReflectionCameras(nSceneNode* sceneNode) const;
    float ComputeReflectionDistance(const Group& group) const;
    bool ChooseCameraRenderContext(const Group& group);
    /// the light's clip planes handed to the gfx server
    void ApplyClipPlanes(const LightInfo& lightInfo);

    // debug drawing and occlusion
    void DrawLightScissors();
    void RenderDebug();
    void RunOcclusionPass();
    void OcclusionTest(Group& group, const vector3& viewerPos);

    /// the camera node behind a node that has a camera
    static nAbstractCameraNode* CameraNode(nSceneNode* node);
    /// +1 on a counter and its watcher
    static void Count(int& counter, nWatched& watcher);

private:
    /// one bucket element being sorted: the keys and the group
    struct SortKey
    {
        int renderPri;
        const nSceneNode* sceneNode;
        float distSquared;
        ushort groupIndex;
    };
    static bool SortKeyLess(const SortKey& a, const SortKey& b);

    bool isOpen;
    bool inBeginScene;
    bool gfxServerInBeginScene;
    bool obeyLightLinks;
    bool clipPlaneFencing;
    bool renderDebug;
    bool occlusionQuery;
    bool guiEnabled;
    bool renderCameras;
    nString renderSection;
    bool ffpLightsSet;
    /// set while a context's tree opens more groups than a frame holds
    bool groupOverflow;
    bool groupOverflowReported;
    int stackDepth;

    nRenderPath2 renderPath;
    nClass* lightNodeClass;
    nClass* reqReflectClass;
    nClass* reqRefractClass;

    nFixedArray<int> groupStack;
    nArray<Group> groupArray;
    nArray<ushort> rootArray;
    nArray<LightInfo> lightArray;
    nArray<LightInfo> shadowLightArray;
    nArray<ushort> shadowArray;
    nArray<ushort> cameraArray;
    nFixedArray<nArray<ushort>> shapeBucket;
    /// scratch storage kept between frames
    nArray<SortKey> sortKeys;
    nArray<vector4> clipPlaneScratch;

    nRenderContext* cameraRenderContext;
    float cameraDistance;
    /// the viewer position of the last bucket sort
    vector3 sortViewerPos;

    nOcclusionQuery* occlusionQueryObject;

    nProfiler profFrame;
    nProfiler profAttach;
    nProfiler profValidateResources;
    nProfiler profSplitNodes;
    nProfiler profComputeScissors;
    nProfiler profSortNodes;
    nProfiler profRenderShadow;
    nProfiler profOcclusion;
    nProfiler profRenderPath;
    nProfiler profRenderCameras;

    int numInstanceGroups;
    int numInstances;
    int numOccluded;
    int numNotOccluded;
    nWatched watchNumInstanceGroups;
    nWatched watchNumInstances;
    nWatched watchNumOccluded;
    nWatched watchNumNotOccluded;
    nWatched watchGfxNumPrimitives;
    nWatched watchGfxDrawCalls;
    nWatched watchGfxFPS;
};

#endif
