//------------------------------------------------------------------------------
//  nRenderContext
//------------------------------------------------------------------------------
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"

// Holds the per-instance state a scene node tree renders with: the frame id, visibility and shadow
// flags, transform, global box, root node, shader variables, local variables, and links to other
// contexts such as light instances. The constructor turns all four flags on and starts the box as
// the 1000-unit cube. Copying clears the variable arrays and rebuilds them from the source; the
// other fields are assigned directly. Links are stored as raw pointers, so a copy points at the
// same linked contexts.
nRenderContext::nRenderContext() :
    frameId(uint(-1)),
    flags(ShapeVisible | ShadowVisible | CastShadows | DoOcclusionQuery),
    sceneGroupIndex(-1),
    sceneLightIndex(-1),
    globalBox(vector3(0.0f, 0.0f, 0.0f), vector3(1000.0f, 1000.0f, 1000.0f)),
    shadowIntensity(1.0f),
    linkArray(0, 16),
    localVarArray(0, 16)
{
    // room for 16 links at the first append, then doubled when full
    this->linkArray.SetFlags(nArray<nRenderContext*>::DoubleGrowth);
}

// The copy delegates to the default constructor first, so the arrays exist with their growth
// settings before operator= fills them.
nRenderContext::nRenderContext(const nRenderContext& rhs) :
    nRenderContext()
{
    *this = rhs;
}

nRenderContext& nRenderContext::operator=(const nRenderContext& rhs)
{
    // Self-assignment must return early: the Clear calls below would otherwise empty the very
    // arrays being copied from.
    if (this == &rhs)
    {
        return *this;
    }
    // variables own strings and matrices: start from empty arrays so the
    // copies never land on an owned value
    this->varContext.Clear();
    for (int i = 0; i < rhs.varContext.GetNumVariables(); i++)
    {
        this->varContext.AddVariable(rhs.varContext.GetVariableAt(i));
    }
    this->localVarArray.Clear();
    for (int i = 0; i < rhs.localVarArray.Size(); i++)
    {
        this->localVarArray.Append(rhs.localVarArray[i]);
    }
    this->frameId = rhs.frameId;
    this->flags = rhs.flags;
    this->sceneGroupIndex = rhs.sceneGroupIndex;
    this->sceneLightIndex = rhs.sceneLightIndex;
    this->transform = rhs.transform;
    this->globalBox = rhs.globalBox;
    this->rootNode = rhs.rootNode;
    this->shadowIntensity = rhs.shadowIntensity;
    // Only the link pointers are copied; both contexts then refer to the same linked contexts.
    this->linkArray = rhs.linkArray;
    this->shaderOverrides = rhs.shaderOverrides;
    return *this;
}

nRenderContext::~nRenderContext()
{
    // Drops the reference to the root node, so the context holds no claim on the node tree after
    // it is destroyed.
    this->rootNode.invalidate();
}

void nRenderContext::SetRootNode(nSceneNode* node)
{
    n_assert2(node, "a render context renders a node tree");
    this->rootNode = node;
}

int nRenderContext::AddLocalVar(const nVariable& var)
{
    this->localVarArray.Append(var);
    // The index returned is the new variable's position, for example 0 for the first variable
    // added.
    return this->localVarArray.Size() - 1;
}

nVariable* nRenderContext::FindLocalVar(nVariable::Handle h) const
{
    for (int i = 0; i < this->localVarArray.Size(); i++)
    {
        if (this->localVarArray[i].GetHandle() == h)
        {
            return &this->localVarArray[i];
        }
    }
    // Returns null when no variable has the handle; with duplicate handles, the earliest one added
    // is found.
    return nullptr;
}

void nRenderContext::AddLink(nRenderContext* link)
{
    n_assert2(link, "a link names a light instance");
    this->linkArray.Append(link);
}
