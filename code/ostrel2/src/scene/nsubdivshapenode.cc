//------------------------------------------------------------------------------
//  nSubdivShapeNode
//------------------------------------------------------------------------------
#include "scene/nsubdivshapenode.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"

#include <cmath>
#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nSubdivShapeNode, "nshapenode")

namespace
{
/// the source layout, which the points keep
const int PointComponents =
    nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Uv1 | nMesh2::Tangent;

float SquaredDistance(const float* p, const vector3& e)
{
    const float dx = p[0] - e.x;
    const float dy = p[1] - e.y;
    const float dz = p[2] - e.z;
    return dx * dx + dy * dy + dz * dz;
}

float EdgeLength(const float* from, const float* to)
{
    const vector3 d(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
    return d.Len();
}
}

nSubdivShapeNode::nSubdivShapeNode() :
    segmentSize(1.0f),
    maxDistance(10.0f)
{
}

nSubdivShapeNode::~nSubdivShapeNode()
{
}

void nSubdivShapeNode::SetSegmentSize(float s)
{
    // SampleTriangle divides by this value, so it must be positive.
    n_assert2(s > 0.0f, "the samples' spacing divides the edges");
    this->segmentSize = s;
}

void nSubdivShapeNode::SetMaxDistance(float d)
{
    n_assert2(d > 0.0f, "a sampling distance");
    this->maxDistance = d;
}

bool nSubdivShapeNode::LoadResources()
{
    const bool loaded = nShapeNode::LoadResources();
    nMesh2* mesh = this->GetMeshObject();
    // A mesh with any other layout is unloaded, so RenderGeometry finds no drawable mesh and draws
    // nothing. The base class's load result is still returned.
    if (mesh && (mesh->GetVertexComponents() != PointComponents))
    {
        n_log_print("nSubdivShapeNode: mesh '%s' of '%s' has %d floats per vertex (components %d), not the 13 of "
                    "position, normal, uv0, uv1 and tangent (%d); the node draws nothing\n",
                    this->meshName.Get(), this->GetFullName().Get(), mesh->GetVertexWidth(),
                    mesh->GetVertexComponents(), PointComponents);
        this->UnloadMesh();
    }
    return loaded;
}

bool nSubdivShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    return true;
}

bool nSubdivShapeNode::ApplyShader(nSceneServer* sceneServer)
{
    if (!nMaterialNode::ApplyShader(sceneServer))
    {
        return false;
    }
    nShader2* shader = nGfxServer2::Instance()->GetShader();
    n_assert2(shader, "the material node made its shader current");
    if (shader->IsParameterUsed(nShaderState::MinDist))
    {
        // Sampling fades between 70% and 100% of maxDistance; for example, 10 gives MinDist 7.
        shader->SetFloat(nShaderState::MinDist, this->maxDistance - 0.3f * this->maxDistance);
    }
    if (shader->IsParameterUsed(nShaderState::MaxDist))
    {
        shader->SetFloat(nShaderState::MaxDist, this->maxDistance);
    }
    return true;
}

// Lays a grid of points: rows step segmentSize along v0 to v1, and each row steps along v0 to v2.
// Each row's count falls by r = len2 / len1, reaching zero after the last row. For example,
// lengths 4 and 2 with segment 1 give counts 2, 1.5, 1 and 0.5, which is 2 + 2 + 1 + 1 = 6 points.
void nSubdivShapeNode::SampleTriangle(const float* v0, const float* v1, const float* v2, float*& dst,
                                      int& numWritten, int maxVertices)
{
    const float s = 1.0f / this->segmentSize;
    const float len1 = EdgeLength(v0, v1);
    const float len2 = EdgeLength(v0, v2);
    const float a = len1 * s;
    const float b = len2 * s;
    // no first edge, no rows; an endless edge would never end its rows
    if (!(a > 0.0f) || !std::isfinite(a) || !std::isfinite(b))
    {
        return;
    }
    const float r = len2 / len1;
    float step1[VertexWidth];
    float step2[VertexWidth];
    float rowStart[VertexWidth];
    float sample[VertexWidth];
    for (int c = 0; c < VertexWidth; c++)
    {
        step1[c] = (v1[c] - v0[c]) / a;
        // A zero-length second edge gets no step; its count is 0, so no point is written.
        step2[c] = (b > 0.0f) ? (v2[c] - v0[c]) / b : 0.0f;
        rowStart[c] = v0[c];
    }
    float count = b;
    for (float row = 0.0f; row < a; row += 1.0f)
    {
        std::memcpy(sample, rowStart, sizeof(sample));
        for (float k = 0.0f; k < count; k += 1.0f)
        {
            std::memcpy(dst + numWritten * VertexWidth, sample, sizeof(sample));
            // draw three short of full and go on from the buffer's start
            if (++numWritten == (maxVertices - 3))
            {
                // The points written so far go to dynMesh, and writing restarts at index 0 of dst.
                this->dynMesh.Swap(numWritten, dst);
                numWritten = 0;
            }
            for (int c = 0; c < VertexWidth; c++)
            {
                sample[c] += step2[c];
            }
        }
        for (int c = 0; c < VertexWidth; c++)
        {
            rowStart[c] += step1[c];
        }
        count -= r;
    }
}

