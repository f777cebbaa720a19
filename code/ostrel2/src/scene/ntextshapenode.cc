//------------------------------------------------------------------------------
//  nTextShapeNode
//------------------------------------------------------------------------------
#include "scene/ntextshapenode.h"
#include "gfx2/nfontdesc.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/ntransformnode.h"

N_IMPLEMENT_CLASS(nTextShapeNode, "nshapenode")

namespace
{
/// an empty alignment name means no flag
int AlignmentFlag(const nString& name)
{
    return name.IsEmpty() ? 0 : int(nFont2::StringToRenderFlag(name));
}
}

nTextShapeNode::nTextShapeNode() :
    textFlags(nFont2::Center | nFont2::VCenter | nFont2::NoClip),
    screenRect(0.0f, 0.0f, 0.0f, 0.0f),
    transformNodeClass(kernelServer->FindClass("ntransformnode"))
{
    // FindClass runs once per node, and the parent walk in ComputeScreenRect compares against the
    // class it returns.
    n_assert2(this->transformNodeClass, "the transform node class is registered before its subclasses");
}

nTextShapeNode::~nTextShapeNode()
{
    // Releasing the font here drops the reference even when UnloadResources was never called;
    // UnloadFont does nothing when no font is held.
    this->UnloadFont();
}

nFont2* nTextShapeNode::GetFont() const
{
    // Returns null instead of an invalid reference, so callers only need to test the pointer.
    return this->refFont.isvalid() ? this->refFont.get() : nullptr;
}

bool nTextShapeNode::HasFontAttrs() const
{
    struct Required
    {
        const char* name;
        nVariant::Type type;
        const char* typeName;
    };
    static const Required required[] = {
        {"plGuiText", nVariant::String, "string"},        {"plGuiColor", nVariant::Vector4, "vector4"},
        {"plGuiHAlignment", nVariant::String, "string"},  {"plGuiVAlignment", nVariant::String, "string"},
        {"plGuiTypeFace", nVariant::String, "string"},    {"plGuiHeight", nVariant::Int, "int"},
        {"plGuiWeight", nVariant::String, "string"},      {"plGuiItalic", nVariant::Bool, "bool"},
        {"plGuiUnderline", nVariant::Bool, "bool"},       {"plGuiAntiAliased", nVariant::Bool, "bool"},
        {"plGuiFilePath", nVariant::String, "string"},
    };
    for (const Required& r : required)
    {
        // All eleven entries must exist with the listed variant type. The first one that is
        // missing or of the wrong type is named in the log, and the check stops there, so
        // LoadFont's typed getters only read attributes that passed.
        const int index = this->FindAttrIndex(r.name);
        if ((-1 == index) || (this->GetAttrAt(index).GetValue().GetType() != r.type))
        {
            n_log_print("nTextShapeNode: '%s' has no %s attribute '%s', the text is not drawn\n",
                        this->GetFullName().Get(), r.typeName, r.name);
            return false;
        }
    }
    return true;
}

bool nTextShapeNode::LoadFont()
{
    // A font already held is kept, so calling LoadResources again takes no second reference.
    if (this->refFont.isvalid())
    {
        return true;
    }
    if (!this->HasFontAttrs())
    {
        return false;
    }
    // This replaces the constructor's Center | VCenter | NoClip. If both alignment names are
    // empty, the flags become 0.
    this->textFlags =
        AlignmentFlag(this->GetStringAttr("plGuiHAlignment")) | AlignmentFlag(this->GetStringAttr("plGuiVAlignment"));

    const nString weightName = this->GetStringAttr("plGuiWeight");
    const nFontDesc::Weight weight = nFontDesc::FindWeight(weightName);
    // An unknown weight name stops loading before any font is requested, so nothing has to be
    // released.
    if (nFontDesc::InvalidWeight == weight)
    {
        n_log_print("nTextShapeNode: '%s' names the font weight '%s', which is none of Thin, Light, Normal, Bold, "
                    "ExtraBold; the text is not drawn\n",
                    this->GetFullName().Get(), weightName.Get());
        return false;
    }
    nFontDesc desc;
    desc.SetItalic(this->GetBoolAttr("plGuiItalic"));
    desc.SetAntiAliased(this->GetBoolAttr("plGuiAntiAliased"));
    desc.SetUnderline(this->GetBoolAttr("plGuiUnderline"));
    desc.SetHeight(this->GetIntAttr("plGuiHeight"));
    desc.SetTypeFace(this->GetStringAttr("plGuiTypeFace").Get());
    desc.SetWeight(weight);
    desc.SetFilename(this->GetStringAttr("plGuiFilePath").Get());

    // equal descriptions give equal names and so share one font
    nString name;
    // Example: typeface "Arial", height 16, italic, not underlined and antialiased gives
    // "Arial_16_W_101", where W is the weight's enum value.
    name.Format("%s_%u_%u_%u%u%u", desc.GetTypeFace().Get(), unsigned(desc.GetHeight()), unsigned(desc.GetWeight()),
                unsigned(desc.GetItalic()), unsigned(desc.GetUnderline()), unsigned(desc.GetAntiAliased()));
    nFont2* font = nGfxServer2::Instance()->NewFont(name, desc);
    n_assert2(font, "the gfx server makes fonts");
    // A font shared with another node may already be loaded and is used as it is. A new one that
    // fails to load is released, so the reference taken by NewFont does not leak.
    if (font->IsUnloaded() && !font->Load())
    {
        n_log_print("nMeshNode: Error loading font '%s'\n", name.Get());
        font->Release();
        return false;
    }
    this->refFont = font;
    return true;
}

