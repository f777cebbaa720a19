//------------------------------------------------------------------------------
//  nCaptureServer
//------------------------------------------------------------------------------
#include "misc/ncaptureserver.h"
#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "resource/nresourceserver.h"
#include "scene/nsceneserver.h"

// Saves rendered frames to numbered JPEG files and makes tiled screenshots. Start picks a fresh
// numbered folder under the base directory and locks the time server's delta to frameTime, so
// every captured frame covers the same step; Stop resets that lock to 0.0. Trigger saves one frame
// only while capturing, and a failed save ends the capture. SaveTiledScreenshot renders the
// current view as a grid of off-center projections, saves each tile as PNG, then restores the
// camera, the scene flags and the shared shader's offset.
N_IMPLEMENT_CLASS_CMDS(nCaptureServer, "nroot")

N_IMPLEMENT_SINGLETON(nCaptureServer)

namespace
{
/// the shared shader, which holds the render-target offset; null without
/// a display
nShader2* SharedShader()
{
    nResourceServer* rsrcServer = nResourceServer::InstanceOrNull();
    return rsrcServer ? static_cast<nShader2*>(rsrcServer->FindResource("shared", nResource::Shader)) : nullptr;
}
}

// frameTime is the delta handed to the time server during a capture; captures go under temp: until
// another base directory is set.
nCaptureServer::nCaptureServer() :
    capturing(false),
    frameTime(0.04),
    baseDirectory("temp:"),
    folderCounter(0),
    frameCounter(0)
{
    N_SINGLETON_CONSTRUCT(nCaptureServer);
}

nCaptureServer::~nCaptureServer()
{
    if (this->IsCapturing())
    {
        this->Stop();
    }
    N_SINGLETON_DESTRUCT(nCaptureServer);
}

// The counter keeps its value between calls and only grows, so earlier folders are never reused:
// from 0, with temp:/0001 and temp:/0002 present, it steps 1, 2, 3 and picks temp:/0003. The
// result is whether MakePath created that folder.
bool nCaptureServer::NextCaptureFolder()
{
    nFileServer2* fileServer = nFileServer2::Instance();
    do
    {
        this->folderCounter++;
        this->captureFolder.Format("%s/%04d", this->baseDirectory.Get(), this->folderCounter);
    } while (fileServer->DirectoryExists(this->captureFolder));
    return fileServer->MakePath(this->captureFolder);
}

// When no folder can be made, nothing else changes and capturing stays false; on success
// frameCounter restarts, so the first file is 00001.jpg.
bool nCaptureServer::Start()
{
    n_assert(!this->IsCapturing());
    if (!this->NextCaptureFolder())
    {
        n_log_print("nCaptureServer: could not create the capture folder '%s'\n", this->captureFolder.Get());
        return false;
    }
    nTimeServer::Instance()->LockDeltaT(this->frameTime);
    this->capturing = true;
    this->frameCounter = 0;
    return true;
}

void nCaptureServer::Stop()
{
    n_assert(this->IsCapturing());
    nTimeServer::Instance()->LockDeltaT(0.0);
    this->capturing = false;
}

// Start's result is dropped; a failed start leaves capturing false, so the next Toggle tries
// again.
void nCaptureServer::Toggle()
{
    if (this->IsCapturing())
    {
        this->Stop();
    }
    else
    {
        this->Start();
    }
}

// An idle server reports success; while capturing the result is that of the save.
bool nCaptureServer::Trigger()
{
    return this->IsCapturing() ? this->CaptureFrame() : true;
}

bool nCaptureServer::CaptureFrame()
{
    n_assert(this->IsCapturing());
    // Incremented before naming, so names run 00001.jpg, 00002.jpg and so on within the current
    // folder.
    this->frameCounter++;
    nString fileName;
    fileName.Format("%s/%05d.jpg", this->captureFolder.Get(), this->frameCounter);
    const bool ok = nGfxServer2::Instance()->SaveScreenShot(fileName.Get(), nTexture2::JPG);
    if (!ok)
    {
        // a folder gone or full would fail every further frame, with time
        // still locked: the capture ends here
        n_log_print("nCaptureServer: could not write '%s'; the capture stops\n", fileName.Get());
        this->Stop();
    }
    return ok;
}

