/*
 * Wraps a GL samples-passed query as the device's occlusion query. Issue begins and ends the
 * count, reporting each begin and end to the device through QueryBegun and QueryEnded, and the
 * device calls EndedByDevice when it closes this query itself. GetData answers only after an end,
 * checking availability first so a read never has to wait for the result.
 */
#include "platform/gfx/gl/glquery.h"

#include "platform/gfx/gl/gldevice.h"

namespace platform
{
namespace gfx
{
GLQuery::GLQuery(GLDevice* device) : Query(device, QueryType::Occlusion)
{
    glGenQueries(1, &this->name);
}

GLQuery::~GLQuery()
{
    GLDevice* d = static_cast<GLDevice*>(this->device);
    // A query still counting is ended and reported to the device before its GL name is deleted.
    if (this->active)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        d->QueryEnded(this);
    }
    glDeleteQueries(1, &this->name);
}

Result GLQuery::Issue(uint32_t issueFlags)
{
    GLDevice* d = static_cast<GLDevice*>(this->device);
    if (issueFlags & IssueBegin)
    {
        // Beginning while already active first closes the running count, so GL never sees two
        // begins on the same target.
        if (this->active)
        {
            glEndQuery(GL_SAMPLES_PASSED);
            d->QueryEnded(this);
        }
        // GL counts one query at a time: a begun one ends where the next begins
        d->QueryBegun(this);
        glBeginQuery(GL_SAMPLES_PASSED, this->name);
        this->active = true;
        this->issued = false;
    }
    if (issueFlags & IssueEnd)
    {
        // An end without a matching begin is refused, and the query's state is left as it was.
        if (!this->active)
        {
            return Result::InvalidCall;
        }
        glEndQuery(GL_SAMPLES_PASSED);
        d->QueryEnded(this);
        this->active = false;
        this->issued = true;
    }
    return Result::Ok;
}

void GLQuery::EndedByDevice()
{
    this->active = false;
    this->issued = true;
}

Result GLQuery::GetData(uint32_t* visiblePixels, bool flush)
{
    GLDevice* d = static_cast<GLDevice*>(this->device);
    if (d->IsLost())
    {
        return Result::DeviceLost;
    }
    // Only a query ended since its last begin has a result; one that was never issued, or was
    // begun again, gives InvalidCall.
    if (!this->issued)
    {
        return Result::InvalidCall;
    }
    if (flush)
    {
        glFlush();
    }
    GLuint available = 0;
    // Availability is read first, so the GL_QUERY_RESULT read below is never made while the count
    // is still pending; NotReady tells the caller to poll again.
    glGetQueryObjectuiv(this->name, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available)
    {
        return Result::NotReady;
    }
    GLuint count = 0;
    glGetQueryObjectuiv(this->name, GL_QUERY_RESULT, &count);
    if (visiblePixels)
    {
        *visiblePixels = count;
    }
    return Result::Ok;
}
}
}
