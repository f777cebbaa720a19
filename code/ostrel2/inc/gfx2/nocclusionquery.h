#ifndef N_OCCLUSIONQUERY_H
#define N_OCCLUSIONQUERY_H
//------------------------------------------------------------------------------
//  nOcclusionQuery: a batch of occlusion tests, one per shape. Per batch:
//  Begin(); AddShape() per tested object; End(); then for each index its
//  user data and whether the shape was hidden; Clear() (or the next Begin()).
//  The base tests nothing: no queries, nothing occluded.
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"
#include "mathlib/matrix.h"

class nOcclusionQuery : public nRefCounted
{
public:
    nOcclusionQuery();

    virtual void Begin();
    /// shapeType: one of the gfx server's debug shape types
    virtual void AddShape(int shapeType, const matrix44& modelMatrix, void* userData);
    virtual void End();
    virtual int GetNumQueries() const;
    virtual void* GetUserData(int index);
    /// true when no pixel of the shape passed the depth test
    virtual bool GetOcclusionStatus(int index);
    virtual void Clear();

protected:
    ~nOcclusionQuery() override;
};

#endif