void nTextShapeNode::UnloadFont()
{
    if (this->refFont.isvalid())
    {
        this->refFont->Release();
        this->refFont.invalidate();
    }
}

bool nTextShapeNode::LoadResources()
{
    // Both steps always run, so the font is tried even when the shape part fails, and the result
    // is true only if both succeed.
    const bool shapeLoaded = nShapeNode::LoadResources();
    const bool fontLoaded = this->LoadFont();
    return shapeLoaded && fontLoaded;
}

void nTextShapeNode::UnloadResources()
{
    nShapeNode::UnloadResources();
    this->UnloadFont();
}

bool nTextShapeNode::ApplyGeometry(nSceneServer* sceneServer)
{
    // without its font (reported when loading) the node draws its mesh only
    nFont2* font = this->GetFont();
    // The font is made current only while it is valid; RenderGeometry checks the same condition
    // before drawing text.
    if (font && (nResource::Valid == font->GetState()))
    {
        nGfxServer2::Instance()->SetFont(font);
    }
    return nShapeNode::ApplyGeometry(sceneServer);
}

void nTextShapeNode::ComputeScreenRect()
{
    matrix44 m = this->GetTransform();
    // The walk multiplies in each parent's transform while the parents are transform nodes. It
    // stops at the first other node or at the root, so only the chain of transform nodes above
    // this one counts.
    for (nRoot* parent = this->GetParent(); parent && parent->IsA(this->transformNodeClass);
         parent = parent->GetParent())
    {
        m = m * static_cast<nTransformNode*>(parent)->GetTransform();
    }
    // x to [-1, 1] over 4 units, y over 3, z flipped into [0, 1]
    static const matrix44 screen(0.5f, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.6667f, 0.0f, 0.0f,
                                 0.0f, 0.0f, -0.5f, 0.0f,
                                 0.0f, 0.0f, 0.5f, 1.0f);
    m = m * screen;
    bbox3 box = this->localBox;
    // The local box is carried through the combined matrix with a divide by w, which leaves its
    // corners in the [-1, 1] range.
    box.TransformDivW(m);
    // The rectangle maps [-1, 1] to [0, 1] with y flipped, so top is 0. Example: a box from x −0.5
    // to 0.5 and y 0 to 1 gives left 0.25, right 0.75, top 0, bottom 0.5.
    this->screenRect = rectangle((box.minCorner.x + 1.0f) * 0.5f, 1.0f - (box.maxCorner.y + 1.0f) * 0.5f,
                                 (box.maxCorner.x + 1.0f) * 0.5f, 1.0f - (box.minCorner.y + 1.0f) * 0.5f);
}

bool nTextShapeNode::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    nFont2* font = this->GetFont();
    if (font && (nResource::Valid == font->GetState()))
    {
        // The rectangle is rebuilt every frame, so a moved parent or node is followed without any
        // cache to clear.
        this->ComputeScreenRect();
        vector4 color = this->GetVector4Attr("plGuiColor");
        // The alpha from plGuiColor is ignored and the text is always drawn opaque.
        color.w = 1.0f;
        nGfxServer2::Instance()->Text(this->GetStringAttr("plGuiText"), color, this->screenRect,
                                      uint(this->textFlags), true);
    }
    // The mesh is drawn whether or not the text was, as ApplyGeometry also allows.
    return nShapeNode::RenderGeometry(sceneServer, renderContext);
}
