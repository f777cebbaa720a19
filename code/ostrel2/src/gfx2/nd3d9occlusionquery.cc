//------------------------------------------------------------------------------
//  nD3D9OcclusionQuery
//------------------------------------------------------------------------------
#include "gfx2/nd3d9occlusionquery.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/device.h"

#include <memory>

using namespace platform::gfx;

// Runs batches of hardware occlusion queries over simple shapes. Begin loads the occlusion shader
// once, frees the previous batch and opens the shader's single pass. Each AddShape between Begin
// and End issues one query around one shape draw and stores it with the caller's user data, and
// End closes the pass. Afterwards GetNumQueries, GetUserData and GetOcclusionStatus read the batch
// by index, and Clear or the next Begin deletes the queries. The inBegin flag enforces this order
// through assertions.
nD3D9OcclusionQuery::nD3D9OcclusionQuery() :
    queryArray(256, 256),
    inBegin(false)
{
    this->queryArray.SetFlags(nArray<QueryAndUserData>::DoubleGrowth);
}

nD3D9OcclusionQuery::~nD3D9OcclusionQuery()
{
    this->Clear();
    if (this->refOcclusionShader.isvalid())
    {
        this->refOcclusionShader->Release();
        this->refOcclusionShader.invalidate();
    }
}

void nD3D9OcclusionQuery::Begin()
{
    n_assert(!this->inBegin);
    nD3D9Server* gfxServer = nD3D9Server::Instance();
    gfxServer->SetMesh(nullptr, nullptr);
    if (!this->refOcclusionShader.isvalid())
    {
        nShader2* shader = gfxServer->NewShader("shaders:occlusionquery.fx");
        if (!shader->IsLoaded())
        {
            shader->SetFilename("shaders:occlusionquery.fx");
            const bool occlusionShaderLoaded = shader->Load();
            n_assert(occlusionShaderLoaded);
        }
        this->refOcclusionShader = shader;
    }
    this->Clear();
    nShader2* shader = this->refOcclusionShader.get();
    gfxServer->SetShader(shader);
    const int numPasses = shader->Begin(true);
    // The occlusion effect must have exactly one pass, because only pass 0 is begun and ended.
    n_assert(1 == numPasses);
    shader->BeginPass(0);
    this->inBegin = true;
}

void nD3D9OcclusionQuery::AddShape(int shapeType, const matrix44& modelMatrix, void* userData)
{
    n_assert(this->inBegin);
    nD3D9Server* gfxServer = nD3D9Server::Instance();
    Device* d3d9Dev = gfxServer->GetD3DDevice();
    n_assert(d3d9Dev);
    std::unique_ptr<Query> query;
    if (Failed(d3d9Dev->CreateQuery(QueryType::Occlusion, &query)) || !query)
    {
        // no query: the shape counts as visible
        this->queryArray.Append(QueryAndUserData{nullptr, userData});
        return;
    }
    // From here on the array owns the query, and Clear deletes it.
    Query* q = query.release();
    this->queryArray.Append(QueryAndUserData{q, userData});
    Result hr = q->Issue(IssueBegin);
    n_assert(Succeeded(hr));
    gfxServer->DrawShapeNS(nGfxServer2::ShapeType(shapeType), modelMatrix);
    hr = q->Issue(IssueEnd);
    n_assert(Succeeded(hr));
}

void nD3D9OcclusionQuery::End()
{
    n_assert(this->inBegin);
    nShader2* shader = this->refOcclusionShader.get();
    shader->EndPass();
    shader->End();
    this->inBegin = false;
}

int nD3D9OcclusionQuery::GetNumQueries() const
{
    n_assert(!this->inBegin);
    return this->queryArray.Size();
}

void* nD3D9OcclusionQuery::GetUserData(int index)
{
    return this->queryArray[index].userData;
}

// Returns true only when the shape drew no visible pixels. A shape without a query, or a failed
// read, counts as visible and gives false. GetData is polled until it stops returning NotReady, so
// this call blocks until the result is available.
bool nD3D9OcclusionQuery::GetOcclusionStatus(int index)
{
    n_assert(!this->inBegin);
    Query* d3dQuery = this->queryArray[index].query;
    if (!d3dQuery)
    {
        return false;
    }
    n_assert(d3dQuery->GetDataSize() == sizeof(uint32_t));
    uint32_t numVisiblePixels = 0;
    Result hr;
    do
    {
        hr = d3dQuery->GetData(&numVisiblePixels, true);
    } while (Result::NotReady == hr);
    return Succeeded(hr) && 0 == numVisiblePixels;
}

void nD3D9OcclusionQuery::Clear()
{
    for (int i = 0; i < this->queryArray.Size(); i++)
    {
        delete this->queryArray[i].query;
    }
    this->queryArray.Clear();
}
