//------------------------------------------------------------------------------
//  nGfxServer2
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "gfx2/nfont2.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nmesharray.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

#include <cstring>

// Graphics server singleton that holds the state every device server shares: the display, frame
// and scene bracket flags, the bound mesh, shader, font, instance stream and render targets, the
// light list, the transform matrices with their push stacks, the cursor and the feature set
// override. Its resource factories and draw calls do nothing or return null here; only the
// instance stream factory creates something. A frame runs OpenDisplay, then BeginFrame,
// BeginScene, EndScene, PresentScene and EndFrame, and the asserts enforce this order.
// SetTransform stores a matrix and marks the matrices derived from it stale, and GetTransform
// recomputes a stale one when it is asked for.
N_IMPLEMENT_CLASS_CMDS(nGfxServer2, "nroot")
N_IMPLEMENT_SINGLETON(nGfxServer2)

namespace
{
// Position i is the name of FeatureSet(i), for both string conversions below.
const char* const FeatureSetNames[] = {"dx7", "dx8", "dx8sb", "dx9", "dx9flt"};
}

nGfxServer2::nGfxServer2() :
    displayOpen(false),
    inBeginFrame(false),
    inBeginScene(false),
    inBeginLines(false),
    inBeginShapes(false),
    inDialogBoxMode(false),
    presentImmediate(false),
    refResource("/sys/servers/resource"),
    refRenderTargets(MaxRenderTargets),
    cursorDirty(true),
    cursorVisibility(System),
    vertexRangeFirst(0),
    vertexRangeNum(0),
    indexRangeFirst(0),
    indexRangeNum(0),
    featureSetOverride(InvalidFeatureSet),
    lights(0, 16),
    gamma(1.0f),
    brightness(0.5f),
    contrast(0.5f),
    fontScale(1.0f),
    fontMinHeight(12),
    adapterQuirk(0),
    lightMode(Off),
    scissorRect(0.0f, 0.0f, 1.0f, 1.0f),
    hints(CountStats),
    clipPlanes(0, 16)
{
    N_SINGLETON_CONSTRUCT(nGfxServer2);
    // Every transform stack starts empty.
    for (int i = 0; i < NumTransformTypes; i++)
    {
        this->transformTopOfStack[i] = 0;
    }
}

nGfxServer2::~nGfxServer2()
{
    // render targets are held with a reference each; the other bindings
    // only point at their objects
    for (int i = 0; i < MaxRenderTargets; i++)
    {
        if (this->refRenderTargets[i].isvalid())
        {
            this->refRenderTargets[i]->Release();
            this->refRenderTargets[i].invalidate();
        }
    }
    this->refMesh.invalidate();
    this->refIndexMesh.invalidate();
    this->refMeshArray.invalidate();
    this->refShader.invalidate();
    this->refFont.invalidate();
    this->refInstanceStream.invalidate();
    this->mouseCursor.Clear();
    N_SINGLETON_DESTRUCT(nGfxServer2);
}

//------------------------------------------------------------------------------
//  Resource factories: the device servers make their own classes.
//------------------------------------------------------------------------------

nMesh2* nGfxServer2::NewMesh(const nString& /*rsrcName*/)
{
    return nullptr;
}

nMeshArray* nGfxServer2::NewMeshArray(const nString& /*rsrcName*/)
{
    return nullptr;
}

nTexture2* nGfxServer2::NewTexture(const nString& /*rsrcName*/)
{
    return nullptr;
}

nShader2* nGfxServer2::NewShader(const nString& /*rsrcName*/)
{
    return nullptr;
}

nFont2* nGfxServer2::NewFont(const nString& /*rsrcName*/, const nFontDesc& /*fontDesc*/)
{
    return nullptr;
}

nTexture2* nGfxServer2::NewRenderTarget(const nString& /*rsrcName*/, int /*width*/, int /*height*/, int /*format*/,
                                        int /*usageFlags*/)
{
    return nullptr;
}

nInstanceStream* nGfxServer2::NewInstanceStream(const nString& rsrcName)
{
    // The only factory that works at this level: it creates the resource through the resource
    // server under the class name "ninstancestream".
    return static_cast<nInstanceStream*>(
        this->refResource->NewResource("ninstancestream", rsrcName, nResource::Other));
}

