#ifndef TESTS_OSTREL2_CHARACTER_CHARTEST_H
#define TESTS_OSTREL2_CHARACTER_CHARTEST_H
//------------------------------------------------------------------------------
//  Fixtures of the character tests: clips described curve by curve and
//  built into a memory animation (three curves per joint: translation,
//  rotation, scale), a kernel with the engine's classes, and an event
//  handler that records what it is handed.
//------------------------------------------------------------------------------
#include "anim2/nanimeventhandler.h"
#include "anim2/nanimeventtrack.h"
#include "anim2/nanimstateinfo.h"
#include "character/ncharacter2.h"
#include "ostrel2/anim2/animtest.h"

#include <string>
#include <vector>

namespace chartest
{
/// one curve: a constant, or keys (one per frame); animated or not
struct CurveDef
{
    int ipolType;
    bool animated;
    vector4 constant;
    std::vector<vector4> keys;
};

inline CurveDef Const(const vector4& v, int ipolType = 3)
{
    return {ipolType, false, v, {}};
}
inline CurveDef Keyed(const std::vector<vector4>& keys, int ipolType = 3, bool animated = true)
{
    return {ipolType, animated, vector4(), keys};
}
inline CurveDef ConstPos(float x, float y, float z)
{
    return Const(vector4(x, y, z, 0));
}
inline CurveDef ConstRot(const quaternion& q)
{
    return Const(vector4(q.x, q.y, q.z, q.w), 2);
}
inline CurveDef UnitScale()
{
    return Const(vector4(1, 1, 1, 0));
}
inline vector4 Q(const quaternion& q)
{
    return vector4(q.x, q.y, q.z, q.w);
}
/// a turn about z by degrees
inline quaternion TurnZ(float degrees)
{
    quaternion q;
    q.SetAxisAngle(vector3(0, 0, 1), n_deg2rad(degrees));
    return q;
}

/// one clip: curves of all joints, frames of keyTime seconds
struct ClipDef
{
    float keyTime;
    int loopType;
    std::vector<CurveDef> curves;
};

/// the groups of the clips, keyed curves interleaved by frame
inline animtest::AnimDesc Build(const std::vector<ClipDef>& clips)
{
    animtest::AnimDesc a;
    for (const ClipDef& clip : clips)
    {
        int numKeys = 1;
        int stride = 0;
        for (const CurveDef& c : clip.curves)
        {
            if (!c.keys.empty())
            {
                numKeys = int(c.keys.size());
                stride++;
            }
        }
        const int base = int(a.keys.size());
        a.keys.resize(size_t(base + numKeys * stride));
        animtest::GroupDesc g{0, numKeys, n_max(stride, 1), clip.keyTime, 0.0f, clip.loopType, {}};
        int slot = 0;
        for (const CurveDef& c : clip.curves)
        {
            if (c.keys.empty())
            {
                g.curves.push_back({c.ipolType, -1, c.animated ? 1 : 0, c.constant});
                continue;
            }
            g.curves.push_back({c.ipolType, base + slot, c.animated ? 1 : 0, vector4()});
            for (int k = 0; k < numKeys; k++)
            {
                a.keys[size_t(base + k * stride + slot)] = c.keys[size_t(k)];
            }
            slot++;
        }
        a.groups.push_back(g);
    }
    return a;
}

/// what a handler was handed: the track name and the event's values
struct HandledEvent
{
    std::string track;
    float time;
    vector3 translation;
    vector3 scale;
};

class RecordingHandler : public nAnimEventHandler
{
public:
    void HandleEvent(const nAnimEventTrack& track, int eventIndex) override
    {
        const nAnimEvent& e = track.GetEvent(eventIndex);
        this->calls.push_back({track.GetName().Get(), e.GetTime(), e.GetTranslation(), e.GetScale()});
    }
    std::vector<HandledEvent> calls;
};
}

class CharTest : public KernelFolderTest
{
protected:
    CharTest() : KernelFolderTest("character") {}

    void SetUp() override
    {
        KernelFolderTest::SetUp();
        ks->AddPackage(Ostrel2Package);
    }
    void TearDown() override
    {
        for (nMemoryAnimation* anim : this->anims)
        {
            anim->Release();
        }
        KernelFolderTest::TearDown();
    }

    /// a loaded animation of the clips, one group each
    nMemoryAnimation* MakeAnim(const std::vector<chartest::ClipDef>& clips)
    {
        const std::string path = "/anims/a" + std::to_string(this->anims.size());
        nMemoryAnimation* anim = static_cast<nMemoryAnimation*>(ks->New("nmemoryanimation", path.c_str()));
        const std::string image = animtest::Oax2(chartest::Build(clips));
        nString detail;
        EXPECT_EQ(nMemoryAnimation::Parsed,
                  anim->ParseOax2(reinterpret_cast<const uchar*>(image.data()), int(image.size()), detail))
            << detail.Get();
        anim->SetState(nResource::Valid);
        this->anims.push_back(anim);
        return anim;
    }

    std::vector<nMemoryAnimation*> anims;
};

/// a state of the clips (name, group) with their weights
inline nAnimStateInfo State(const std::vector<nAnimClip>& clips, const std::vector<float>& weights,
                            float started = 0.0f, float fadeIn = 0.0f)
{
    nAnimStateInfo state;
    state.BeginClips(int(clips.size()));
    for (size_t i = 0; i < clips.size(); i++)
    {
        state.SetClip(int(i), clips[i], weights[i]);
    }
    state.EndClips();
    state.SetStateStarted(started);
    state.SetFadeInTime(fadeIn);
    return state;
}

#endif