bool nSubdivShapeNode::RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert2(sceneServer, "called by the scene server");
    n_assert2(renderContext, "an instance to draw");
    nGfxServer2* gfx = nGfxServer2::Instance();
    nMesh2* mesh = this->DrawableMesh();
    // Requires the DX9 feature set and a vertex width equal to VertexWidth, since the samples are
    // copied at that width.
    if ((gfx->GetFeatureSet() < nGfxServer2::DX9) || !mesh || (VertexWidth != mesh->GetVertexWidth()))
    {
        return false;
    }
    if (!this->dynMesh.IsValid())
    {
        // Created on first draw as a point list with the source mesh's components.
        this->dynMesh.Initialize(nGfxServer2::PointList, PointComponents, nMesh2::UsagePoints, false, "dyn_", true);
        n_assert2(this->dynMesh.IsValid(), "the gfx server makes dynamic meshes");
    }
    const float* vertices = mesh->LockVertices();
    const ushort* indices = mesh->LockIndices();
    if (vertices && indices)
    {
        // The eye comes from the inverse model-view matrix, so it lies in the same model space as
        // the vertex coordinates.
        const vector3 eye = gfx->GetTransform(nGfxServer2::InvModelView).Translation();
        const float maxDist2 = this->maxDistance * this->maxDistance;
        const int numVertices = mesh->GetNumVertices();
        const nMesh2::Group& group = mesh->GetGroup(this->groupIndex);
        // The group's index range is clamped to the index buffer.
        const int first = n_max(group.GetFirstIndex(), 0);
        const int end = n_min(group.GetFirstIndex() + group.GetNumIndices(), mesh->GetNumIndices());

        float* dst = nullptr;
        int maxVertices = 0;
        int numWritten = 0;
        this->dynMesh.Begin(dst, maxVertices);
        // Stops once fewer than three indices remain.
        for (int i = first; (i + 2) < end; i += 3)
        {
            // A triangle with any index past the vertex count is skipped.
            if ((indices[i] >= numVertices) || (indices[i + 1] >= numVertices) || (indices[i + 2] >= numVertices))
            {
                continue;
            }
            const float* v0 = vertices + indices[i] * VertexWidth;
            const float* v1 = vertices + indices[i + 1] * VertexWidth;
            const float* v2 = vertices + indices[i + 2] * VertexWidth;
            // only corners farther than maxDistance leave a triangle out
            if ((SquaredDistance(v0, eye) > maxDist2) && (SquaredDistance(v1, eye) > maxDist2) &&
                (SquaredDistance(v2, eye) > maxDist2))
            {
                continue;
            }
            this->SampleTriangle(v0, v1, v2, dst, numWritten, maxVertices);
        }
        // Draws the points left since the last swap.
        this->dynMesh.End(numWritten);
    }
    // Each buffer is unlocked only if its lock succeeded.
    if (vertices)
    {
        mesh->UnlockVertices();
    }
    if (indices)
    {
        mesh->UnlockIndices();
    }
    // Returns true even when a lock failed and nothing was drawn.
    return true;
}
