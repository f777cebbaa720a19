//------------------------------------------------------------------------------
//  Both animation file readers on the same input, and sampling of whatever
//  they take: a refused file must leave the animation empty, a taken one
//  must sample every curve of every group without reading outside the key
//  pool.
//------------------------------------------------------------------------------
#include "anim2/nmemoryanimation.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
nMemoryAnimation* TheAnimation()
{
    static nKernelServer* ks = nullptr;
    static nMemoryAnimation* anim = nullptr;
    if (!anim)
    {
        ks = new nKernelServer;
        ks->AddPackage(Ostrel2Package);
        anim = static_cast<nMemoryAnimation*>(ks->New("nmemoryanimation", "/fuzz"));
    }
    return anim;
}

/// a keyed curve without interpolation ends the program when sampled, on
/// purpose; such groups are only indexed
bool CanSample(const nAnimation::Group& group)
{
    for (int c = 0; c < group.GetNumCurves(); c++)
    {
        const nAnimation::Curve& curve = group.GetCurveAt(c);
        if (!curve.IsCollapsed() && nAnimation::Curve::None == curve.GetIpolType())
        {
            return false;
        }
    }
    return true;
}

void Check(nMemoryAnimation* anim, nMemoryAnimation::ParseResult result)
{
    if (nMemoryAnimation::Parsed != result)
    {
        if (anim->GetNumGroups() != 0 || anim->GetNumKeys() != 0)
        {
            abort();
        }
        return;
    }
    static const float times[] = {-1.0e7f, -0.37f, 0.0f, 0.05f, 1.3f, 77.7f, 1.0e7f};
    std::vector<vector4> out;
    for (int g = 0; g < anim->GetNumGroups(); g++)
    {
        const nAnimation::Group& group = anim->GetGroupAt(g);
        out.resize(size_t(group.GetNumCurves()) + 1);
        for (float t : times)
        {
            int k0, k1;
            float inbetween;
            group.TimeToIndex(t, k0, k1, inbetween);
            group.IsInbetween(t, 0.5f, t * 0.5f);
            if (CanSample(group))
            {
                anim->SampleCurves(t, g, 0, group.GetNumCurves(), out.data());
            }
        }
    }
    anim->SetState(nResource::Valid);
    anim->Unload();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
    {
        return 0;
    }
    nMemoryAnimation* anim = TheAnimation();
    nString detail;
    Check(anim, anim->ParseOax2(data, int(size), detail));
    Check(anim, anim->ParseOanim2(reinterpret_cast<const char*>(data), int(size), detail));
    return 0;
}
