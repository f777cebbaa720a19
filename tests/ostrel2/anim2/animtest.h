#ifndef TESTS_OSTREL2_ANIM2_ANIMTEST_H
#define TESTS_OSTREL2_ANIM2_ANIMTEST_H
//------------------------------------------------------------------------------
//  Fixtures of the animation tests: an animation described in plain structs
//  and written as an oax2 image or an oanim2 text, and a kernel with the
//  resource and animation servers that loads such files from a fresh folder.
//------------------------------------------------------------------------------
#include "anim2/nanimationserver.h"
#include "anim2/nmemoryanimation.h"
#include "package/ostrel2package.h"
#include "resource/nresourceserver.h"
#include "support/kernelfoldertest.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace animtest
{
struct CurveDesc
{
    int ipolType;
    int firstKeyIndex;
    int isAnimated;
    vector4 constValue;
};

struct GroupDesc
{
    int startKey;
    int numKeys;
    int keyStride;
    float keyTime;
    float fadeInFrames;
    int loopType;
    std::vector<CurveDesc> curves;
};

struct AnimDesc
{
    std::vector<GroupDesc> groups;
    std::vector<vector4> keys;
};

/// little-endian 32-bit values appended to a byte string
inline void PutInt(std::string& out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++)
    {
        out += char((u >> (8 * i)) & 0xff);
    }
}
inline void PutFloat(std::string& out, float f)
{
    int32_t v;
    memcpy(&v, &f, 4);
    PutInt(out, v);
}
inline void PutVector4(std::string& out, const vector4& v)
{
    PutFloat(out, v.x);
    PutFloat(out, v.y);
    PutFloat(out, v.z);
    PutFloat(out, v.w);
}

/// the oax2 file of the description
inline std::string Oax2(const AnimDesc& a)
{
    std::string out;
    PutInt(out, 0x4F415832);
    PutInt(out, int(a.groups.size()));
    PutInt(out, int(a.keys.size()));
    for (const GroupDesc& g : a.groups)
    {
        PutInt(out, int(g.curves.size()));
        PutInt(out, g.startKey);
        PutInt(out, g.numKeys);
        PutInt(out, g.keyStride);
        PutFloat(out, g.keyTime);
        PutFloat(out, g.fadeInFrames);
        PutInt(out, g.loopType);
    }
    for (const GroupDesc& g : a.groups)
    {
        for (const CurveDesc& c : g.curves)
        {
            PutInt(out, c.ipolType);
            PutInt(out, c.firstKeyIndex);
            PutInt(out, c.isAnimated);
            PutVector4(out, c.constValue);
        }
    }
    for (const vector4& k : a.keys)
    {
        PutVector4(out, k);
    }
    return out;
}

inline std::string Num(float f)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "%.9g", f);
    return buf;
}
inline std::string Vec(const vector4& v)
{
    return Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + " " + Num(v.w);
}

/// the oanim2 file of the description
inline std::string Oanim2(const AnimDesc& a)
{
    static const char* const ipolNames[] = {"none", "step", "quat", "linear"};
    std::string out = "type oanim2\nnumgroups " + std::to_string(a.groups.size()) + "\nnumkeys " +
                      std::to_string(a.keys.size()) + "\n";
    for (const GroupDesc& g : a.groups)
    {
        out += "group " + std::to_string(g.curves.size()) + " " + std::to_string(g.startKey) + " " +
               std::to_string(g.numKeys) + " " + std::to_string(g.keyStride) + " " + Num(g.keyTime) + " " +
               Num(g.fadeInFrames) + (g.loopType ? " repeat\n" : " clamp\n");
        for (const CurveDesc& c : g.curves)
        {
            out += std::string("curve ") + ipolNames[c.ipolType] + " " + std::to_string(c.firstKeyIndex) + " " +
                   std::to_string(c.isAnimated) + " " + Vec(c.constValue) + "\n";
        }
    }
    for (const vector4& k : a.keys)
    {
        out += "key " + Vec(k) + "\n";
    }
    return out;
}

/// n keys (first + i, 0, 0, 1), so every key tells where it came from
inline std::vector<vector4> NumberedKeys(int n, float first)
{
    std::vector<vector4> keys;
    for (int i = 0; i < n; i++)
    {
        keys.push_back(vector4(first + float(i), 0.0f, 0.0f, 1.0f));
    }
    return keys;
}
}

class AnimTest : public KernelFolderTest
{
protected:
    AnimTest() : KernelFolderTest("anim2") {}

    void SetUp() override
    {
        KernelFolderTest::SetUp();
        ks->AddPackage(Ostrel2Package);
        this->rsrcServer = static_cast<nResourceServer*>(ks->New("nresourceserver", "/sys/servers/resource"));
        this->animServer = static_cast<nAnimationServer*>(ks->New("nanimationserver", "/sys/servers/anim"));
    }

    /// Writes the file into the test's folder and gives the shared
    /// animation of that name, with the file name set but not loaded. The
    /// caller releases it.
    nMemoryAnimation* Prepare(const std::string& fileName, const std::string& contents)
    {
        EXPECT_TRUE(testenv::WriteFile(this->At(fileName), contents));
        nAnimation* anim = this->animServer->NewMemoryAnimation(fileName.c_str());
        anim->SetFilename(this->At(fileName).c_str());
        return static_cast<nMemoryAnimation*>(anim);
    }

    /// Prepare() and Load(); what was printed goes to out
    nMemoryAnimation* Load(const std::string& fileName, const std::string& contents, bool& loaded,
                           std::string* out = nullptr)
    {
        nMemoryAnimation* anim = this->Prepare(fileName, contents);
        testing::internal::CaptureStdout();
        loaded = anim->Load();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out)
        {
            *out = printed;
        }
        return anim;
    }

    /// Load() that must succeed
    nMemoryAnimation* LoadOk(const std::string& fileName, const std::string& contents)
    {
        bool loaded = false;
        std::string out;
        nMemoryAnimation* anim = this->Load(fileName, contents, loaded, &out);
        EXPECT_TRUE(loaded) << fileName << ": " << out;
        return anim;
    }

    nResourceServer* rsrcServer = nullptr;
    nAnimationServer* animServer = nullptr;
};

#endif