// Requires positive tile counts. Returns true whatever the saves did, and restores the four scene
// flags read here once all tiles are done.
bool nCaptureServer::SaveTiledScreenshot(int numTilesX, int numTilesY)
{
    n_assert(numTilesX > 0);
    n_assert(numTilesY > 0);
    nGfxServer2* gfx = nGfxServer2::Instance();
    nSceneServer* scene = nSceneServer::Instance();

    const bool guiEnabled = scene->GetGuiEnabled();
    const bool occlusionQuery = scene->GetOcclusionQuery();
    const bool clipPlaneFencing = scene->GetClipPlaneFencing();
    const bool renderCameras = scene->GetRenderCameras();
    scene->SetGuiEnabled(false);
    scene->SetOcclusionQuery(false);
    scene->SetClipPlaneFencing(false);
    scene->SetRenderCameras(false);

    // a folder that cannot be made shows in the failing screenshots
    this->NextCaptureFolder();

    nCamera2 savedCamera = gfx->GetCamera();
    savedCamera.UpdateProjection();
    const matrix44& proj = savedCamera.GetProjection();
    // the view's horizontal and vertical extent at distance 1
    const float c = 1.0f / proj.m[0][0];
    const float b = 1.0f / proj.m[1][1];
    nShader2* shared = SharedShader();

    for (int i = 0; i < numTilesY; i++)
    {
        // With b = 1 and numTilesY = 2, row 0 spans -0.5..0 and row 1 spans 0..0.5, so the rows
        // together cover -b/2..b/2; columns split c the same way.
        const float bottom = -b / 2.0f + float(i) * b / float(numTilesY);
        for (int j = 0; j < numTilesX; j++)
        {
            const float left = -c / 2.0f + float(j) * c / float(numTilesX);
            matrix44 tileProj;
            tileProj.SetPerspectiveOffCenter(left, left + c / float(numTilesX), bottom,
                                             bottom + b / float(numTilesY), 0.5f, 1500.0f);
            nCamera2 tileCamera;
            tileCamera.SetType(nCamera2::ProjectionMatrix);
            tileCamera.SetProjectionMatrix(tileProj);
            tileCamera.SetShadowProjectionMatrix(tileProj);
            tileCamera.SetShadowOffset(0.00007f);
            gfx->SetCamera(tileCamera);
            if (shared)
            {
                // Passes this tile's share of the whole image; with 2 x 2 tiles, i = 1 and j = 0
                // get (0, 0.5, 0.5, 1).
                shared->SetVector4(nShaderState::RendertargetOffSet,
                                   vector4(float(j) / float(numTilesX), float(j + 1) / float(numTilesX),
                                           float(i) / float(numTilesY), float(i + 1) / float(numTilesY)));
            }
            gfx->BeginFrame();
            scene->RenderScene();
            gfx->EndScene();
            nString fileName;
            // Row first, then column: i = 1, j = 0 gives Y01_X00.png.
            fileName.Format("%s/Y%02d_X%02d.png", this->captureFolder.Get(), i, j);
            gfx->SaveScreenShot(fileName.Get(), nTexture2::PNG);
            gfx->PresentScene();
            gfx->EndFrame();
        }
    }

    gfx->SetCamera(savedCamera);
    scene->SetGuiEnabled(guiEnabled);
    scene->SetOcclusionQuery(occlusionQuery);
    scene->SetClipPlaneFencing(clipPlaneFencing);
    scene->SetRenderCameras(renderCameras);
    if (shared)
    {
        // Back to the full 0..1 range in both directions once the grid is done.
        shared->SetVector4(nShaderState::RendertargetOffSet, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    }
    return true;
}