nOcclusionQuery* nGfxServer2::NewOcclusionQuery()
{
    return nullptr;
}

//------------------------------------------------------------------------------
//  Display
//------------------------------------------------------------------------------

void nGfxServer2::SetDisplayMode(const nDisplayMode2& /*mode*/)
{
    n_fatal_error("nGfxServer2: Pure virtual function called!");
}

const nDisplayMode2& nGfxServer2::GetDisplayMode() const
{
    n_fatal_error("nGfxServer2: Pure virtual function called!");
}

void nGfxServer2::SetWindowTitle(const char* /*title*/)
{
    n_fatal_error("nGfxServer2: Pure virtual function called!");
}

// Copies the camera, then updates the caller's projection if it is dirty before reading it.
// Setting Projection also recomputes ViewProjection.
void nGfxServer2::SetCamera(nCamera2& cam)
{
    this->camera = cam;
    if (cam.IsProjDirty())
    {
        cam.UpdateProjection();
    }
    this->SetTransform(Projection, cam.GetProjection());
    this->SetTransform(Shadow, cam.GetShadowProjection());
}

nGfxServer2::FeatureSet nGfxServer2::GetFeatureSet()
{
    return InvalidFeatureSet;
}

bool nGfxServer2::AreVertexShadersEmulated()
{
    n_fatal_error("nGfxServer2::AreVertexShadersEmulated() called!");
}

void nGfxServer2::SetViewport(nViewport& vp)
{
    this->viewport = vp;
}

nViewport& nGfxServer2::GetViewport()
{
    return this->viewport;
}

bool nGfxServer2::OpenDisplay()
{
    // OpenDisplay and CloseDisplay must alternate, and the asserts catch a second open or close.
    // The gamma is adjusted on open and restored on close.
    n_assert(!this->displayOpen);
    this->displayOpen = true;
    this->AdjustGamma();
    return true;
}

void nGfxServer2::CloseDisplay()
{
    n_assert(this->displayOpen);
    this->displayOpen = false;
    this->RestoreGamma();
}

bool nGfxServer2::Trigger()
{
    return true;
}

int nGfxServer2::GetNumStencilBits() const
{
    return 0;
}

int nGfxServer2::GetNumDepthBits() const
{
    return 0;
}

void nGfxServer2::SetScissorRect(const rectangle& r)
{
    this->scissorRect = r;
}

void nGfxServer2::SetClipPlanes(const nArray<vector4>& planes)
{
    // Guards against assigning the list to itself.
    if (&planes != &this->clipPlanes)
    {
        this->clipPlanes = planes;
    }
}

void nGfxServer2::SetRenderTarget(int index, nTexture2* t)
{
    n_assert(!this->inBeginScene);
    n_assert2((index >= 0) && (index < MaxRenderTargets), "four render target slots");
    // the new one first: setting the same texture again must not free it
    if (t)
    {
        t->AddRef();
    }
    nRef<nTexture2>& slot = this->refRenderTargets[index];
    if (slot.isvalid())
    {
        slot->Release();
        slot.invalidate();
    }
    // The slot now holds the reference added above; a null t leaves the slot empty.
    slot = t;
}

//------------------------------------------------------------------------------
//  Frame and scene brackets
//------------------------------------------------------------------------------

bool nGfxServer2::BeginFrame()
{
    n_assert(!this->inBeginFrame);
    n_assert(!this->inBeginScene);
    this->inBeginFrame = true;
    return true;
}

bool nGfxServer2::BeginScene()
{
    n_assert(this->inBeginFrame);
    n_assert(!this->inBeginScene);
    // If the display is closed, the call returns false and inBeginScene stays false, so the caller
    // must not call EndScene. Lights are cleared at the start of every scene.
    if (!this->displayOpen)
    {
        return false;
    }
    this->ClearLights();
    this->inBeginScene = true;
    return true;
}

void nGfxServer2::EndScene()
{
    n_assert(this->inBeginFrame);
    n_assert(this->inBeginScene);
    this->inBeginScene = false;
}

void nGfxServer2::PresentScene()
{
    n_assert(!this->inBeginScene);
}

