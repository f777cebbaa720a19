//------------------------------------------------------------------------------
//  nSkyNode: elements, states, times and the attach.
//------------------------------------------------------------------------------
#include "scene/nskynode.h"
#include "kernel/nkernelserver.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nshapenode.h"
#include "variable/nvariableserver.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nSkyNode, "ntransformnode")

namespace
{
// Indexed by ElementType, so the order must match the enum and the count must equal
// NumElementTypes; TypeToString and StringToType both read it.
const char* const TypeNames[nSkyNode::NumElementTypes] = {"sky", "sun", "light", "cloud", "star", "generic"};
// Shape elements without a mesh of their own get this mesh, each type a different group: sky 0,
// star 1, cloud 2, sun 3.
const char* const DefaultMesh = "meshes:examples/skyElements_s_0.o3d2";

/// a parameter's argument set only when the node has none yet, so values
/// from the object file win
void SetFloatUnset(nAbstractShaderNode* node, nShaderState::Param p, float v)
{
    if (!node->HasParam(p))
    {
        node->SetFloat(p, v);
    }
}

// As with SetFloatUnset, an argument already on the node is kept.
void SetVectorUnset(nAbstractShaderNode* node, nShaderState::Param p, const vector4& v)
{
    if (!node->HasParam(p))
    {
        node->SetVector(p, v);
    }
}

// Tested by the texture name rather than by HasParam; any texture already set is kept.
void SetTextureUnset(nAbstractShaderNode* node, nShaderState::Param p, const char* texName)
{
    if (!node->GetTexture(p))
    {
        node->SetTexture(p, texName);
    }
}

// The group index is set only together with the default mesh, so a node with its own mesh keeps
// its own group.
void SetMeshUnset(nShapeNode* node, int group)
{
    if (!node->GetMesh())
    {
        node->SetMesh(DefaultMesh);
        node->SetGroupIndex(group);
    }
}

// A shader already named on the node is kept.
void SetShaderUnset(nShapeNode* node, const char* shader)
{
    if (!node->GetShader())
    {
        node->SetShader(shader);
    }
}
}

// A new element is Generic with no states and no links, and with a refresh time of 0 seconds.
nSkyNode::SkyElement::SkyElement() :
    states(0, 16),
    type(Generic),
    links(0, 16),
    refreshTime(0.0f),
    lastRefresh(0.0f)
{
}

// The period defaults to 86400 seconds, and sunAngleRate to 360 spread over that period: 360 /
// 86400, about 0.0042 per second.
nSkyNode::nSkyNode() :
    elementArray(0, 16),
    timePeriode(86400.0f),
    timeFactor(24.0f),
    sunAngleRate(360.0f / 86400.0f),
    startTime(0.0f),
    skyTime(0.0f),
    lastGlobalTime(0.0f),
    timeOffset(0.0f),
    channelVarHandle(nVariable::InvalidHandle),
    float4Params(0, 16),
    floatParams(0, 16),
    intParams(0, 16)
{
    // The handle of the "time" variable is looked up once; without a variable server it stays
    // invalid and Attach asserts.
    if (nVariableServer::HasInstance())
    {
        this->channelVarHandle = nVariableServer::Instance()->GetVariableHandle("time");
    }
    this->SetLockViewer(true);
    // a file must create the elements and states before it names them
    this->saveFlags |= N_FLAG_SAVEUPSIDEDOWN;
}

nSkyNode::~nSkyNode()
{
}

const char* nSkyNode::TypeToString(ElementType type)
{
    // Precondition: type lies in 0 to NumElementTypes-1.
    n_assert2((type >= 0) && (type < nSkyNode::NumElementTypes), "(type >= 0) && (type < nSkyNode::NumElementTypes)");
    return TypeNames[type];
}

