//------------------------------------------------------------------------------
//  nCamera2
//------------------------------------------------------------------------------
#include "gfx2/ncamera2.h"
#include "kernel/ntypes.h"

#include <cmath>

namespace
{
/// right-handed perspective with the depth range 0..1
matrix44 PerspectiveMatrix(float angleOfView, float aspect, float n, float z)
{
    matrix44 m;
    m.PerspFovRh(angleOfView, aspect, n, z);
    return m;
}

matrix44 OrthoMatrix(float w, float h, float n, float z)
{
    matrix44 m;
    m.OrthoRh(w, h, n, z);
    return m;
}
}

// Starts as a perspective camera. Width and height stay 0 until set, so an orthographic camera
// needs both before use. Both dirty flags start set, so the first getter builds the matrices.
nCamera2::nCamera2() :
    type(Perspective),
    width(0.0f),
    height(0.0f),
    angleOfView(1.0471976f),
    aspectRatio(1.3333334f),
    nearPlane(0.1f),
    farPlane(10000.0f),
    projDirty(true),
    viewVolumeDirty(true),
    shadowOffset(0.00007f)
{
}

// Takes the angle in degrees and stores it in radians: 90 becomes about 1.5708.
nCamera2::nCamera2(float aovDegrees, float aspect, float nearp, float farp) :
    type(Perspective),
    width(0.0f),
    height(0.0f),
    angleOfView(aovDegrees * 3.1415927f * 0.0055555557f),
    aspectRatio(aspect),
    nearPlane(nearp),
    farPlane(farp),
    projDirty(true),
    viewVolumeDirty(true),
    shadowOffset(0.00007f)
{
}

void nCamera2::SetType(Type t)
{
    this->type = t;
    this->Touch();
}

void nCamera2::SetAngleOfView(float a)
{
    this->angleOfView = a;
    this->Touch();
}

void nCamera2::SetAspectRatio(float a)
{
    this->aspectRatio = a;
    this->Touch();
}

void nCamera2::SetNearPlane(float v)
{
    this->nearPlane = v;
    this->Touch();
}

void nCamera2::SetFarPlane(float v)
{
    this->farPlane = v;
    this->Touch();
}

void nCamera2::SetWidth(float w)
{
    this->width = w;
    this->Touch();
}

void nCamera2::SetHeight(float h)
{
    this->height = h;
    this->Touch();
}

void nCamera2::SetShadowOffset(float o)
{
    this->shadowOffset = o;
    this->Touch();
}

// For Perspective and Orthogonal cameras, UpdateProjection overwrites this matrix; it survives
// only for the ProjectionMatrix type.
void nCamera2::SetProjectionMatrix(const matrix44& m)
{
    this->projection = m;
    this->Touch();
}

void nCamera2::SetShadowProjectionMatrix(const matrix44& m)
{
    this->shadowProjection = m;
    this->Touch();
}

void nCamera2::UpdateProjection()
{
    n_assert(this->projDirty);
    this->projDirty = false;
    const float n = this->nearPlane;
    const float z = this->farPlane;
    const float off = this->shadowOffset;
    switch (this->type)
    {
    case Perspective:
        this->projection = PerspectiveMatrix(this->angleOfView, this->aspectRatio, n, z);
        this->shadowProjection = PerspectiveMatrix(this->angleOfView, this->aspectRatio, n - off, z - off);
        break;
    case Orthogonal:
        this->projection = OrthoMatrix(this->width, this->height, n, z);
        this->shadowProjection = OrthoMatrix(this->width, this->height, n - off, z - off);
        break;
    default:
        // ProjectionMatrix: both stay as they were set
        break;
    }
    // a singular projection keeps an unchanged copy as its "inverse"
    this->invProjection = this->projection;
    this->invProjection.Invert();
}

const matrix44& nCamera2::GetProjection()
{
    if (this->projDirty)
    {
        this->UpdateProjection();
    }
    return this->projection;
}

const matrix44& nCamera2::GetInvProjection()
{
    if (this->projDirty)
    {
        this->UpdateProjection();
    }
    return this->invProjection;
}

const matrix44& nCamera2::GetShadowProjection()
{
    if (this->projDirty)
    {
        this->UpdateProjection();
    }
    return this->shadowProjection;
}

// Builds an axis-aligned box around the view, cached until viewVolumeDirty is set again.
// Orthogonal uses half the width and height and a fixed depth of a million either way. Perspective
// takes the frustum's half-height at the far plane for x and y over the whole depth: an angle of
// 90 degrees, far 100 and aspect 1.5 give x from -150 to 150, y from -100 to 100 and z from near
// to 100.
const bbox3& nCamera2::GetViewVolume()
{
    if (this->viewVolumeDirty)
    {
        this->viewVolumeDirty = false;
        if (Orthogonal == this->type)
        {
            const float w = this->width * 0.5f;
            const float h = this->height * 0.5f;
            this->viewVolume.minCorner.Set(-w, -h, -1000000.0f);
            this->viewVolume.maxCorner.Set(w, h, 1000000.0f);
        }
        else
        {
            const float t = std::tan(this->angleOfView * 0.5f) * this->farPlane;
            this->viewVolume.minCorner.Set(-t * this->aspectRatio, -t, this->nearPlane);
            this->viewVolume.maxCorner.Set(t * this->aspectRatio, t, this->farPlane);
        }
    }
    return this->viewVolume;
}

// Maps the eight corners of the clip-space cube (x and y at plus or minus 1, z at 0 or 1) through
// the inverse projection times a times b, giving each corner one outcode bit for every side it
// lies past. No bits at all means Inside. A bit every corner shares, such as all eight past the
// right side, means Outside. Anything else is Clipped.
nCamera2::ClipStatus nCamera2::GetClipStatus(const matrix44& a, const matrix44& b)
{
    const matrix44 m = this->GetInvProjection() * a * b;
    int andFlags = 0xffff;
    int orFlags = 0;
    for (int i = 0; i < 8; i++)
    {
        const vector4 corner((i & 1) ? -1.0f : 1.0f, (i & 2) ? -1.0f : 1.0f, (i & 4) ? 0.0f : 1.0f, 1.0f);
        const vector4 p = m.TransformVector4(corner);
        int clip = 0;
        if (p.x < -p.w) clip |= 1;
        if (p.x > p.w) clip |= 2;
        if (p.y < -p.w) clip |= 4;
        if (p.y > p.w) clip |= 8;
        if (p.z < -p.w) clip |= 16;
        if (p.z > p.w) clip |= 32;
        andFlags &= clip;
        orFlags |= clip;
    }
    if (0 == orFlags)
    {
        return Inside;
    }
    if (0 != andFlags)
    {
        return Outside;
    }
    return Clipped;
}
