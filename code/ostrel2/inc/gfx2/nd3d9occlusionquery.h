#ifndef N_D3D9OCCLUSIONQUERY_H
#define N_D3D9OCCLUSIONQUERY_H
//------------------------------------------------------------------------------
//  nD3D9OcclusionQuery: one device occlusion query per tested shape, drawn
//  with the effect "shaders:occlusionquery.fx" (one pass that writes depth
//  tests only). A shape whose query cannot be made counts as visible.
//  Reading a status waits until the device has the answer.
//------------------------------------------------------------------------------
#include "gfx2/nocclusionquery.h"
#include "kernel/nref.h"
#include "util/narray.h"

class nShader2;

namespace platform
{
namespace gfx
{
class Query;
}
}

class nD3D9OcclusionQuery : public nOcclusionQuery
{
public:
    nD3D9OcclusionQuery();

    void Begin() override;
    void AddShape(int shapeType, const matrix44& modelMatrix, void* userData) override;
    void End() override;
    int GetNumQueries() const override;
    void* GetUserData(int index) override;
    bool GetOcclusionStatus(int index) override;
    void Clear() override;

protected:
    ~nD3D9OcclusionQuery() override;

private:
    struct QueryAndUserData
    {
        platform::gfx::Query* query;
        void* userData;
    };
    nArray<QueryAndUserData> queryArray;
    nRef<nShader2> refOcclusionShader;
    bool inBegin;
};

#endif
