//------------------------------------------------------------------------------
//  nOcclusionQuery
//------------------------------------------------------------------------------
#include "gfx2/nocclusionquery.h"

// Every method here is empty or returns a fixed value. No shape is recorded, GetNumQueries() stays
// 0, and GetUserData() and GetOcclusionStatus() answer nullptr and false for any index.
nOcclusionQuery::nOcclusionQuery()
{
}

nOcclusionQuery::~nOcclusionQuery()
{
}

void nOcclusionQuery::Begin()
{
}

void nOcclusionQuery::AddShape(int /*shapeType*/, const matrix44& /*modelMatrix*/, void* /*userData*/)
{
}

void nOcclusionQuery::End()
{
}

int nOcclusionQuery::GetNumQueries() const
{
    return 0;
}

void* nOcclusionQuery::GetUserData(int /*index*/)
{
    return nullptr;
}

bool nOcclusionQuery::GetOcclusionStatus(int /*index*/)
{
    return false;
}

void nOcclusionQuery::Clear()
{
}