nSkyNode::ElementType nSkyNode::StringToType(const char* str)
{
    // Names compare exactly and case-sensitively; a string that matches none gives InvalidType,
    // which callers must handle.
    n_assert2(str, "str.Get()");
    static const ElementType order[] = {Sky, Sun, Light, Star, Cloud, Generic};
    for (ElementType type : order)
    {
        if (0 == strcmp(str, TypeNames[type]))
        {
            return type;
        }
    }
    return InvalidType;
}

//------------------------------------------------------------------------------
//  Elements
//------------------------------------------------------------------------------

nAbstractShaderNode* nSkyNode::FindChildNode(const char* path, const char* what, const char* caller)
{
    // Shared by elements and states: the path is looked up relative to this node, and the object
    // must be a direct child and a shader node. Each failure is logged with the calling method's
    // name and yields null.
    if (!path || !*path)
    {
        n_log_print("*** nSkyNode::%s(): no %s name given for '%s'\n", caller, what, this->GetFullName().Get());
        return nullptr;
    }
    // PushCwd makes the lookup relative to this node; the cwd is popped before any return.
    kernelServer->PushCwd(this);
    nRoot* obj = kernelServer->Lookup(path);
    kernelServer->PopCwd();
    if (!obj)
    {
        n_log_print("*** nSkyNode::%s(): '%s' has no %s node '%s'\n", caller, this->GetFullName().Get(), what, path);
        return nullptr;
    }
    // the saved form names the node by its name alone
    if (obj->GetParent() != this)
    {
        n_log_print("*** nSkyNode::%s(): the %s node '%s' is not a child of '%s'\n", caller, what, path,
                    this->GetFullName().Get());
        return nullptr;
    }
    // Only after both tests does the static cast below hold.
    if (!obj->IsA("nabstractshadernode"))
    {
        n_log_print("*** nSkyNode::%s(): the %s node '%s' of '%s' is a '%s', not a shader node\n", caller, what,
                    path, this->GetFullName().Get(), obj->GetClass()->GetName());
        return nullptr;
    }
    return static_cast<nAbstractShaderNode*>(obj);
}

int nSkyNode::FindElement(const char* name) const
{
    // A null name finds nothing.
    if (!name)
    {
        return -1;
    }
    // A linear search by node name; records whose node is gone are skipped, and when one node was
    // added twice only its first record is found.
    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        const nAbstractShaderNode* node = this->GetElement(i);
        if (node && (0 == strcmp(node->GetName(), name)))
        {
            return i;
        }
    }
    return -1;
}

int nSkyNode::FindElementOrWarn(const char* name, const char* caller) const
{
    // Gives the same result as FindElement and logs the caller when the name is missing.
    const int index = this->FindElement(name);
    if (-1 == index)
    {
        n_log_print("*** nSkyNode::%s(): '%s' has no element '%s'\n", caller, this->GetFullName().Get(),
                    name ? name : "");
    }
    return index;
}

