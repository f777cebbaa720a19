//------------------------------------------------------------------------------
//  nSceneServer: debug drawing at PresentScene() while renderDebug is on:
//  the lights' scissor rectangles and each shape node's own debug drawing.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "scene/nrendercontext.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"

namespace
{
// The fifth point repeats the first, so the line strip closes the rectangle.
void DrawRectangle(nGfxServer2* gfx, const rectangle& r, const vector4& color)
{
    const vector2 points[5] = {
        vector2(r.v0.x, r.v0.y), vector2(r.v1.x, r.v0.y), vector2(r.v1.x, r.v1.y),
        vector2(r.v0.x, r.v1.y), vector2(r.v0.x, r.v0.y),
    };
    gfx->DrawLines2d(points, 5, color);
}
}

// Colors mark what is drawn. Plain lights are red, or blue when occluded. Shadow-casting lights
// are yellow, or magenta when occluded.
void nSceneServer::DrawLightScissors()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->BeginLines();
    for (int i = 0; i < this->lightArray.Size(); i++)
    {
        const LightInfo& lightInfo = this->lightArray[i];
        const bool occluded = this->groupArray[lightInfo.groupIndex].renderContext->GetFlag(nRenderContext::Occluded);
        DrawRectangle(gfx, lightInfo.scissorRect,
                      occluded ? vector4(0.0f, 0.0f, 1.0f, 1.0f) : vector4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    for (int i = 0; i < this->shadowLightArray.Size(); i++)
    {
        const LightInfo& lightInfo = this->shadowLightArray[i];
        const bool occluded = this->groupArray[lightInfo.groupIndex].renderContext->GetFlag(nRenderContext::Occluded);
        DrawRectangle(gfx, lightInfo.scissorRect,
                      occluded ? vector4(1.0f, 0.0f, 1.0f, 1.0f) : vector4(1.0f, 1.0f, 0.0f, 1.0f));
    }
    gfx->EndLines();
}

// Only groups with geometry draw, each at its model matrix from the frame.
void nSceneServer::RenderDebug()
{
    for (int i = 0; i < this->groupArray.Size(); i++)
    {
        Group& group = this->groupArray[i];
        n_assert(group.sceneNode);
        if (group.sceneNode->HasGeometry())
        {
            group.sceneNode->RenderDebug(this, group.renderContext, group.modelTransform);
        }
    }
}