void nGfxServer2::EndFrame()
{
    n_assert(this->inBeginFrame);
    n_assert(!this->inBeginScene);
    this->inBeginFrame = false;
}

void nGfxServer2::Clear(int /*bufferTypes*/, float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/,
                        float /*z*/, int /*stencil*/)
{
}

//------------------------------------------------------------------------------
//  Lights
//------------------------------------------------------------------------------

void nGfxServer2::ClearLights()
{
    this->lights.Clear();
}

void nGfxServer2::RemovePointLights()
{
    // a removed light's successor moves into its place and is looked at too
    int i = 0;
    while (i < this->lights.Size())
    {
        if (nLight::Point == this->lights[i].GetType())
        {
            this->RemoveLight(i);
        }
        else
        {
            i++;
        }
    }
}

void nGfxServer2::RemoveLight(int index)
{
    n_assert(index >= 0);
    n_assert(index < this->lights.Size());
    this->lights.Erase(index);
}

int nGfxServer2::AddLight(const nLight& light)
{
    this->lights.Append(light);
    // Returns the new count, which is the appended light's index plus one: the first light returns
    // 1.
    return this->lights.Size();
}

//------------------------------------------------------------------------------
//  Bindings and transforms
//------------------------------------------------------------------------------

void nGfxServer2::SetMesh(nMesh2* vertexMesh, nMesh2* indexMesh)
{
    // A vertex mesh requires an index mesh; passing two nulls unbinds both.
    n_assert2(!vertexMesh || indexMesh, "a vertex mesh needs an index mesh");
    this->refMesh = vertexMesh;
    this->refIndexMesh = indexMesh;
}

void nGfxServer2::SetMeshArray(nMeshArray* meshArray)
{
    this->refMeshArray = meshArray;
}

void nGfxServer2::SetShader(nShader2* shader)
{
    this->refShader = shader;
}

void nGfxServer2::SetFont(nFont2* font)
{
    this->refFont = font;
}

void nGfxServer2::SetTransform(TransformType type, const matrix44& matrix)
{
    n_assert(type < NumTransformTypes);
    matrix44* m = this->transforms;
    // Masks of the derived matrices: those built from the model and view, and those built from the
    // model and light.
    const uint modelView = Bit(ModelView) | Bit(InvModelView) | Bit(ModelViewProjection);
    const uint modelLight = Bit(ModelLight) | Bit(InvModelLight);
    switch (type)
    {
    case Model:
        // the model changes every draw: what depends on it is worked out
        // when someone asks (GetTransform), which most draws' shaders never do
        m[Model] = matrix;
        this->staleTransforms |= Bit(InvModel) | modelView | modelLight;
        break;
    case View:
        m[View] = matrix;
        // InvView and ViewProjection are updated at once, because View changes far less often than
        // Model does.
        m[InvView] = matrix;
        m[InvView].InvertAffine();
        m[ViewProjection] = m[View] * m[Projection];
        this->staleTransforms |= modelView;
        break;
    case Projection:
        m[Projection] = matrix;
        m[ViewProjection] = m[View] * m[Projection];
        // ModelView does not involve the projection, so only ModelViewProjection becomes stale.
        this->staleTransforms |= Bit(ModelViewProjection);
        break;
    case Light:
        m[Light] = matrix;
        this->staleTransforms |= modelLight;
        break;
    case Texture0:
    case Texture1:
    case Texture2:
    case Texture3:
    case Shadow:
        m[type] = matrix;
        break;
    default:
        // Derived matrices such as InvModel or ModelView are only computed, never set.
        n_fatal_error("nGfxServer2::SetTransform() Trying to set read-only transform type!");
    }
}

