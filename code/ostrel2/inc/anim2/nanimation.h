#ifndef N_ANIMATION_H
#define N_ANIMATION_H
//------------------------------------------------------------------------------
//  nAnimation: a resource of keyframed curves, grouped into groups. A group
//  is one clip: its curves share the key count, key duration and loop type,
//  and each curve yields one four-component value per sample (a position, a
//  rotation quaternion, a scale, a blend weight in x, ...).
//
//  This class only declares the groups and the sampling interface; where
//  the keys live and how they are read is up to the subclass
//  (nMemoryAnimation keeps them all in memory).
//
//  Key layout: the keys of a group are interleaved, so the key for frame k
//  of a curve is at curve.firstKeyIndex + k * group.keyStride of the key
//  pool. One frame's keys of all curves then lie next to each other.
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"
#include "mathlib/vector4.h"
#include "resource/nresource.h"
#include "util/nfixedarray.h"

#include <cmath>

/// Two rotation keys (quaternions as x, y, z, w) interpolated along the
/// short arc: quaternion::slerp's math on the keys as they are, inline, as
/// sampling and blending run it for every rotation every frame.
inline vector4 SlerpKeys(const vector4& a, const vector4& b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    d *= sign;
    float w0, w1;
    if ((1.0f - d) < 0.05f)
    {
        w0 = 1.0f - t;
        w1 = t;
    }
    else
    {
        const float theta = ClampedAcos(d);
        const float st = std::sin(theta);
        w0 = std::sin((1.0f - t) * theta) / st;
        w1 = std::sin(t * theta) / st;
    }
    w0 *= sign;
    return vector4(w0 * a.x + w1 * b.x, w0 * a.y + w1 * b.y, w0 * a.z + w1 * b.z, w0 * a.w + w1 * b.w);
}

class nAnimation : public nResource
{
public:
    /// one curve: a value per sample, from keys or a constant
    class Curve
    {
    public:
        enum IpolType
        {
            /// no interpolation: a curve of this type with keys cannot be sampled
            None = 0,
            /// the key at or before the sample time
            Step = 1,
            /// spherical interpolation of two quaternion keys
            Quat = 2,
            /// component-wise linear interpolation of two keys
            Linear = 3,
        };

        Curve();

        /// "none", "step", "quat"; every other word is Linear
        static IpolType StringToIpolType(const char* str);

        void SetIpolType(IpolType t) { this->ipolType = t; }
        IpolType GetIpolType() const { return this->ipolType; }
        void SetConstValue(const vector4& v) { this->constValue = v; }
        const vector4& GetConstValue() const { return this->constValue; }
        /// -1 for a curve without keys (collapsed to its constant)
        void SetFirstKeyIndex(int i) { this->firstKeyIndex = i; }
        int GetFirstKeyIndex() const { return this->firstKeyIndex; }
        bool IsCollapsed() const { return -1 == this->firstKeyIndex; }
        void SetIsAnimated(int b) { this->isAnimated = b; }
        int IsAnimated() const { return this->isAnimated; }
        /// the value at time 0 as the last sampling of the curve left it
        /// (0, 0, 0, 0 before the first)
        void SetStartValue(const vector4& v) { this->startValue = v; }
        const vector4& GetStartValue() const { return this->startValue; }
        /// the value at time 0 worked out once the keys are in; sampling
        /// copies it into the start value instead of interpolating again
        void SetTimeZeroValue(const vector4& v) { this->timeZeroValue = v; }
        const vector4& GetTimeZeroValue() const { return this->timeZeroValue; }
        /// scratch value of the character evaluation
        void SetCurValue(const vector4& v) { this->curValue = v; }
        const vector4& GetCurValue() const { return this->curValue; }

    private:
        IpolType ipolType;
        vector4 constValue;
        int firstKeyIndex;
        int isAnimated;
        vector4 startValue;
        vector4 curValue;
        vector4 timeZeroValue;
    };

    /// one clip: curves with a common key count, key time and loop type
    class Group
    {
    public:
        enum LoopType
        {
            /// before the first key the first key, after the last the last
            Clamp = 0,
            /// the key index wraps around the key count
            Repeat = 1,
        };

        Group();

        /// "repeat" is Repeat; every other word is Clamp
        static LoopType StringToLoopType(const char* str);

        /// replaces the curves by n default (collapsed) curves
        void SetNumCurves(int n);
        int GetNumCurves() const { return this->curveArray.Size(); }
        Curve& GetCurveAt(int i) const { return this->curveArray[i]; }

        void SetStartKey(int k) { this->startKey = k; }
        int GetStartKey() const { return this->startKey; }
        void SetNumKeys(int n) { this->numKeys = n; }
        int GetNumKeys() const { return this->numKeys; }
        void SetKeyStride(int s) { this->keyStride = s; }
        int GetKeyStride() const { return this->keyStride; }
        void SetKeyTime(float t) { this->keyTime = t; }
        float GetKeyTime() const { return this->keyTime; }
        void SetLoopType(LoopType t) { this->loopType = t; }
        LoopType GetLoopType() const { return this->loopType; }
        /// kept from the file, read by nobody
        void SetFadeInFrames(float f) { this->fadeInFrames = f; }
        float GetFadeInFrames() const { return this->fadeInFrames; }
        /// numKeys * keyTime in seconds
        float GetDuration() const { return float(this->numKeys) * this->keyTime; }

        /// The two keys around a time, as offsets to add to a curve's
        /// firstKeyIndex, and the position between them (0 .. 1). A group
        /// without keys or with no positive key time answers 0, 0, 0.
        void TimeToIndex(float time, int& keyIndex0, int& keyIndex1, float& inbetween) const;
        /// whether time t lies between s and e, wrapping s and e into the
        /// group's duration for a repeating group
        bool IsInbetween(float t, float s, float e) const;

    private:
        int startKey;
        int numKeys;
        int keyStride;
        float keyTime;
        LoopType loopType;
        float fadeInFrames;
        nFixedArray<Curve> curveArray;
    };

    nAnimation();

    int GetNumGroups() const { return this->groupArray.Size(); }
    Group& GetGroupAt(int i) const { return this->groupArray[i]; }
    /// duration of a group in seconds
    float GetDuration(int groupIndex) const { return this->groupArray[groupIndex].GetDuration(); }

    /// Writes the values of curves firstCurve .. firstCurve + numCurves - 1
    /// of the group at the time into out[0 .. numCurves - 1]. The base has
    /// no keys and writes nothing.
    virtual void SampleCurves(float time, int groupIndex, int firstCurve, int numCurves, vector4* out);

protected:
    ~nAnimation() override;

    /// empties every group and drops them; the subclass sets the state
    void UnloadResource() override;
    /// replaces the groups by n default groups
    void SetNumGroups(int n);

    nFixedArray<Group> groupArray;
};

#endif