bool nSkyNode::PrepareElement(ElementType type, nAbstractShaderNode* node)
{
    // Lights must be nlightnode instances and every other typed element an nshapenode; Generic
    // elements take any shader node and get no defaults.
    const char* requiredClass = (Light == type) ? "nlightnode" : "nshapenode";
    if ((Generic != type) && !node->IsInstanceOf(requiredClass))
    {
        n_log_print("*** nSkyNode::AddElement(): the %s element '%s' of '%s' must be an '%s', not a '%s'\n",
                    TypeToString(type), node->GetName(), this->GetFullName().Get(), requiredClass,
                    node->GetClass()->GetName());
        return false;
    }
    // Only the shape types use this pointer; it stays null for Light and Generic, which never
    // reach the shape calls below.
    nShapeNode* shape = (Light == type || Generic == type) ? nullptr : static_cast<nShapeNode*>(node);
    // Most arguments go through the Unset helpers, so values loaded from the object file win; the
    // few set directly are forced on every add.
    switch (type)
    {
    case Sky:
        SetMeshUnset(shape, 0);
        SetShaderUnset(shape, "sky");
        // Sky and cloud shapes are locked to the viewer and the sun is unlocked, each on every
        // add.
        shape->SetLockViewer(true);
        SetFloatUnset(node, nShaderState::Intensity0, 1.0f);
        SetFloatUnset(node, nShaderState::SunFlat, 0.0f);
        SetFloatUnset(node, nShaderState::SunRange, 1.0f);
        SetFloatUnset(node, nShaderState::SkyBottom, 0.0f);
        SetVectorUnset(node, nShaderState::Saturation, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::Brightness, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::TopColor, vector4(0.1f, 0.1f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::BottomColor, vector4(0.6f, 0.6f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::SunColor, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        break;
    case Sun:
    {
        SetMeshUnset(shape, 3);
        SetShaderUnset(shape, "sun");
        shape->SetLockViewer(false);
        SetTextureUnset(node, nShaderState::DiffMap0, "textures:environment/sun.dds");
        SetFloatUnset(node, nShaderState::Intensity0, 1.0f);
        SetVectorUnset(node, nShaderState::MatDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::Move, vector4(0.0f, 1.0f, 0.0f, 0.0f));
        SetVectorUnset(node, nShaderState::ScaleVector, vector4(1.0f, 1.0f, 1.0f, 1.5f));
        // The sun keeps the x and z of an existing four-float Position argument but always gets y
        // = -90; without one it takes (40, -90, 20, 0). Unlike the other defaults, it is always
        // written.
        vector4 position(40.0f, -90.0f, 20.0f, 0.0f);
        if (node->HasParam(nShaderState::Position) &&
            (nShaderState::Float4 == node->GetShaderArg(nShaderState::Position).GetType()))
        {
            position = node->GetShaderArg(nShaderState::Position).GetVector4();
            position.y = -90.0f;
        }
        node->SetVector(nShaderState::Position, position);
        SetVectorUnset(node, nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::LightDiffuse1, vector4(0.1f, 0.1f, 0.15f, 1.0f));
        break;
    }
    case Light:
        // the light node draws by its own type, not by the argument
        static_cast<nLightNode*>(node)->SetType(nLight::Directional);
        // LightType is forced to 1 on every add, overwriting a loaded value.
        node->SetInt(nShaderState::LightType, 1);
        SetVectorUnset(node, nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::LightSpecular, vector4(0.5f, 0.5f, 0.5f, 1.0f));
        SetVectorUnset(node, nShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.15f, 1.0f));
        SetVectorUnset(node, nShaderState::LightDiffuse1, vector4(0.3f, 0.3f, 0.3f, 1.0f));
        SetFloatUnset(node, nShaderState::LightRange, 5000.0f);
        // The local box is always reset to run from the origin to 5000 on each axis, the same
        // extent as the default LightRange.
        node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(5000.0f, 5000.0f, 5000.0f)));
        break;
    case Cloud:
        SetMeshUnset(shape, 2);
        SetShaderUnset(shape, "cloud");
        shape->SetLockViewer(true);
        SetTextureUnset(node, nShaderState::BumpMap0, "textures:environment/cloud_bump_ripple.dds");
        SetTextureUnset(node, nShaderState::DiffMap0, "textures:environment/cloud_map_cloudy.dds");
        SetTextureUnset(node, nShaderState::DiffMap1, "textures:environment/cloud_map_cloudy1.dds");
        // CullMode 1 and a zero CloudPos are forced on every add; the other cloud arguments are
        // only defaults.
        node->SetInt(nShaderState::CullMode, 1);
        SetFloatUnset(node, nShaderState::Map0uvRes, 1.0f);
        SetFloatUnset(node, nShaderState::Map1uvRes, 1.0f);
        SetVectorUnset(node, nShaderState::MatDiffuse, vector4(0.9f, 0.9f, 1.1f, 0.7f));
        SetVectorUnset(node, nShaderState::Move, vector4(0.2f, 0.1f, 0.15f, 0.08f));
        SetVectorUnset(node, nShaderState::CloudMod, vector4(0.0f, 1.0f, 0.0f, 0.0f));
        node->SetVector(nShaderState::CloudPos, vector4(0.0f, 0.0f, 0.0f, 0.0f));
        SetVectorUnset(node, nShaderState::CloudGrad, vector4(0.0f, 3.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::LightDiffuse1, vector4(0.1f, 0.1f, 0.15f, 1.0f));
        SetFloatUnset(node, nShaderState::SunRange, 1.0f);
        SetFloatUnset(node, nShaderState::Density, 0.0f);
        SetFloatUnset(node, nShaderState::Lightness, 0.2f);
        SetFloatUnset(node, nShaderState::Glow, 0.5f);
        SetVectorUnset(node, nShaderState::Position, vector4(1.0f, 3.0f, 1.0f, 0.0f));
        SetFloatUnset(node, nShaderState::Weight, 0.7f);
        break;
    case Star:
        SetMeshUnset(shape, 1);
        SetShaderUnset(shape, "stars");
        SetTextureUnset(node, nShaderState::DiffMap0, "textures:environment/stars_tile.dds");
        SetTextureUnset(node, nShaderState::DiffMap1, "textures:environment/stars_spread.dds");
        SetFloatUnset(node, nShaderState::Intensity0, 1.0f);
        SetVectorUnset(node, nShaderState::Saturation, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        SetVectorUnset(node, nShaderState::Brightness, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        break;
    // Generic elements get no defaults.
    default:
        break;
    }
    return true;
}

void nSkyNode::AddElement(ElementType type, const char* name)
{
    // An out-of-range type is added as Generic rather than refused.
    if ((type < 0) || (type >= NumElementTypes))
    {
        type = Generic;
    }
    nAbstractShaderNode* node = this->FindChildNode(name, "element", "AddElement");
    // A missing, misplaced or wrongly classed node adds nothing; each failure has already been
    // logged.
    if (!node || !this->PrepareElement(type, node))
    {
        return;
    }
    SkyElement element;
    element.refElement = node;
    element.type = type;
    // lastRefresh starts at the current sky time rather than at 0.
    element.lastRefresh = this->skyTime;
    // Nothing stops the same node being added twice; it then has two records.
    this->elementArray.Append(element);
}

void nSkyNode::NewElement(ElementType type, const char* name)
{
    // An element must be a direct child of this node, so empty names and names containing '/' are
    // refused before anything is created.
    if (!name || !*name || strchr(name, '/'))
    {
        n_log_print("*** nSkyNode::NewElement(): '%s' is no name for an element of '%s'\n", name ? name : "",
                    this->GetFullName().Get());
        return;
    }
    const char* className = (Light == type) ? "nlightnode" : "nshapenode";
    // The node is created as a child of this one, then looked up again by name and prepared as
    // usual by AddElement.
    kernelServer->PushCwd(this);
    nRoot* node = kernelServer->NewNoFail(className, name);
    kernelServer->PopCwd();
    if (node)
    {
        this->AddElement(type, name);
    }
}

void nSkyNode::DeleteElement(const char* name)
{
    const int index = this->FindElementOrWarn(name, "DeleteElement");
    if (-1 == index)
    {
        return;
    }
    // Only the record is erased; the links held by the remaining records are fixed below.
    this->elementArray.Erase(index);
    // links are indices: they follow the records that moved down
    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        nArray<int>& links = this->elementArray[i].links;
        for (int l = 0; l < links.Size(); l++)
        {
            // For example, erasing element 2 turns links [1, 2, 4] into [1, -1, 3]; -1 marks a
            // link whose target is gone.
            if (links[l] == index)
            {
                links[l] = -1;
            }
            else if (links[l] > index)
            {
                links[l]--;
            }
        }
    }
}

void nSkyNode::LinkTo(const char* name, const char* linkedName)
{
    const int index = this->FindElementOrWarn(name, "LinkTo");
    if (-1 == index)
    {
        return;
    }
    const int linked = this->FindElement(linkedName);
    // A missing target is logged but still appended as -1, the same mark that DeleteElement
    // leaves.
    if (-1 == linked)
    {
        n_log_print("*** nSkyNode::LinkTo(): '%s' has no element '%s' for '%s' to link to\n",
                    this->GetFullName().Get(), linkedName ? linkedName : "", name);
    }
    this->elementArray[index].links.Append(linked);
}

void nSkyNode::SetRefreshTime(const char* name, float seconds)
{
    const int index = this->FindElementOrWarn(name, "SetRefreshTime");
    if (-1 != index)
    {
        // The value is stored unchecked, in seconds.
        this->elementArray[index].refreshTime = seconds;
    }
}

nAbstractShaderNode* nSkyNode::GetElement(int index) const
{
    n_assert2((index >= 0) && (index < this->elementArray.Size()), "an element index");
    // The reference may no longer name a node; FindElement checks the result for null.
    return this->elementArray[index].refElement.get_unsafe();
}

int nSkyNode::GetElementType(int index) const
{
    n_assert2((index >= 0) && (index < this->elementArray.Size()), "an element index");
    return this->elementArray[index].type;
}

int nSkyNode::GetNumLinks(int index) const
{
    n_assert2((index >= 0) && (index < this->elementArray.Size()), "an element index");
    return this->elementArray[index].links.Size();
}

int nSkyNode::GetLink(int index, int linkIndex) const
{
    n_assert2((index >= 0) && (index < this->elementArray.Size()), "an element index");
    // Only the element index is asserted; linkIndex must be below GetNumLinks(index).
    return this->elementArray[index].links[linkIndex];
}

float nSkyNode::GetRefreshTime(int index) const
{
    n_assert2((index >= 0) && (index < this->elementArray.Size()), "an element index");
    return this->elementArray[index].refreshTime;
}

//------------------------------------------------------------------------------
//  States
//------------------------------------------------------------------------------

int nSkyNode::InsertState(SkyElement& element, nAbstractShaderNode* state, float time)
{
    // after the states of the same time, so equal times keep their order
    const int num = element.states.Size();
    // States stay sorted by time, and the new entry goes before the first later time: inserting 10
    // into times [0, 10, 20] lands at index 2, after the existing 10. Returns the entry's index.
    for (int i = 0; i < num; i++)
    {
        if (element.states[i].time > time)
        {
            element.states.Insert(i, StateEntry(state, time));
            return i;
        }
    }
    element.states.Append(StateEntry(state, time));
    return num;
}

int nSkyNode::AddState(const char* elementName, const char* statePath, float time)
{
    const int index = this->FindElementOrWarn(elementName, "AddState");
    if (-1 == index)
    {
        return -1;
    }
    // The state must also be a direct child shader node of this node; one node may be added as
    // several states.
    nAbstractShaderNode* state = this->FindChildNode(statePath, "state", "AddState");
    if (!state)
    {
        return -1;
    }
    // Returns the state's sorted index, or -1 on either failure above.
    return this->InsertState(this->elementArray[index], state, time);
}

void nSkyNode::RemoveState(const char* elementName, const char* stateName)
{
    const int index = this->FindElementOrWarn(elementName, "RemoveState");
    if (-1 == index)
    {
        return;
    }
    nArray<StateEntry>& states = this->elementArray[index].states;
    // Only the first entry with that node name is removed.
    for (int i = 0; i < states.Size(); i++)
    {
        const nAbstractShaderNode* node = states[i].refState.get_unsafe();
        if (node && stateName && (0 == strcmp(node->GetName(), stateName)))
        {
            states.Erase(i);
            return;
        }
    }
    n_log_print("*** nSkyNode::RemoveState(): the element '%s' of '%s' has no state '%s'\n", elementName,
                this->GetFullName().Get(), stateName ? stateName : "");
}

int nSkyNode::SetStateTime(int elementIndex, int stateIndex, float time)
{
    n_assert2((elementIndex >= 0) && (elementIndex < this->elementArray.Size()), "an element index");
    SkyElement& element = this->elementArray[elementIndex];
    n_assert2((stateIndex >= 0) && (stateIndex < element.states.Size()), "a state index");
    // A time that keeps the entry between its neighbours is written in place; a time equal to the
    // previous one is allowed, but a time equal to the next one is not.
    const bool afterPrev = (0 == stateIndex) || (time >= element.states[stateIndex - 1].time);
    const bool beforeNext =
        (stateIndex == element.states.Size() - 1) || (time < element.states[stateIndex + 1].time);
    if (afterPrev && beforeNext)
    {
        element.states[stateIndex].time = time;
        return stateIndex;
    }
    // moved by index, not by name: two entries may share a state node
    nAbstractShaderNode* state = element.states[stateIndex].refState.get_unsafe();
    // Otherwise the entry is taken out and sorted back in: with times [0, 10, 20], moving index 1
    // to 25 returns 2, and moving it to 20 also returns 2, after the old 20.
    element.states.Erase(stateIndex);
    return this->InsertState(element, state, time);
}

int nSkyNode::GetNumStates(int elementIndex) const
{
    n_assert2((elementIndex >= 0) && (elementIndex < this->elementArray.Size()), "an element index");
    return this->elementArray[elementIndex].states.Size();
}

nAbstractShaderNode* nSkyNode::GetState(int elementIndex, int stateIndex) const
{
    n_assert2((elementIndex >= 0) && (elementIndex < this->elementArray.Size()), "an element index");
    const nArray<StateEntry>& states = this->elementArray[elementIndex].states;
    n_assert2((stateIndex >= 0) && (stateIndex < states.Size()), "a state index");
    return states[stateIndex].refState.get_unsafe();
}

float nSkyNode::GetStateTime(int elementIndex, int stateIndex) const
{
    n_assert2((elementIndex >= 0) && (elementIndex < this->elementArray.Size()), "an element index");
    const nArray<StateEntry>& states = this->elementArray[elementIndex].states;
    n_assert2((stateIndex >= 0) && (stateIndex < states.Size()), "a state index");
    return states[stateIndex].time;
}

//------------------------------------------------------------------------------
//  Time
//------------------------------------------------------------------------------

void nSkyNode::SetTimePeriode(float seconds)
{
    // the sky time wraps at the period: it must be a positive number
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
    {
        // The negated compare also rejects NaN, and isfinite rejects infinity; a rejected value is
        // logged and the old period is kept.
        n_log_print("*** nSkyNode::SetTimePeriode(): '%s' keeps its period %g: %g is no positive period\n",
                    this->GetFullName().Get(), double(this->timePeriode), double(seconds));
        return;
    }
    this->timePeriode = seconds;
}

void nSkyNode::SetStartTime(float t)
{
    // timeOffset records the change from the previous start time: moving the start from 100 to 250
    // gives an offset of 150.
    this->timeOffset = t - this->startTime;
    this->startTime = t;
}

//------------------------------------------------------------------------------
//  Attach
//------------------------------------------------------------------------------

void nSkyNode::Attach(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert2(renderContext, "renderContext");
    // The handle is valid only when a variable server existed at construction.
    n_assert2(nVariable::InvalidHandle != this->channelVarHandle, "nVariable::InvalidHandle != this->channelVarHandle");
    nVariable* var = renderContext->GetVariable(this->channelVarHandle);
    n_assert2(var, "var");
    // The sky is updated from the context's "time" variable before the children attach.
    this->UpdateSky(var->GetFloat());
    // The flag is cleared before the transform node attaches, so the children are attached with a
    // context no longer marked to cast shadows.
    renderContext->ClearFlag(nRenderContext::CastShadows);
    nTransformNode::Attach(sceneServer, renderContext);
}