// Builds one derived matrix from its sources and clears its stale bit. Sources that are stale
// themselves are fetched through GetTransform, so they are refreshed first. Example: after a new
// Model, asking for ModelViewProjection first refreshes ModelView and then forms the product; each
// step clears its own bit, and InvModelView and the light matrices stay stale until they are asked
// for.
void nGfxServer2::RefreshTransform(TransformType type) const
{
    matrix44* m = this->transforms;
    // the same products in the same order as ever, so the numbers are too
    switch (type)
    {
    case InvModel:
        m[InvModel] = m[Model];
        m[InvModel].InvertAffine();
        break;
    case ModelView:
        m[ModelView] = m[Model] * m[View];
        break;
    case InvModelView:
        m[InvModelView] = m[InvView] * this->GetTransform(InvModel);
        break;
    case ModelViewProjection:
        m[ModelViewProjection] = this->GetTransform(ModelView) * m[Projection];
        break;
    case ModelLight:
        m[ModelLight] = m[Model] * m[Light];
        break;
    case InvModelLight:
        m[InvModelLight] = m[Light] * this->GetTransform(InvModel);
        break;
    default:
        break;
    }
    this->staleTransforms &= ~Bit(type);
}

void nGfxServer2::PushTransform(TransformType type, const matrix44& matrix)
{
    n_assert(type < NumTransformTypes);
    n_assert(this->transformTopOfStack[type] < MaxTransformStackDepth);
    // The current matrix is saved before the new one is set, and the stack holds at most
    // MaxTransformStackDepth entries per type.
    this->transformStacks[type][this->transformTopOfStack[type]++] = this->transforms[type];
    this->SetTransform(type, matrix);
}

const matrix44& nGfxServer2::PopTransform(TransformType type)
{
    n_assert(type < NumTransformTypes);
    n_assert2(this->transformTopOfStack[type] > 0, "every PopTransform() pairs a PushTransform()");
    // a copy: SetTransform() must not read the slot it is handed by reference
    const matrix44 saved = this->transformStacks[type][--this->transformTopOfStack[type]];
    this->SetTransform(type, saved);
    // Returns the restored matrix. For a Model pop, anything derived from it is now stale.
    return this->transforms[type];
}

const matrix44& nGfxServer2::GetTransform(TransformType type) const
{
    n_assert(type < NumTransformTypes);
    if (this->staleTransforms & Bit(type))
    {
        // This is the only place where stale matrices are recomputed, so reading transforms
        // directly can return an outdated value.
        this->RefreshTransform(type);
    }
    return this->transforms[type];
}

void nGfxServer2::SetVertexRange(int firstVertex, int numVertices)
{
    this->vertexRangeFirst = firstVertex;
    this->vertexRangeNum = numVertices;
}

void nGfxServer2::SetIndexRange(int firstIndex, int numIndices)
{
    this->indexRangeFirst = firstIndex;
    this->indexRangeNum = numIndices;
}

void nGfxServer2::SetInstanceStream(nInstanceStream* stream)
{
    this->refInstanceStream = stream;
}

nInstanceStream* nGfxServer2::GetInstanceStream() const
{
    return this->refInstanceStream.get_unsafe();
}

nMesh2* nGfxServer2::GetMesh() const
{
    return this->refMesh.get_unsafe();
}

nMesh2* nGfxServer2::GetIndexMesh() const
{
    return this->refIndexMesh.get_unsafe();
}

nMeshArray* nGfxServer2::GetMeshArray() const
{
    return this->refMeshArray.get_unsafe();
}

nShader2* nGfxServer2::GetShader() const
{
    return this->refShader.get_unsafe();
}

nFont2* nGfxServer2::GetFont() const
{
    return this->refFont.get_unsafe();
}

nTexture2* nGfxServer2::GetRenderTarget(int index) const
{
    n_assert2((index >= 0) && (index < MaxRenderTargets), "four render target slots");
    return this->refRenderTargets[index].get_unsafe();
}

//------------------------------------------------------------------------------
//  Drawing: the device servers draw.
//------------------------------------------------------------------------------

void nGfxServer2::DrawIndexed(PrimitiveType /*primType*/)
{
}

void nGfxServer2::Draw(PrimitiveType /*primType*/)
{
}

void nGfxServer2::DrawIndexedNS(PrimitiveType /*primType*/)
{
}

void nGfxServer2::DrawNS(PrimitiveType /*primType*/)
{
}

void nGfxServer2::Text(const nString& /*text*/, const vector4& /*color*/, const rectangle& /*rect*/,
                       uint /*flags*/, bool /*immediate*/)
{
}

vector2 nGfxServer2::GetTextExtent(const nString& /*text*/)
{
    return vector2(0.0f, 0.0f);
}

void nGfxServer2::DrawTextBuffer()
{
}

