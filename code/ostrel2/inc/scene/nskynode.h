#ifndef N_SKYNODE_H
#define N_SKYNODE_H
//------------------------------------------------------------------------------
//  nSkyNode: a transform node, locked to the viewer, that turns some of its
//  children into a sky running through a cyclic sky day.
//
//  Each child that takes part is an element (dome, sun, sun light, cloud
//  layer, star field or any shader node) with a list of states: shader
//  nodes, normally nSkyState children, placed at times of the sky day.
//  Every attach advances the sky time from the render context's "time"
//  variable and refreshes the elements that are due: their shader
//  arguments are blended between the two states around the sky time, the
//  sun, its light and the clouds move, and links let the dome, the light
//  and the clouds follow a sun or a light.
//
//  Elements and states are named by their nodes' names, so their nodes are
//  direct children of the sky node; the node saves its children before its
//  own commands, so a file creates them before it names them.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "kernel/nref.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"
#include "scene/ntransformnode.h"
#include "util/narray.h"
#include "variable/nvariable.h"

class nAbstractShaderNode;

class nSkyNode : public nTransformNode
{
public:
    enum ElementType
    {
        Sky = 0,
        Sun,
        Light,
        Cloud,
        Star,
        Generic,
        NumElementTypes,
        /// what StringToType() answers for a text of no type
        InvalidType = 7,
    };

    /// a state of an element: a shader node at a time of the sky day
    struct StateEntry
    {
        StateEntry() : time(0.0f) {}
        StateEntry(nAbstractShaderNode* node, float t) : refState(node), time(t) {}

        nRef<nAbstractShaderNode> refState;
        /// sky seconds
        float time;
    };

    struct SkyElement
    {
        SkyElement();

        nRef<nAbstractShaderNode> refElement;
        /// sorted by ascending time
        nArray<StateEntry> states;
        ElementType type;
        /// indices into the element array of the elements read from; -1
        /// entries are kept and ignored
        nArray<int> links;
        /// global seconds between two refreshes; 0 every update, -1 never
        float refreshTime;
        /// global time of the last refresh
        float lastRefresh;
    };

    nSkyNode();

    bool SaveCmds(nPersistServer* ps) override;
    /// advances the sky and refreshes its elements, then attaches as a
    /// transform node; the sky's light never casts shadows
    void Attach(nSceneServer* sceneServer, nRenderContext* renderContext) override;

    /// "sky", "sun", ...; the type must be one of the six
    static const char* TypeToString(ElementType type);
    /// exact comparison; InvalidType for a text of no type
    static ElementType StringToType(const char* str);

    /// the child of that name becomes an element of the type (InvalidType
    /// and above: Generic), its missing parameters set to the type's
    /// defaults; refused with a message when it does not exist, is no
    /// direct child or fails the type's class check
    void AddElement(ElementType type, const char* name);
    /// creates the child (a light node for Light, else a shape node) and
    /// adds it
    void NewElement(ElementType type, const char* name);
    /// forgets the element (its node stays); links to it become -1, later
    /// links move down with their elements
    void DeleteElement(const char* name);
    /// -1 when none is called so
    int FindElement(const char* name) const;
    /// a linked name of no element is stored as -1, with a message
    void LinkTo(const char* name, const char* linkedName);
    void SetRefreshTime(const char* name, float seconds);
    int GetNumElements() const { return this->elementArray.Size(); }
    /// null when the element's node died
    nAbstractShaderNode* GetElement(int index) const;
    int GetElementType(int index) const;
    int GetNumLinks(int index) const;
    int GetLink(int index, int linkIndex) const;
    float GetRefreshTime(int index) const;

    /// the state child after the element's states of the same or an
    /// earlier time; the new state's index, -1 (with a message) when the
    /// element or the state node does not exist
    int AddState(const char* elementName, const char* statePath, float time);
    void RemoveState(const char* elementName, const char* stateName);
    /// the state's new index: it moves when the time leaves its place
    int SetStateTime(int elementIndex, int stateIndex, float time);
    int GetNumStates(int elementIndex) const;
    /// null when the state's node died
    nAbstractShaderNode* GetState(int elementIndex, int stateIndex) const;
    float GetStateTime(int elementIndex, int stateIndex) const;

    void SetTimeFactor(float f) { this->timeFactor = f; }
    float GetTimeFactor() const { return this->timeFactor; }
    /// a period of 0 or less is refused with a message
    void SetTimePeriode(float seconds);
    float GetTimePeriode() const { return this->timePeriode; }
    /// the next update moves the sky time by the change of the start time
    void SetStartTime(float t);
    float GetStartTime() const { return this->startTime; }
    float GetSkyTime() const { return this->skyTime; }

protected:
    ~nSkyNode() override;

    /// the direct child of that name (or path) as a shader node, else null
    /// with a message naming what was looked for
    nAbstractShaderNode* FindChildNode(const char* path, const char* what, const char* caller);
    /// the element's index, else -1 with a message
    int FindElementOrWarn(const char* name, const char* caller) const;
    /// the element's checks and defaults; false when its class does not fit
    bool PrepareElement(ElementType type, nAbstractShaderNode* node);
    int InsertState(SkyElement& element, nAbstractShaderNode* state, float time);

    // the update (nskynode_update.cc)
    void UpdateSky(float globalTime);
    /// false, leaving the sky as it was, when the time is not a number or
    /// infinite
    bool AdvanceSkyTime(float globalTime);
    void RefreshElement(SkyElement& element, float globalTime, const vector3& eye);
    void FindStates(const SkyElement& element, float time, int& prev, int& next) const;
    float ComputeBlendFactor(const SkyElement& element, int prev, int next, float time) const;
    void BlendParams(const SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f);
    void UpdateDome(SkyElement& element);
    void UpdateSun(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f,
                   float globalTime);
    void UpdateLight(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f);
    void UpdateCloud(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f,
                     float globalTime, const vector3& eye);
    /// the element's node at a link, null for -1, an index outside the
    /// array, a dead node or another type
    nAbstractShaderNode* LinkedNode(int link, ElementType type) const;
    static vector3 AnglesToDirection(float x, float y, float z);
    static void OrientToCenter(nTransformNode* node);

    nArray<SkyElement> elementArray;
    float timePeriode;
    float timeFactor;
    /// degrees per sky second of a sun's "Move"
    float sunAngleRate;
    float startTime;
    float skyTime;
    float lastGlobalTime;
    /// the jump of the sky time the next update makes
    float timeOffset;
    nVariable::Handle channelVarHandle;

    /// the parameters a refresh blends, kept to spare allocations
    nArray<nShaderState::Param> float4Params;
    nArray<nShaderState::Param> floatParams;
    nArray<nShaderState::Param> intParams;
};

#endif
