//------------------------------------------------------------------------------
//  GLDevice: state and draws (render and sampler states, viewport, scissor,
//  uniform blocks and vertex streams applied lazily; clears and draws).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gldevice.h"

#include "platform/gfx/gl/glbuffer.h"
#include "platform/gfx/gl/glprogram.h"
#include "platform/gfx/gl/glsurface.h"
#include "platform/gfx/gl/gltexture.h"

#include <algorithm>
#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
// Any value outside the listed enumerators falls through the switch to triangles.
GLenum PrimitiveMode(PrimitiveType t)
{
    switch (t)
    {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Values without a case, such as an always-pass value, become GL_ALWAYS.
GLenum CompareFunc(uint32_t cmp)
{
    switch (cmp)
    {
    case CmpNever: return GL_NEVER;
    case CmpLess: return GL_LESS;
    case CmpEqual: return GL_EQUAL;
    case CmpLessEqual: return GL_LEQUAL;
    case CmpGreater: return GL_GREATER;
    case CmpNotEqual: return GL_NOTEQUAL;
    case CmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Any factor without a case maps to GL_ONE.
GLenum BlendFactor(uint32_t b)
{
    switch (b)
    {
    case BlendZero: return GL_ZERO;
    case BlendOne: return GL_ONE;
    case BlendSrcColor: return GL_SRC_COLOR;
    case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColor: return GL_DST_COLOR;
    case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case BlendBlendFactor: return GL_CONSTANT_COLOR;
    case BlendInvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

/// Source and destination factors, with the two "both" factors that set
/// the pair at once.
void BlendPair(uint32_t src, uint32_t dst, GLenum* glSrc, GLenum* glDst)
{
    // The two "both" values set source and destination together, so the destination value passed
    // in is ignored for them.
    if (src == BlendBothSrcAlpha)
    {
        *glSrc = GL_SRC_ALPHA;
        *glDst = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    if (src == BlendBothInvSrcAlpha)
    {
        *glSrc = GL_ONE_MINUS_SRC_ALPHA;
        *glDst = GL_SRC_ALPHA;
        return;
    }
    *glSrc = BlendFactor(src);
    *glDst = BlendFactor(dst);
}

GLenum BlendEquation(uint32_t op)
{
    switch (op)
    {
    case BlendOpSubtract: return GL_FUNC_SUBTRACT;
    case BlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOpMin: return GL_MIN;
    case BlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// The saturating Direct3D operations map to GL_INCR and GL_DECR, which clamp at the ends of the
// stencil range. The plain increment and decrement map to the wrapping GL variants. Unknown values
// keep the stencil value.
GLenum StencilOperation(uint32_t op)
{
    switch (op)
    {
    case StencilOpZero: return GL_ZERO;
    case StencilOpReplace: return GL_REPLACE;
    case StencilOpIncrSat: return GL_INCR;
    case StencilOpDecrSat: return GL_DECR;
    case StencilOpInvert: return GL_INVERT;
    case StencilOpIncr: return GL_INCR_WRAP;
    case StencilOpDecr: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// Mirror-once has no GL equivalent in the cases listed here, so it maps to plain mirrored repeat.
// Unknown modes wrap with GL_REPEAT.
GLenum AddressMode(uint32_t a)
{
    switch (a)
    {
    case AddressMirror: return GL_MIRRORED_REPEAT;
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    case AddressBorder: return GL_CLAMP_TO_BORDER;
    case AddressMirrorOnce: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

// Holds the arguments that glVertexAttribPointer takes for one vertex element type.
struct AttribFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

AttribFormat AttribFormatOf(DeclType t)
{
    switch (t)
    {
    case DeclType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case DeclType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case DeclType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case DeclType::Float4: return {4, GL_FLOAT, GL_FALSE};
    // GL accepts GL_BGRA as the size only with unsigned bytes and normalisation on. It reads four
    // bytes in BGRA order, which matches a packed ARGB colour stored little-endian.
    case DeclType::Color: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DeclType::Short2: return {2, GL_SHORT, GL_FALSE};
    case DeclType::Short4: return {4, GL_SHORT, GL_FALSE};
    case DeclType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::Short2N: return {2, GL_SHORT, GL_TRUE};
    case DeclType::Short4N: return {4, GL_SHORT, GL_TRUE};
    case DeclType::Float16x2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case DeclType::Float16x4: return {4, GL_HALF_FLOAT, GL_FALSE};
    // Unknown types get size 0.
    default: return {0, GL_FLOAT, GL_FALSE};
    }
}
}

void GLDevice::ApplyViewport()
{
    const Viewport& v = this->state.viewport;
    // The top-left viewport origin is turned into GL's coordinates by TargetY, which flips it only
    // while the window is bound.
    glViewport(GLint(v.x), this->TargetY(int32_t(v.y), int32_t(v.height)), GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    this->state.viewportDirty = false;
}

void GLDevice::ApplyScissor()
{
    const Rect& r = this->state.scissorRect;
    // A rectangle whose bottom is above its top, or whose right is left of its left, clamps to
    // zero size instead of passing a negative size to GL.
    const int32_t height = std::max(0, r.bottom - r.top);
    glScissor(r.left, this->TargetY(r.top, height), std::max(0, r.right - r.left), height);
    this->state.scissorDirty = false;
}

// Pushes the whole render-state table to GL in one pass, every time it is called, rather than
// tracking single changes. ApplyForDraw calls it only while renderStatesDirty is set.
void GLDevice::ApplyRenderStates()
{
    const uint32_t* rs = this->state.renderStates;
    auto get = [rs](RenderState s) { return rs[uint32_t(s)]; };
    auto enable = [](GLenum cap, bool on) {
        if (on)
        {
            glEnable(cap);
        }
        else
        {
            glDisable(cap);
        }
    };

    enable(GL_DEPTH_TEST, get(RenderState::ZEnable) != ZBufferFalse);
    glDepthFunc(CompareFunc(get(RenderState::ZFunc)));
    glDepthMask(get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);

    uint32_t cull = get(RenderState::CullMode);
    enable(GL_CULL_FACE, cull == CullCW || cull == CullCCW);
    // Since front faces are the clockwise ones, culling clockwise faces means culling GL_FRONT.
    // Any other value culls back faces, but GL_CULL_FACE is disabled unless the mode is CW or CCW.
    glCullFace(cull == CullCW ? GL_FRONT : GL_BACK);

    uint32_t fill = get(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == FillPoint ? GL_POINT : fill == FillWireframe ? GL_LINE : GL_FILL);

    enable(GL_BLEND, get(RenderState::AlphaBlendEnable) != 0);
    GLenum src;
    GLenum dst;
    BlendPair(get(RenderState::SrcBlend), get(RenderState::DestBlend), &src, &dst);
    // Without separate alpha blending, the alpha channel uses the colour factors and operation.
    if (get(RenderState::SeparateAlphaBlendEnable))
    {
        GLenum srcAlpha;
        GLenum dstAlpha;
        BlendPair(get(RenderState::SrcBlendAlpha), get(RenderState::DestBlendAlpha), &srcAlpha, &dstAlpha);
        glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
        glBlendEquationSeparate(BlendEquation(get(RenderState::BlendOp)), BlendEquation(get(RenderState::BlendOpAlpha)));
    }
    else
    {
        glBlendFunc(src, dst);
        glBlendEquation(BlendEquation(get(RenderState::BlendOp)));
    }
    // The packed blend factor colour is unpacked to floats for the constant colour that
    // BlendBlendFactor selects.
    ColorValue factor = ToColorValue(get(RenderState::BlendFactor));
    glBlendColor(factor.r, factor.g, factor.b, factor.a);

    const RenderState masks[MaxRenderTargets] = {RenderState::ColorWriteEnable, RenderState::ColorWriteEnable1,
                                                 RenderState::ColorWriteEnable2, RenderState::ColorWriteEnable3};
    // Each render target gets its own write mask from its own state; targets 1 to 3 are not tied
    // to target 0.
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        uint32_t m = get(masks[i]);
        glColorMaski(i, (m & ColorWriteRed) != 0, (m & ColorWriteGreen) != 0, (m & ColorWriteBlue) != 0,
                     (m & ColorWriteAlpha) != 0);
    }

    // front faces are the clockwise ones; the CCW states drive the others
    enable(GL_STENCIL_TEST, get(RenderState::StencilEnable) != 0);
    GLint ref = GLint(get(RenderState::StencilRef));
    GLuint mask = get(RenderState::StencilMask);
    glStencilFuncSeparate(GL_FRONT, CompareFunc(get(RenderState::StencilFunc)), ref, mask);
    glStencilOpSeparate(GL_FRONT, StencilOperation(get(RenderState::StencilFail)),
                        StencilOperation(get(RenderState::StencilZFail)),
                        StencilOperation(get(RenderState::StencilPass)));
    // Without two-sided mode, back faces reuse the front-face function and operations, so both
    // faces behave alike. The reference value and read mask are shared in either case.
    bool twoSided = get(RenderState::TwoSidedStencilMode) != 0;
    glStencilFuncSeparate(GL_BACK,
                          CompareFunc(get(twoSided ? RenderState::CCW_StencilFunc : RenderState::StencilFunc)), ref,
                          mask);
    glStencilOpSeparate(GL_BACK, StencilOperation(get(twoSided ? RenderState::CCW_StencilFail : RenderState::StencilFail)),
                        StencilOperation(get(twoSided ? RenderState::CCW_StencilZFail : RenderState::StencilZFail)),
                        StencilOperation(get(twoSided ? RenderState::CCW_StencilPass : RenderState::StencilPass)));
    glStencilMask(get(RenderState::StencilWriteMask));

    enable(GL_SCISSOR_TEST, get(RenderState::ScissorTestEnable) != 0);

    uint32_t clip = get(RenderState::ClipPlaneEnable);
    // Bit i of the clip-plane state enables GL clip distance i. For example, 0b101 enables
    // distances 0 and 2.
    for (uint32_t i = 0; i < MaxClipPlanes; ++i)
    {
        enable(GL_CLIP_DISTANCE0 + i, (clip >> i) & 1);
    }

    // Direct3D's bias is in depth units; GL's in steps of the 24-bit buffer
    float bias = BitsToFloat(get(RenderState::DepthBias));
    float slope = BitsToFloat(get(RenderState::SlopeScaleDepthBias));
    // All three polygon-offset modes are switched together, and only while either bias is
    // non-zero.
    bool offset = bias != 0.0f || slope != 0.0f;
    enable(GL_POLYGON_OFFSET_FILL, offset);
    enable(GL_POLYGON_OFFSET_LINE, offset);
    enable(GL_POLYGON_OFFSET_POINT, offset);
    // The factor is 2^24 - 1. For example, a bias of 0.0001 becomes about 1677.7 units.
    glPolygonOffset(slope, bias * 16777215.0f);

    float pointSize = BitsToFloat(get(RenderState::PointSize));
    // A zero or negative point size falls back to 1, since GL does not accept such sizes.
    glPointSize(pointSize > 0.0f ? pointSize : 1.0f);

    this->state.renderStatesDirty = false;
}

// Uploads the 8x4 float uniform block that the device's shaders read. It is rebuilt whenever the
// viewport, render states or clip planes change, because it draws on all three.
void GLDevice::ApplyDeviceBlock()
{
    const uint32_t* rs = this->state.renderStates;
    const Viewport& v = this->state.viewport;
    float data[8][4] = {};
    // Half a pixel right and down, in clip units. GL breaks ties on
    // horizontal edges the other way round from Direct3D with our flipped
    // origin, so the vertical shift stays a 1/128 pixel short: a pixel
    // centre exactly on a top edge is then inside, one on a bottom edge out.
    data[0][0] = v.width > 0 ? 1.0f / float(v.width) : 0.0f;
    // For example, with a height of 480 the shift is -(127/128)/480. The sign is negative because
    // clip-space y points up while the pixel shift points down.
    data[0][1] = v.height > 0 ? -(1.0f - 1.0f / 128.0f) / float(v.height) : 0.0f;
    // Row 1 carries the alpha test: the enable flag as 0 or 1, the comparison enumerator as a
    // float, and the reference value.
    data[1][0] = rs[uint32_t(RenderState::AlphaTestEnable)] ? 1.0f : 0.0f;
    data[1][1] = float(rs[uint32_t(RenderState::AlphaFunc)]);
    // Only the low byte of the reference counts. For example, 0x1FF gives 255.
    data[1][2] = float(rs[uint32_t(RenderState::AlphaRef)] & 0xff);
    for (uint32_t i = 0; i < MaxClipPlanes; ++i)
    {
        // The clip planes take rows 2 onward, one four-float plane per row.
        memcpy(data[2 + i], this->state.clipPlanes[i], sizeof(float) * 4);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, this->deviceBlock);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(data), data);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// The block is built by GetLightBlock and copied into the light uniform buffer whole. The buffer
// is unbound afterwards so that later code does not see a stray uniform-buffer binding.
void GLDevice::ApplyLights()
{
    LightBlock block = this->GetLightBlock();
    glBindBuffer(GL_UNIFORM_BUFFER, this->lightBlock);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), &block);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    this->state.lightsDirty = false;
}

void GLDevice::ApplySamplers()
{
    // samplersDirty is a bitmask with one bit per texture unit. The loop ends as soon as no bits
    // remain. For example, 0b101 visits units 0 and 2 and stops after unit 2.
    uint32_t dirty = this->state.samplersDirty;
    for (uint32_t unit = 0; unit < MaxSamplers && dirty; ++unit)
    {
        if (!(dirty & (1u << unit)))
        {
            continue;
        }
        dirty &= ~(1u << unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        BaseTexture* texture = this->state.textures[unit];
        if (texture)
        {
            // A texture is bound to its own target, either 2D or cube, as its GL object reports.
            const GLTextureObject& t = dynamic_cast<GLTextureHolder*>(texture)->GLObject();
            glBindTexture(t.Target(), t.Name());
        }
        else
        {
            // With no texture, both targets are cleared, because the unit may have held either
            // kind before.
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        }
        const uint32_t* ss = this->state.samplerStates[unit];
        GLuint s = this->samplers[unit];
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(ss[uint32_t(SamplerState::AddressU)])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(ss[uint32_t(SamplerState::AddressV)])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(AddressMode(ss[uint32_t(SamplerState::AddressW)])));
        uint32_t mag = ss[uint32_t(SamplerState::MagFilter)];
        uint32_t min = ss[uint32_t(SamplerState::MinFilter)];
        uint32_t mip = ss[uint32_t(SamplerState::MipFilter)];
        // Any filter at or above Linear in the enumeration filters linearly.
        bool minLinear = min >= uint32_t(TextureFilter::Linear);
        GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        // Point mip filtering picks the nearest mip level, while Linear and above blend between
        // two levels. Any other value keeps the plain filter, so no mipmaps are used.
        if (mip == uint32_t(TextureFilter::Point))
        {
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        }
        else if (mip >= uint32_t(TextureFilter::Linear))
        {
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag >= uint32_t(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, BitsToFloat(ss[uint32_t(SamplerState::MipMapLodBias)]));
        // The maximum mip level is the largest, most detailed level allowed. That is GL's minimum
        // LOD.
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, float(ss[uint32_t(SamplerState::MaxMipLevel)]));
        ColorValue border = ToColorValue(ss[uint32_t(SamplerState::BorderColor)]);
        const float borderColor[4] = {border.r, border.g, border.b, border.a};
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, borderColor);
    }
    this->state.samplersDirty = 0;
}

// Binds the vertex array kept for the current declaration, creating it on first use. It then
// respecifies only the attributes whose stream binding differs from what that vertex array last
// held. For user-pointer draws, upVertices replaces stream 0 with the given stride and upIndices
// replaces the index buffer.
void GLDevice::ApplyStreams(GLuint upVertices, uint32_t upStride, GLuint upIndices)
{
    VertexArray& va = this->vertexArrays[static_cast<const DeviceObject*>(this->state.declaration)];
    if (!va.name)
    {
        glGenVertexArrays(1, &va.name);
    }
    if (this->boundVertexArray != &va)
    {
        glBindVertexArray(va.name);
        // boundVertexArray caches the current binding so that a repeat draw with the same
        // declaration skips glBindVertexArray.
        this->boundVertexArray = &va;
    }
    StreamBinding wanted[MaxStreams];
    for (uint32_t i = 0; i < MaxStreams; ++i)
    {
        const StreamSource& s = this->state.streams[i];
        if (i == 0 && upVertices)
        {
            // The user-pointer stream keeps the offset and divisor defaults of StreamBinding; it
            // is never instanced.
            wanted[i].buffer = upVertices;
            wanted[i].stride = upStride;
            continue;
        }
        wanted[i].buffer = s.buffer ? static_cast<GLVertexBuffer*>(s.buffer)->Name() : 0;
        wanted[i].offset = s.offset;
        wanted[i].stride = s.stride;
        // Only instance-data streams step per instance, using the divider as the GL divisor.
        // Index-data streams use divisor 0.
        wanted[i].divisor = s.frequency == StreamFrequency::InstanceData ? s.divider : 0;
    }
    for (const VertexElement& e : this->state.declaration->Elements())
    {
        const StreamBinding& w = wanted[e.stream];
        StreamBinding& have = va.streams[e.stream];
        // The first time a vertex array is used, specified is false, so every element is set up.
        // After that, an element is skipped when its stream's buffer, offset, stride and divisor
        // all match what this vertex array last recorded.
        if (va.specified && w.buffer == have.buffer && w.offset == have.offset && w.stride == have.stride &&
            w.divisor == have.divisor)
        {
            continue;
        }
        GLuint slot = GLuint(AttributeSlot(e.usage, e.usageIndex));
        if (slot >= this->caps.maxVertexAttributes)
        {
            // no program can read it: GL has no such attribute
            continue;
        }
        if (!w.buffer)
        {
            // An element whose stream has no buffer is disabled rather than left pointing at an
            // old buffer.
            glDisableVertexAttribArray(slot);
            continue;
        }
        AttribFormat f = AttribFormatOf(e.type);
        // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the
        // call, so the stream's buffer must be bound first.
        glBindBuffer(GL_ARRAY_BUFFER, w.buffer);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, f.size, f.type, f.normalized, GLsizei(w.stride),
                              reinterpret_cast<const void*>(uintptr_t(w.offset) + e.offset));
        glVertexAttribDivisor(slot, w.divisor);
    }
    for (uint32_t i = 0; i < MaxStreams; ++i)
    {
        // All streams are recorded, including ones no element reads, so the next comparison sees
        // the full wanted state.
        va.streams[i] = wanted[i];
    }
    va.specified = true;
    GLuint elements = upIndices ? upIndices
                      : this->state.indices ? static_cast<GLIndexBuffer*>(this->state.indices)->Name()
                                            : 0;
    // The element buffer binding belongs to the vertex array, so it is compared with what this
    // vertex array last held.
    if (va.elements != elements)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
        va.elements = elements;
    }
    this->state.streamsDirty = false;
}

// Flushes every dirty piece of device state before a draw. The order matters: targets first,
// because rebinding between the window and the own framebuffer marks the viewport and scissor
// dirty and changes TargetY's flip.
bool GLDevice::ApplyForDraw(GLuint upVertices, uint32_t upStride, GLuint upIndices)
{
    bool deviceBlockDirty = false;
    if (this->state.targetsDirty)
    {
        this->ApplyTargets();
    }
    if (this->onWindow)
    {
        const uint32_t* rs = this->state.renderStates;
        const bool depthTest = rs[uint32_t(RenderState::ZEnable)] != ZBufferFalse;
        const bool stencilTest = rs[uint32_t(RenderState::StencilEnable)] != 0;
        // On the window, depth or stencil reads bring the bound depth copy up to date first. Depth
        // writes or any stencil use mark the other copy out of date.
        this->DepthUsed(depthTest || stencilTest,
                        (depthTest && rs[uint32_t(RenderState::ZWriteEnable)]) || stencilTest);
    }
    if (this->state.renderStates[uint32_t(RenderState::StencilEnable)])
    {
        if (GLSurface* depth = this->BoundDepthRenderbuffer())
        {
            // A draw with stenciling on may change any stencil value, so the known value of the
            // bound depth renderbuffer is dropped.
            depth->SetKnownStencil(-1);
        }
    }
    if (this->state.viewportDirty)
    {
        this->ApplyViewport();
        deviceBlockDirty = true;
    }
    if (this->state.scissorDirty)
    {
        this->ApplyScissor();
    }
    if (this->state.renderStatesDirty)
    {
        this->ApplyRenderStates();
        deviceBlockDirty = true;
    }
    if (this->state.clipPlanesDirty)
    {
        this->state.clipPlanesDirty = false;
        deviceBlockDirty = true;
    }
    if (deviceBlockDirty)
    {
        this->ApplyDeviceBlock();
    }
    if (this->state.lightsDirty)
    {
        this->ApplyLights();
    }
    if (this->state.samplersDirty)
    {
        this->ApplySamplers();
    }
    // The program object is chosen by whether alpha testing and any clip plane are on, since each
    // combination has its own linked variant.
    this->UseProgram(static_cast<GLProgram*>(this->state.program)->NameFor(
        this->state.renderStates[uint32_t(RenderState::AlphaTestEnable)] != 0,
        this->state.renderStates[uint32_t(RenderState::ClipPlaneEnable)] != 0));
    // User-pointer draws always respecify, because their buffers replace stream 0 or the indices
    // for this draw only.
    if (this->state.streamsDirty || upVertices || upIndices || this->boundVertexArray == nullptr)
    {
        this->ApplyStreams(upVertices, upStride, upIndices);
    }
    return true;
}

uint32_t GLDevice::InstanceCount() const
{
    const StreamSource& s = this->state.streams[0];
    // Instancing is driven by stream 0 marked as index data with a divider above 1, and the
    // divider is the instance count. For example, a divider of 10 draws 10 instances.
    return s.frequency == StreamFrequency::IndexedData && s.divider > 1 ? s.divider : 1;
}

// Clears only the viewport, intersected with the scissor rectangle while scissor testing is on, by
// clipping glClear with the scissor. It forces the colour, depth and stencil write masks open.
// That is why render states and the scissor are marked dirty at the end, so the next draw restores
// them.
void GLDevice::ClearTargets(uint32_t clearFlags, Color color, float z, uint32_t stencil)
{
    if (this->lost)
    {
        return;
    }
    if (this->state.targetsDirty)
    {
        this->ApplyTargets();
    }
    if (this->state.viewportDirty)
    {
        this->ApplyViewport();
        // The device block carries the viewport-derived pixel shift, so it must follow the new
        // viewport.
        this->ApplyDeviceBlock();
    }
    // the viewport, cut by the scissor rectangle while that is on
    const Viewport& v = this->state.viewport;
    int32_t left = int32_t(v.x);
    int32_t top = int32_t(v.y);
    int32_t right = int32_t(v.x + v.width);
    int32_t bottom = int32_t(v.y + v.height);
    if (this->state.renderStates[uint32_t(RenderState::ScissorTestEnable)])
    {
        const Rect& s = this->state.scissorRect;
        left = std::max(left, s.left);
        top = std::max(top, s.top);
        right = std::min(right, s.right);
        bottom = std::min(bottom, s.bottom);
    }
    if ((clearFlags & (ClearZBuffer | ClearStencil)) && this->autoDepthStencil)
    {
        // a clear of every depth and stencil value needs nothing of before
        const Surface* ds = this->autoDepthStencil.get();
        // The clear is whole only if it covers the full surface and leaves no old depth or stencil
        // value behind. That means it must clear depth, plus stencil unless the format has no
        // stencil bits. Only a partial clear needs the bound copy brought up to date first.
        const bool whole = left <= 0 && top <= 0 && right >= int32_t(ds->Width()) && bottom >= int32_t(ds->Height()) &&
                           (clearFlags & ClearZBuffer) &&
                           ((clearFlags & ClearStencil) || StencilBits(ds->GetFormat()) == 0);
        this->DepthUsed(!whole, true);
    }
    glEnable(GL_SCISSOR_TEST);
    const int32_t height = std::max(0, bottom - top);
    glScissor(left, this->TargetY(top, height), std::max(0, right - left), height);
    GLbitfield bits = 0;
    if (clearFlags & ClearTarget)
    {
        ColorValue c = ToColorValue(color);
        for (uint32_t i = 0; i < MaxRenderTargets; ++i)
        {
            glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & ClearZBuffer)
    {
        glDepthMask(GL_TRUE);
        // The clear depth is clamped to [0, 1]. For example, 1.5 clears to 1.
        glClearDepth(std::min(1.0f, std::max(0.0f, z)));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    GLSurface* depth = this->BoundDepthRenderbuffer();
    const uint32_t stencilBits = depth ? StencilBits(depth->GetFormat()) : 0;
    const bool wholeDepth = depth && left <= 0 && top <= 0 && right >= int32_t(depth->Width()) &&
                            bottom >= int32_t(depth->Height());
    if (clearFlags & ClearStencil)
    {
        glStencilMask(0xFF);
        glClearStencil(GLint(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
        if (stencilBits > 0)
        {
            // The known value is the stencil value cut to the format's bits. For example, 0x1FF
            // with 8 stencil bits gives 0xFF.
            const int value = int(stencil & ((1u << stencilBits) - 1u));
            // A partial clear keeps the known value only if the untouched part already held the
            // same value. Otherwise the surface is no longer uniform, so the value becomes unknown
            // (-1).
            depth->SetKnownStencil((wholeDepth || depth->KnownStencil() == value) ? value : -1);
        }
    }
    else if ((clearFlags & ClearZBuffer) && stencilBits > 0 && wholeDepth && depth->KnownStencil() >= 0)
    {
        // Every stencil value is known: clearing it to that value with the
        // depths changes nothing, and spares the driver the masked clear
        // that keeps the stencil bits of each sample (twice the time on the
        // software rasteriser).
        glStencilMask(0xFF);
        glClearStencil(depth->KnownStencil());
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
    {
        glClear(bits);
    }
    this->state.renderStatesDirty = true;
    this->state.scissorDirty = true;
}

void GLDevice::RunDrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    this->ApplyForDraw(0, 0, 0);
    uint32_t instances = this->InstanceCount();
    if (instances > 1)
    {
        glDrawArraysInstanced(PrimitiveMode(type), GLint(startVertex), GLsizei(n), GLsizei(instances));
    }
    else
    {
        glDrawArrays(PrimitiveMode(type), GLint(startVertex), GLsizei(n));
    }
    // Queued is given the number of primitives drawn across all instances.
    this->Queued(primitiveCount * instances);
}

void GLDevice::RunDrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t, uint32_t,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    IndexBuffer* ib = this->state.indices;
    this->ApplyForDraw(0, 0, 0);
    GLenum indexType = ib->GetFormat() == Format::Index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // The index offset is in bytes. For example, start index 30 with 2-byte indices begins 60
    // bytes in.
    const void* offset = reinterpret_cast<const void*>(uintptr_t(startIndex) * ib->IndexSize());
    uint32_t instances = this->InstanceCount();
    if (instances > 1)
    {
        glDrawElementsInstancedBaseVertex(PrimitiveMode(type), GLsizei(n), indexType, offset, GLsizei(instances),
                                          baseVertexIndex);
    }
    else
    {
        // baseVertexIndex is added to every fetched index.
        glDrawElementsBaseVertex(PrimitiveMode(type), GLsizei(n), indexType, offset, baseVertexIndex);
    }
    this->Queued(primitiveCount * instances);
}

void GLDevice::RunDrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    glBindBuffer(GL_ARRAY_BUFFER, this->upVertexBuffer);
    // The user vertices are copied into the shared stream buffer on every call. For example, 2
    // triangles in a list with stride 32 take 6 * 32 = 192 bytes.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n) * stride, vertices, GL_STREAM_DRAW);
    this->ApplyForDraw(this->upVertexBuffer, stride, 0);
    glDrawArrays(PrimitiveMode(type), 0, GLsizei(n));
    this->Queued(primitiveCount);
}

void GLDevice::RunDrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                         uint32_t primitiveCount, const void* indices, Format indexFormat,
                                         const void* vertices, uint32_t stride)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    uint32_t indexSize = indexFormat == Format::Index32 ? 4 : 2;
    glBindBuffer(GL_ARRAY_BUFFER, this->upVertexBuffer);
    // Enough vertices are uploaded for indices up to minIndex + numVertices - 1, counted from the
    // start of the vertex data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(minIndex + numVertices) * stride, vertices, GL_STREAM_DRAW);
    // The indices are uploaded through the copy-write target. Binding GL_ELEMENT_ARRAY_BUFFER here
    // would change the currently bound vertex array's element buffer. ApplyForDraw then binds this
    // buffer as elements through its own cache.
    glBindBuffer(GL_COPY_WRITE_BUFFER, this->upIndexBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(n) * indexSize, indices, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    this->ApplyForDraw(this->upVertexBuffer, stride, this->upIndexBuffer);
    // The offset is null because the uploaded indices start at byte 0.
    glDrawElements(PrimitiveMode(type), GLsizei(n), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    this->Queued(primitiveCount);
}
}
}
