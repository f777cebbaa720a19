#ifndef BENCH_SUPPORT_CHARACTERSCENE_H
#define BENCH_SUPPORT_CHARACTERSCENE_H
//------------------------------------------------------------------------------
//  The character the animation, character and skinning benchmarks share:
//  60 joints in a tree (every joint hangs from the one half its index, one
//  unit along y and turned a little), and clips of 100 frames of 1/25 s in
//  which every curve (a linear translation, a quaternion rotation and a
//  linear scale per joint) is animated.
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"
#include "mathlib/quaternion.h"
#include "mathlib/vector.h"
#include "mathlib/vector4.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace characterscene
{
const int NumJoints = 60;
const int NumCurves = 3 * NumJoints;
const int NumFrames = 100;

/// BeginJoints and SetJoint of every joint on a skeleton or skin animator;
/// the caller ends the joints as its target wants
template <class Target>
void DefineJoints(Target& target)
{
    target.BeginJoints(NumJoints);
    for (int j = 0; j < NumJoints; j++)
    {
        quaternion q;
        q.SetAxisAngle(vector3(0, 0, 1), n_deg2rad(float(j % 7)));
        target.SetJoint(j, j == 0 ? -1 : j / 2, vector3(0, 1, 0), q, vector3(1, 1, 1), "joint");
    }
}

/// two rotation keys along the short arc, written out as a plain program
/// of ours would (the side-by-side loops use it)
inline vector4 PlainSlerp(const vector4& a, const vector4& b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    d *= sign;
    float w0 = 1.0f - t;
    float w1 = t;
    if (1.0f - d >= 0.05f)
    {
        const float theta = std::acos(d > 1.0f ? 1.0f : d);
        const float st = std::sin(theta);
        w0 = std::sin((1.0f - t) * theta) / st;
        w1 = std::sin(t * theta) / st;
    }
    w0 *= sign;
    return vector4(w0 * a.x + w1 * b.x, w0 * a.y + w1 * b.y, w0 * a.z + w1 * b.z, w0 * a.w + w1 * b.w);
}

/// animation text ("oanim2") of numClips repeating clips, keys interleaved
inline std::string Clips(int numClips)
{
    std::string text = "type oanim2\nnumgroups " + std::to_string(numClips) + "\nnumkeys " +
                       std::to_string(numClips * NumCurves * NumFrames) + "\n";
    char line[128];
    for (int g = 0; g < numClips; g++)
    {
        text += "group " + std::to_string(NumCurves) + " 0 " + std::to_string(NumFrames) + " " +
                std::to_string(NumCurves) + " 0.04 0 repeat\n";
        for (int c = 0; c < NumCurves; c++)
        {
            const int first = g * NumCurves * NumFrames + c;
            text += std::string("curve ") + ((c % 3 == 1) ? "quat " : "linear ") + std::to_string(first) +
                    " 1 0 0 0 0\n";
        }
    }
    for (int g = 0; g < numClips; g++)
    {
        for (int f = 0; f < NumFrames; f++)
        {
            for (int c = 0; c < NumCurves; c++)
            {
                const float a = n_deg2rad(float(f * 7 + c + 40 * g));
                if (c % 3 == 1)
                {
                    snprintf(line, sizeof(line), "key 0 %f 0 %f\n", std::sin(a * 0.5f), std::cos(a * 0.5f));
                }
                else if (c % 3 == 0)
                {
                    snprintf(line, sizeof(line), "key %f 1 0 0\n", 0.1f * std::sin(a));
                }
                else
                {
                    snprintf(line, sizeof(line), "key 1 %f 1 0\n", 1.0f + 0.1f * std::sin(a));
                }
                text += line;
            }
        }
    }
    return text;
}
}
#endif
