#ifndef PLATFORM_GFX_QUERY_H
#define PLATFORM_GFX_QUERY_H
//------------------------------------------------------------------------------
//  Occlusion queries: count the samples that pass the depth test between
//  Issue(IssueBegin) and Issue(IssueEnd).
//
//  GetData answers NotReady ("false") while the count is not known yet; the
//  caller polls, with flush set, until it is Ok.
//------------------------------------------------------------------------------
#include "platform/gfx/resource.h"
#include "platform/gfx/result.h"

#include <cstdint>

namespace platform
{
namespace gfx
{
enum class QueryType : uint32_t
{
    Occlusion = 0,
};

enum IssueFlags : uint32_t
{
    IssueBegin = 1u << 0,
    IssueEnd = 1u << 1,
};

class Query : public DeviceObject
{
public:
    Query(Device* device, QueryType type) : DeviceObject(device), type(type) {}

    QueryType GetQueryType() const { return this->type; }
    /// Bytes of the answer (4 for occlusion).
    uint32_t GetDataSize() const { return 4; }
    virtual Result Issue(uint32_t issueFlags) = 0;
    /// visiblePixels may be null to only ask whether the answer is there.
    virtual Result GetData(uint32_t* visiblePixels, bool flush) = 0;

private:
    QueryType type;
};
}
}
#endif