//------------------------------------------------------------------------------
//  Cursor, dialogs, screenshots, gamma
//------------------------------------------------------------------------------

void nGfxServer2::SetMouseCursor(const nMouseCursor& cursor)
{
    this->mouseCursor = cursor;
    this->cursorDirty = true;
}

const nMouseCursor& nGfxServer2::GetMouseCursor() const
{
    return this->mouseCursor;
}

void nGfxServer2::SetCursorVisibility(CursorVisibility type)
{
    this->cursorVisibility = type;
    this->cursorDirty = true;
}

nGfxServer2::CursorVisibility nGfxServer2::GetCursorVisibility() const
{
    return this->cursorVisibility;
}

void nGfxServer2::EnterDialogBoxMode()
{
    n_assert(!this->inDialogBoxMode);
    this->inDialogBoxMode = true;
}

void nGfxServer2::LeaveDialogBoxMode()
{
    n_assert(this->inDialogBoxMode);
    this->inDialogBoxMode = false;
}

bool nGfxServer2::SaveScreenShot(const char* /*fileName*/, int /*fileFormat*/)
{
    return false;
}

void nGfxServer2::AdjustGamma()
{
}

void nGfxServer2::RestoreGamma()
{
}

void nGfxServer2::SetSkipMsgLoop(bool /*skip*/)
{
}

//------------------------------------------------------------------------------
//  Debug shapes and lines: the brackets here, the drawing in the devices.
//------------------------------------------------------------------------------

void nGfxServer2::BeginShapes()
{
    n_assert(!this->inBeginShapes);
    this->inBeginShapes = true;
}

void nGfxServer2::DrawShape(ShapeType /*type*/, const matrix44& /*model*/, const vector4& /*color*/)
{
    n_assert(this->inBeginShapes);
}

void nGfxServer2::DrawShapeNS(ShapeType /*type*/, const matrix44& /*model*/)
{
}

void nGfxServer2::DrawShapePrimitives(PrimitiveType /*type*/, int /*numPrimitives*/, const float* /*vertexList*/,
                                      int /*vertexWidth*/, const matrix44& /*model*/, const vector4& /*color*/)
{
}

void nGfxServer2::DrawShapeIndexedPrimitives(PrimitiveType /*type*/, int /*numPrimitives*/,
                                             const float* /*vertexList*/, int /*numVertices*/, int /*vertexWidth*/,
                                             void* /*indices*/, IndexType /*indexType*/, const matrix44& /*model*/,
                                             const vector4& /*color*/)
{
}

void nGfxServer2::EndShapes()
{
    n_assert(this->inBeginShapes);
    this->inBeginShapes = false;
}

void nGfxServer2::BeginLines()
{
    n_assert(!this->inBeginLines);
    this->inBeginLines = true;
}

void nGfxServer2::DrawLines3d(const vector3* /*vertexList*/, int /*numVertices*/, const vector4& /*color*/)
{
}

void nGfxServer2::DrawLines2d(const vector2* /*vertexList*/, int /*numVertices*/, const vector4& /*color*/)
{
}

void nGfxServer2::EndLines()
{
    n_assert(this->inBeginLines);
    this->inBeginLines = false;
}

//------------------------------------------------------------------------------
//  Feature sets
//------------------------------------------------------------------------------

void nGfxServer2::SetFeatureSetOverride(FeatureSet f)
{
    this->featureSetOverride = f;
    // The override is only stored and logged here.
    n_log_print("nGfxServer2: set feature set override to '%s'\n", FeatureSetToString(f));
}

nGfxServer2::FeatureSet nGfxServer2::StringToFeatureSet(const char* str)
{
    n_assert(str);
    // The loop relies on DX7 to DX9FLT being consecutive indices into the names. A string that
    // matches no name, including case differences under strcmp, gives InvalidFeatureSet.
    for (int i = DX7; i <= DX9FLT; i++)
    {
        if (0 == strcmp(str, FeatureSetNames[i]))
        {
            return FeatureSet(i);
        }
    }
    return InvalidFeatureSet;
}

const char* nGfxServer2::FeatureSetToString(FeatureSet f)
{
    // Every value outside that range, InvalidFeatureSet included, prints as "invalid".
    if (f >= DX7 && f <= DX9FLT)
    {
        return FeatureSetNames[f];
    }
    return "invalid";
}

