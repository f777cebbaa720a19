#ifndef PLATFORM_GFX_GL_GLQUERY_H
#define PLATFORM_GFX_GL_GLQUERY_H
//------------------------------------------------------------------------------
//  Occlusion query of the GL device: a GL samples-passed query.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/glinc.h"
#include "platform/gfx/query.h"

namespace platform
{
namespace gfx
{
class GLDevice;

class GLQuery : public Query
{
public:
    explicit GLQuery(GLDevice* device);
    ~GLQuery() override;

    Result Issue(uint32_t issueFlags) override;
    Result GetData(uint32_t* visiblePixels, bool flush) override;
    /// The device ended this query because another one began.
    void EndedByDevice();

private:
    GLuint name = 0;
    bool active = false;
    bool issued = false;
};
}
}
#endif
