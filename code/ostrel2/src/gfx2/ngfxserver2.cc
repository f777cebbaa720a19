//------------------------------------------------------------------------------
//  nGfxServer2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nGfxServer2, "nroot")

N_IMPLEMENT_SINGLETON(nGfxServer2)

nGfxServer2::nGfxServer2()
{
    N_SINGLETON_CONSTRUCT(nGfxServer2);
}

nGfxServer2::~nGfxServer2()
{
    N_SINGLETON_DESTRUCT(nGfxServer2);
}


void nGfxServer2::Text(const nString& /*text*/, const vector4& /*color*/, const rectangle& /*rect*/, uint /*flags*/)
{
}

void nGfxServer2::SetViewTransform(const matrix44& m)
{
    this->view = m;
    this->invView = m;
    this->invView.InvertAffine();
}

line3 nGfxServer2::ComputeWorldMouseRay(const vector2& mousePos, float length)
{
    // the screen position on the near plane in clip space, back through the
    // projection into view space; 1.1 x near keeps the start in front of it
    const float x = (mousePos.x - 0.5f) * 2.0f;
    const float y = (mousePos.y - 0.5f) * 2.0f;
    const vector4 p = this->camera.GetInvProjection().TransformVector4(vector4(x, y, 1.0f, 1.0f));
    const float n = this->camera.GetNearPlane() * 1.1f;
    const vector3 viewPoint(p.x * n, -p.y * n, p.z * n);
    const vector3 start = this->invView.TransformPoint(viewPoint);
    vector3 dir = start - this->invView.Translation();
    dir.Norm();
    return line3(start, dir * length);
}
