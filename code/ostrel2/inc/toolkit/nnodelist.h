#ifndef N_NODELIST_H
#define N_NODELIST_H
//------------------------------------------------------------------------------
//  nNodeList: the preview scenes of the viewer tools. Each entry is a
//  transform node under /usr/scene with a render context of its own, into
//  which an object file is loaded; the GUI's browsers show these scenes and
//  the toolkit server changes their materials.
//
//  One instance; its owner creates it once the kernel, the variable server
//  and a script server for object files exist. Entries accumulate until
//  Clear(), which deletes /usr/scene with every preview below it and makes
//  a fresh one.
//
//  The render contexts are kept by value, index for index beside the
//  entries; a context's address holds until the next entry is added, which
//  is all a frame needs. Each carries "time" (the list's own handle) at
//  0.5, "one" at 1 and "wind" at (1, 0, 0, 0.5).
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "scene/nrendercontext.h"
#include "scene/ntransformnode.h"
#include "util/narray.h"
#include "util/nstring.h"
#include "variable/nvariable.h"

class nNodeList
{
    N_DECLARE_SINGLETON(nNodeList)
public:
    /// finds or makes /usr/scene
    nNodeList();
    /// tells the entries their contexts are gone; /usr/scene stays
    ~nNodeList();

    /// the entry's transform node
    nTransformNode* GetNodeAt(int index) const;
    /// the entry's render context; valid until the next entry is added
    nRenderContext& GetRenderContextAt(int index) const;
    int GetCount() const { return this->numElements; }

    /// a new empty entry /usr/scene/<name> (an existing object is reused)
    void AddNode(const nString& name);
    /// a new entry "<file name without extension>.<count>" holding the file
    void LoadObject(const nString& objPath);
    /// as LoadObject, and the entry is remembered with the joint
    void LoadObjectAtHardpoint(const nString& objPath, int jointIndex);
    /// the entry "default" holding the light stage
    void LoadLightStage();
    /// deletes every entry and makes /usr/scene afresh
    void Clear();

    /// the object file that lights the previews
    void SetLightStage(const nString& path) { this->lightStageFile = path; }
    const nString& GetLightStage() const { return this->lightStageFile; }
    /// whether LoadLightStage() loads one; on at construction
    void SetLightStageEnabled(bool b) { this->lightStageEnabled = b; }
    bool IsLightStageEnabled() const { return this->lightStageEnabled; }

    int GetNumHardpoints() const { return this->numHardpointObjects; }
    int GetHardpointJointAt(int index) const { return this->hardpointJoints[index]; }
    nTransformNode* GetHardpointNodeAt(int index) const;

    /// the handle of the entries' first variable ("time")
    nVariable::Handle GetVarHandle() const { return this->varHandle; }

private:
    /// the entry's name for the object file
    nString EntryName(const nString& objPath) const;
    /// loads the file into the newest entry and restarts the clock
    void LoadIntoLastNode(const nString& objPath);
    /// tells each entry's node that its context is gone, then drops them
    void DestroyEntries();

    nRef<nRoot> refUsrScene;
    nArray<nRef<nTransformNode>> refNodes;
    nArray<nRenderContext> renderContexts;
    int numElements;
    nVariable::Handle varHandle;
    bool lightStageEnabled;
    nString lightStageFile;
    int numHardpointObjects;
    nArray<int> hardpointJoints;
    nArray<nRef<nTransformNode>> hardpointNodes;
};

#endif