//------------------------------------------------------------------------------
//  Mouse ray and line breaking
//------------------------------------------------------------------------------

line3 nGfxServer2::ComputeWorldMouseRay(const vector2& mousePos, float length)
{
    // the screen position on the far plane in clip space, back through the
    // projection into view space (no division by w), then scaled onto a
    // point just in front of the near plane
    const float x = (mousePos.x - 0.5f) * 2.0f;
    // Mouse positions in 0..1 map to -1..1: (0.5, 0.5) is the screen centre (0, 0), and (0, 0)
    // becomes (-1, -1).
    const float y = (mousePos.y - 0.5f) * 2.0f;
    const vector4 p = this->camera.GetInvProjection().TransformVector4(vector4(x, y, 1.0f, 1.0f));
    const float n = this->camera.GetNearPlane() * 1.1f;
    // Clip y points up while the mouse y points down, hence the negation. The factor 1.1 on the
    // near distance starts the ray just past the near plane.
    const vector3 viewPoint(p.x * n, -p.y * n, p.z * n);
    const matrix44& invView = this->transforms[InvView];
    const vector3 start = invView.TransformPoint(viewPoint);
    // The direction runs from the camera position (the translation of InvView) through the start
    // point, and its length is set by length.
    vector3 dir = start - invView.Translation();
    dir.Norm();
    return line3(start, dir * length);
}

void nGfxServer2::BreakLines(const nString& inText, const rectangle& rect, nString& outText)
{
    n_assert(!inText.IsEmpty());
    n_assert2(this->refFont.isvalid() && this->refFont->IsLoaded(), "lines are measured in the current font");
    // Works on a copy in which only spaces are ever replaced by '\n', so its length and indices
    // never change.
    outText = inText;
    const int textLength = outText.Length();
    n_assert(textLength > 0);
    const float width = rect.Right() - rect.Left();

    // lastBreak: the space after the last word that fitted; lineStart: the
    // break that began the current line, whose text starts at lineBegin.
    // Only the current line is measured: the lines before it are done, and
    // one word too wide for any line must not make every later line "too
    // wide" as well.
    int lastBreak = -1;
    int lineStart = 0;
    int lineBegin = 0;
    int i = 0;
    for (;;)
    {
        // Each pass moves i over any spaces and then over one word, so i ends on the space after
        // the word or at the end of the text.
        while (i < textLength && ' ' == outText[i])
        {
            i++;
        }
        while (i < textLength && ' ' != outText[i])
        {
            i++;
        }
        const bool atEnd = (i >= textLength);
        // Measures the current line from lineBegin to the end of this word. Example: in "aaa bbb
        // ccc", where "aaa bbb" fits but the whole text does not, lastBreak is 7 when "ccc" fails;
        // position 7 becomes '\n', and "ccc" fits on its own line, giving "aaa bbb\nccc".
        bool fits = width > this->GetTextExtent(outText.ExtractRange(lineBegin, i - lineBegin)).x;
        // A wrap needs a word that already fitted on this line. When lastBreak equals lineStart,
        // the line holds no fitted word, so there is nowhere to wrap.
        if (!fits && lastBreak > 0 && lastBreak != lineStart)
        {
            // wrap before this word and measure it again on its new line
            outText[lastBreak] = '\n';
            lineStart = lastBreak;
            lineBegin = lastBreak + 1;
            fits = width > this->GetTextExtent(outText.ExtractRange(lineBegin, i - lineBegin)).x;
        }
        if (fits)
        {
            lastBreak = i;
        }
        else
        {
            n_log_print("nGfxServer2::BreakLines(): found a part in the text that don't fit into one line. Please "
                        "insert a new line manual!\n                             Text: '%s'\n",
                        inText.Get());
            // the word keeps its line; the break goes after it
            if (!atEnd)
            {
                // Here i is on a space, because the word loop stopped there. At the end of the
                // text no break is needed.
                outText[i] = '\n';
            }
            lastBreak = i;
            lineStart = i;
            lineBegin = i + 1;
        }
        if (atEnd)
        {
            break;
        }
    }
}
