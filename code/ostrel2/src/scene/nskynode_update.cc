//------------------------------------------------------------------------------
//  nSkyNode: the update run at every attach. The sky time advances, then
//  each due element gets its shader arguments blended between the states
//  around the sky time and does the work of its type.
//------------------------------------------------------------------------------
#include "scene/nskynode.h"
#include "gfx2/ngfxserver2.h"
#include "mathlib/matrix44.h"
#include "mathlib/polar.h"
#include "scene/nabstractshadernode.h"

#include <cmath>

namespace
{
const float DegToRad = 0.017453292f;

/// whether the node has an argument of that type for the parameter
bool HasArg(const nAbstractShaderNode* node, nShaderState::Param p, nShaderState::Type type)
{
    // The type must also match, so a parameter set with another argument type counts as absent.
    return node->HasParam(p) && (type == node->GetShaderArg(p).GetType());
}

/// the node's Float4 argument, else the fallback
vector4 VectorOr(const nAbstractShaderNode* node, nShaderState::Param p, const vector4& fallback)
{
    return HasArg(node, p, nShaderState::Float4) ? node->GetShaderArg(p).GetVector4() : fallback;
}

/// the node's argument, else the other node's: blending takes one state's
/// value for a parameter only that state sets
nShaderArg ArgOf(const nAbstractShaderNode* first, const nAbstractShaderNode* second, nShaderState::Param p,
                 nShaderState::Type type)
{
    return HasArg(first, p, type) ? first->GetShaderArg(p) : second->GetShaderArg(p);
}

void AddOnce(nArray<nShaderState::Param>& list, nShaderState::Param p)
{
    // Keeps the list free of duplicates, so a parameter set by both states is blended once.
    if (-1 == list.FindIndex(p))
    {
        list.Append(p);
    }
}

void RemoveParam(nArray<nShaderState::Param>& list, nShaderState::Param p)
{
    const int index = list.FindIndex(p);
    if (-1 != index)
    {
        list.Erase(index);
    }
}

/// a blend of the previous state's value (or the node's own) with the
/// next state's (or the node's own)
vector4 BlendOwn(const nAbstractShaderNode* node, const nAbstractShaderNode* prev, const nAbstractShaderNode* next,
                 nShaderState::Param p, float f)
{
    // The element's own value serves as the fallback for either state; with no own value the
    // fallback is zero.
    const vector4 own = VectorOr(node, p, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    return VectorOr(prev, p, own) * (1.0f - f) + VectorOr(next, p, own) * f;
}
}

// Advances the sky time, works out the eye position, then refreshes each due element. timeOffset
// is cleared at the end, so UpdateSun and UpdateCloud add it only once.
void nSkyNode::UpdateSky(float globalTime)
{
    // an undefined time would spread into every element for good
    if (!this->AdvanceSkyTime(globalTime))
    {
        return;
    }

    // the viewer's position: -(t x inverse(R)) of the view matrix
    const matrix44& view = nGfxServer2::Instance()->GetTransform(nGfxServer2::View);
    matrix44 rotation = view;
    // The translation is cleared so only the rotation is inverted.
    rotation.SetTranslation(vector3(0.0f, 0.0f, 0.0f));
    rotation.Invert();
    const vector3 eye = -rotation.TransformDirection(view.Translation());

    for (int i = 0; i < this->elementArray.Size(); i++)
    {
        SkyElement& element = this->elementArray[i];
        if (globalTime < element.lastRefresh)
        {
            // the global time went back: due now
            element.lastRefresh = globalTime - element.refreshTime;
        }
        // A refreshTime of -1 turns refreshing off. Otherwise an element is due once lastRefresh +
        // refreshTime <= globalTime. With refreshTime 0.5 and lastRefresh 10, it is skipped at
        // 10.4 and refreshed at 10.5; a refreshTime of 0 refreshes at every update.
        if ((-1.0f == element.refreshTime) || (element.lastRefresh + element.refreshTime > globalTime))
        {
            continue;
        }
        this->RefreshElement(element, globalTime, eye);
        // This is set only after the refresh, because UpdateSun and UpdateCloud measure the
        // elapsed time as globalTime - lastRefresh.
        element.lastRefresh = globalTime;
    }
    this->timeOffset = 0.0f;
}

bool nSkyNode::AdvanceSkyTime(float globalTime)
{
    if (!std::isfinite(globalTime))
    {
        return false;
    }
    const float dt = globalTime - this->lastGlobalTime;
    // lastGlobalTime moves on even when the new sky time turns out non-finite, so the next delta
    // starts from here.
    this->lastGlobalTime = globalTime;
    // For example, dt 2, factor 0.5, offset 0, skyTime 23 and period 24 give 24, which the
    // remainder turns into 0.
    float s = dt * this->timeFactor + this->timeOffset + this->skyTime;
    if (!std::isfinite(s))
    {
        this->timeOffset = 0.0f;
        return false;
    }
    // one remainder instead of adding periods one by one: a time far below
    // 0 costs no more than any other
    s = std::fmod(s, this->timePeriode);
    if (s < 0.0f)
    {
        // fmod keeps the sign, so a negative result is moved up by one period. For example, -5
        // with period 24 becomes 19. The second fmod catches a tiny negative value whose sum with
        // the period rounds to exactly the period, giving 0.
        s = std::fmod(s + this->timePeriode, this->timePeriode);
    }
    this->skyTime = s;
    return true;
}

void nSkyNode::RefreshElement(SkyElement& element, float globalTime, const vector3& eye)
{
    nAbstractShaderNode* node = element.refElement.get_unsafe();
    // An element without a node or without states is left unchanged.
    if (!node || (0 == element.states.Size()))
    {
        return;
    }
    int prevIndex = 0;
    int nextIndex = 0;
    // This finds the pair around skyTime when the states are in ascending time order. With times
    // 6, 12 and 18, a time of 14 gives 1 and 2, and 20 gives 2 and 0.
    this->FindStates(element, this->skyTime, prevIndex, nextIndex);
    const float f = this->ComputeBlendFactor(element, prevIndex, nextIndex, this->skyTime);
    nAbstractShaderNode* prev = element.states[prevIndex].refState.get_unsafe();
    nAbstractShaderNode* next = element.states[nextIndex].refState.get_unsafe();
    if (!prev || !next)
    {
        // a state node that died leaves nothing to blend with
        return;
    }
    this->BlendParams(element, prev, next, f);
    switch (element.type)
    {
    case Sky:
        this->UpdateDome(element);
        break;
    case Sun:
        this->UpdateSun(element, prev, next, f, globalTime);
        break;
    case Light:
        this->UpdateLight(element, prev, next, f);
        break;
    case Cloud:
        this->UpdateCloud(element, prev, next, f, globalTime, eye);
        break;
    default:
        break;
    }
}

void nSkyNode::FindStates(const SkyElement& element, float time, int& prev, int& next) const
{
    const int n = element.states.Size();
    for (int i = 0; i < n; i++)
    {
        if (element.states[i].time <= time)
        {
            // The last state pairs with the first, which wraps into the next period.
            if (i == n - 1)
            {
                prev = i;
                next = 0;
                return;
            }
            if (element.states[i + 1].time > time)
            {
                prev = i;
                next = i + 1;
                return;
            }
        }
    }
    // before every state: the last one of the previous sky day
    prev = n - 1;
    next = 0;
}

// When the next state's time is not later, it is moved one period on. With period 24, prev 18 and
// next 6, a time of 20 gives tn 30, d 2 and factor 2/12. A time of 3 gives d 3 - 18 + 24 = 9 and
// factor 0.75. A single state pairs with itself over a full period.
float nSkyNode::ComputeBlendFactor(const SkyElement& element, int prev, int next, float time) const
{
    const float tp = element.states[prev].time;
    float tn = element.states[next].time;
    if (tp >= tn)
    {
        tn += this->timePeriode;
    }
    float d = time - tp;
    if (d < 0.0f)
    {
        d += this->timePeriode;
    }
    const float span = tn - tp;
    // state times a whole period apart leave no span to blend over
    return (span > 0.0f) ? d / span : 0.0f;
}

void nSkyNode::BlendParams(const SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f)
{
    // The three lists are cleared on each call and then hold the union of parameters either state
    // sets, grouped by argument type.
    this->float4Params.Clear();
    this->floatParams.Clear();
    this->intParams.Clear();
    const nAbstractShaderNode* states[] = {prev, next};
    for (const nAbstractShaderNode* state : states)
    {
        const nShaderParams& params = state->GetShaderParams();
        for (int i = 0; i < params.GetNumValidParams(); i++)
        {
            const nShaderState::Param p = params.GetParamByIndex(i);
            switch (params.GetArgByIndex(i).GetType())
            {
            case nShaderState::Float4:
                AddOnce(this->float4Params, p);
                break;
            case nShaderState::Float:
                AddOnce(this->floatParams, p);
                break;
            case nShaderState::Int:
                AddOnce(this->intParams, p);
                break;
            default:
                break;
            }
        }
    }
    // computed by the type's own step
    if (Sun == element.type)
    {
        RemoveParam(this->float4Params, nShaderState::Position);
    }
    else if (Cloud == element.type)
    {
        RemoveParam(this->float4Params, nShaderState::Move);
    }

    nAbstractShaderNode* node = element.refElement.get_unsafe();
    for (int i = 0; i < this->float4Params.Size(); i++)
    {
        const nShaderState::Param p = this->float4Params[i];
        // a comes from prev unless only next has the parameter, and b the other way round. A
        // parameter that only one state sets therefore stays at that state's value.
        const vector4 a = ArgOf(prev, next, p, nShaderState::Float4).GetVector4();
        const vector4 b = ArgOf(next, prev, p, nShaderState::Float4).GetVector4();
        node->SetVector(p, a * (1.0f - f) + b * f);
    }
    for (int i = 0; i < this->floatParams.Size(); i++)
    {
        const nShaderState::Param p = this->floatParams[i];
        const float a = ArgOf(prev, next, p, nShaderState::Float).GetFloat();
        const float b = ArgOf(next, prev, p, nShaderState::Float).GetFloat();
        node->SetFloat(p, a * (1.0f - f) + b * f);
    }
    for (int i = 0; i < this->intParams.Size(); i++)
    {
        const nShaderState::Param p = this->intParams[i];
        const float a = float(ArgOf(prev, next, p, nShaderState::Int).GetInt());
        const float b = float(ArgOf(next, prev, p, nShaderState::Int).GetInt());
        // Integers are blended as floats and rounded half up. For example, 2 and 5 at f 0.5 give
        // floor(3.5 + 0.5) = 4.
        node->SetInt(p, int(std::floor(a * (1.0f - f) + b * f + 0.5f)));
    }
}

nAbstractShaderNode* nSkyNode::LinkedNode(int link, ElementType type) const
{
    // A link outside the array or to an element of another type yields null; a dead node also
    // yields null.
    if ((link < 0) || (link >= this->elementArray.Size()) || (this->elementArray[link].type != type))
    {
        return nullptr;
    }
    return this->elementArray[link].refElement.get_unsafe();
}

void nSkyNode::UpdateDome(SkyElement& element)
{
    nAbstractShaderNode* dome = element.refElement.get_unsafe();
    // When several suns are linked, the last one's position and colour remain on the dome.
    for (int i = 0; i < element.links.Size(); i++)
    {
        const nAbstractShaderNode* sun = this->LinkedNode(element.links[i], Sun);
        if (!sun)
        {
            continue;
        }
        const vector3& t = sun->GetPosition();
        dome->SetVector(nShaderState::Position, vector4(t.x, t.y, t.z, 1.0f));
        if (HasArg(sun, nShaderState::MatDiffuse, nShaderState::Float4))
        {
            vector4 color = sun->GetShaderArg(nShaderState::MatDiffuse).GetVector4();
            // Alpha is forced to 1 before each channel is clamped by Saturate.
            color.w = 1.0f;
            color = vector4(Saturate(color.x), Saturate(color.y), Saturate(color.z), Saturate(color.w));
            dome->SetVector(nShaderState::SunColor, color);
        }
    }
}

void nSkyNode::UpdateSun(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f,
                         float globalTime)
{
    nAbstractShaderNode* sun = element.refElement.get_unsafe();
    // x and y are angles in degrees, z a tilt, w the running direction
    const vector4 own = VectorOr(sun, nShaderState::Position, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    vector4 a = VectorOr(prev, nShaderState::Position, own);
    vector4 b = VectorOr(next, nShaderState::Position, own);
    // the angles run the short way round in the running direction
    if (a.w >= 0.0f)
    {
        if (b.x < a.x)
        {
            b.x += 360.0f;
        }
        if (a.y > b.y)
        {
            b.y += 360.0f;
        }
    }
    else
    {
        if (b.x > a.x)
        {
            a.x += 360.0f;
        }
        if (b.y > a.y)
        {
            a.y += 360.0f;
        }
    }
    vector4 position = a * (1.0f - f) + b * f;

    const vector4 move = VectorOr(sun, nShaderState::Move, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    const float k = this->sunAngleRate;
    // The sun's own Move advances the angles by the pending offset and by the scaled time elapsed
    // since the last refresh.
    position += move * (k * this->timeOffset);
    position += move * (k * this->timeFactor * (globalTime - element.lastRefresh));
    // fmod keeps the sign, so the angles stay within (-360, 360).
    position.x = std::fmod(position.x, 360.0f);
    position.y = std::fmod(position.y, 360.0f);
    sun->SetVector(nShaderState::Position, position);

    // The Position argument keeps the angles, while the node's position gets the unit direction
    // they describe.
    sun->SetPosition(AnglesToDirection(position.x, position.y, position.z));
    OrientToCenter(sun);
    if (HasArg(sun, nShaderState::ScaleVector, nShaderState::Float4))
    {
        const vector4 s = sun->GetShaderArg(nShaderState::ScaleVector).GetVector4();
        // x and y are scaled by the uniform factor in w; z stays 1.
        sun->SetScale(vector3(s.x * s.w, s.y * s.w, 1.0f));
    }
}

void nSkyNode::UpdateLight(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f)
{
    nAbstractShaderNode* light = element.refElement.get_unsafe();
    bool sunFound = false;
    for (int i = 0; i < element.links.Size(); i++)
    {
        const nAbstractShaderNode* sun = this->LinkedNode(element.links[i], Sun);
        if (sun)
        {
            // The sun's direction is pushed 1000 units out; with several suns the last one wins.
            light->SetPosition(sun->GetPosition() * 1000.0f);
            sunFound = true;
        }
    }
    // Without a linked sun, the light uses the states' Position angles, but only when both states
    // set them.
    if (!sunFound && HasArg(prev, nShaderState::Position, nShaderState::Float4) &&
        HasArg(next, nShaderState::Position, nShaderState::Float4))
    {
        const vector4 a = prev->GetShaderArg(nShaderState::Position).GetVector4();
        const vector4 b = next->GetShaderArg(nShaderState::Position).GetVector4();
        const vector4 position = a * (1.0f - f) + b * f;
        light->SetPosition(AnglesToDirection(position.x, position.y, position.z));
    }
}

void nSkyNode::UpdateCloud(SkyElement& element, nAbstractShaderNode* prev, nAbstractShaderNode* next, float f,
                           float globalTime, const vector3& eye)
{
    nAbstractShaderNode* cloud = element.refElement.get_unsafe();
    // BlendParams left Move out for clouds, so the cloud's own Move stays the fallback when one of
    // the states does not set it.
    const vector4 move = BlendOwn(cloud, prev, next, nShaderState::Move, f);
    const vector4 m = move * 0.0005f;
    vector4 v = VectorOr(cloud, nShaderState::CloudPos, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    v += m * this->timeOffset;
    v += m * (this->timeFactor * (globalTime - element.lastRefresh));
    // fmod keeps each component within (-1, 1).
    v = vector4(std::fmod(v.x, 1.0f), std::fmod(v.y, 1.0f), std::fmod(v.z, 1.0f), std::fmod(v.w, 1.0f));
    cloud->SetVector(nShaderState::CloudPos, v);

    for (int i = 0; i < element.links.Size(); i++)
    {
        const int link = element.links[i];
        const nAbstractShaderNode* source = this->LinkedNode(link, Sun);
        if (!source)
        {
            source = this->LinkedNode(link, Light);
        }
        if (!source)
        {
            continue;
        }
        // The source's position is offset by the eye, and w 0 marks it as a direction-like vector.
        const vector3 p = source->GetPosition() + eye;
        cloud->SetVector(nShaderState::Position, vector4(p.x, p.y, p.z, 0.0f));
        // The light colours are copied only when the source sets them; the last linked source
        // wins.
        if (HasArg(source, nShaderState::LightDiffuse, nShaderState::Float4))
        {
            cloud->SetVector(nShaderState::LightDiffuse, source->GetShaderArg(nShaderState::LightDiffuse).GetVector4());
        }
        if (HasArg(source, nShaderState::LightDiffuse1, nShaderState::Float4))
        {
            cloud->SetVector(nShaderState::LightDiffuse1,
                             source->GetShaderArg(nShaderState::LightDiffuse1).GetVector4());
        }
    }
}

vector3 nSkyNode::AnglesToDirection(float x, float y, float z)
{
    // x is measured from the horizon, shifted by 90 degrees to a polar angle from the z axis, and
    // y is the azimuth. For example, x 0 and y 0 give (1, 0, 0), and x 90 gives (0, 0, -1).
    const float a = (x + 90.0f) * DegToRad;
    const float b = y * DegToRad;
    const float c = z * DegToRad;
    const vector3 v(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
    // tilted about the x axis
    return vector3(v.x, v.y * std::cos(c) - v.z * std::sin(c), v.y * std::sin(c) + v.z * std::cos(c));
}

void nSkyNode::OrientToCenter(nTransformNode* node)
{
    // The angles of the direction back to the origin are used; theta is turned by a quarter circle
    // so the node faces the centre.
    const polar2 angles(-node->GetPosition());
    matrix44 m;
    m.RotateX(angles.theta - 1.5707964f);
    m.RotateY(angles.rho);
    node->SetQuat(m.GetQuaternion());
}
