// Rendering on the null device: draws and their statistics, lights in the
// three modes, the transforms the shared shader gets, viewports, render targets,
// instance streams, occlusion queries, fonts, text and debug shapes.
#include "d3d9test.h"
#include "gfx2/nd3d9font.h"
#include "gfx2/nd3d9mesh.h"
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nmesharray.h"
#include "gfx2/nd3d9shader.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/nocclusionquery.h"
#include "kernel/nenv.h"
#include "meshfiles.h"
#include "platform/gfx/d3dx/font.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/effect/effect.h"

using platform::gfx::Result;

#include <algorithm>

namespace
{
// Every test starts with an open display.
class RenderTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        // Some tests close the display themselves, so TearDown closes it only if it is still open.
        if (this->gfx->IsDisplayOpen())
        {
            this->gfx->CloseDisplay();
        }
        D3D9Test::TearDown();
    }

    /// an empty mesh of positions
    nMesh2* Mesh(const char* name, int vertices, int indices)
    {
        nMesh2* mesh = this->gfx->NewMesh(name);
        // Positions only, 12 bytes per vertex, with the default usage.
        mesh->SetVertexComponents(nMesh2::Coord);
        mesh->SetNumVertices(vertices);
        mesh->SetNumIndices(indices);
        EXPECT_TRUE(mesh->Load());
        return mesh;
    }

    // Creates a shader through the resource server by its class name "nrecordingshader" under the
    // name "rec". The tests use it to count the calls a draw makes on it, by name.
    nRecordingShader* Recorder()
    {
        nRecordingShader* shader =
            static_cast<nRecordingShader*>(this->resourceServer->NewResource("nrecordingshader", "rec", nResource::Shader));
        shader->Load();
        return shader;
    }

    void BeginScene()
    {
        ASSERT_TRUE(this->gfx->BeginFrame());
        ASSERT_TRUE(this->gfx->BeginScene());
    }
    void EndScene()
    {
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
    }

    // Reads an integer watcher from /sys/var. It returns −1 when the variable does not exist, so a
    // missing variable is never mistaken for a count of 0.
    int Watched(const char* name)
    {
        nEnv* env = static_cast<nEnv*>(this->ks->Lookup((std::string("/sys/var/") + name).c_str()));
        return env ? env->GetI() : -1;
    }

    /// the shared effect's value of a matrix parameter
    matrix44 SharedMatrix(const char* name)
    {
        // The effect writes the parameter's 16 floats starting at m.m[0][0].
        platform::gfx::Effect* effect = static_cast<nD3D9Shader*>(this->gfx->GetSharedShader())->GetEffect();
        matrix44 m;
        effect->GetMatrix(effect->GetParameterByName(name), &m.m[0][0]);
        return m;
    }
};
}

// Cases: 5 vertices of PointList give 5 points. For LineList the odd fifth vertex is dropped,
// giving 5 / 2 = 2. LineStrip gives n − 1, so 1 vertex gives 0. TriangleList gives 7 / 3 = 2.
// Strip and fan give n − 2.
TEST(D3D9Primitives, CountsFollowTheRangeAsThePrimitiveTypeReadsIt)
{
    const struct
    {
        nGfxServer2::PrimitiveType type;
        int n;
        int primitives;
    } cases[] = {
        {nGfxServer2::PointList, 5, 5},     {nGfxServer2::LineList, 5, 2},      {nGfxServer2::LineStrip, 5, 4},
        {nGfxServer2::LineStrip, 1, 0},     {nGfxServer2::TriangleList, 7, 2},  {nGfxServer2::TriangleStrip, 5, 3},
        {nGfxServer2::TriangleFan, 6, 4},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.primitives, nD3D9Server::GetPrimitiveCount(c.type, c.n)) << c.type << " " << c.n;
    }
}

TEST_F(RenderTest, EachPassIsOneDrawCallAndTheFrameCountsThem)
{
    nMesh2* mesh = this->Mesh("tri", 4, 7);
    nShader2* shape = this->gfx->GetShapeShader();
    this->BeginScene();
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetShader(shape);
    this->gfx->SetVertexRange(0, 4);
    this->gfx->SetIndexRange(0, 7);
    this->Device()->ClearCalls();
    // The recorded call below has a vertex count of 4 and a primitive count of 2, because 7
    // indices make 2 whole triangles.
    this->gfx->DrawIndexed(nGfxServer2::TriangleList);
    EXPECT_EQ(1u, this->Device()->CountOf("DrawIndexedPrimitive"));
    EXPECT_NE(this->Device()->Calls().end(),
              std::find(this->Device()->Calls().begin(), this->Device()->Calls().end(),
                        "DrawIndexedPrimitive(TriangleList, 0, 0, 4, 0, 2)"));
    // inside a pass of its own: no begin, one commit
    shape->Begin(false);
    shape->BeginPass(0);
    // Inside a pass that is already begun, the NS draws reuse it. The first draw gives 2
    // triangles. After the index range shrinks to 1, the LineStrip gives 1 − 1 = 0 lines.
    this->gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    this->gfx->SetIndexRange(0, 1);
    this->gfx->DrawIndexedNS(nGfxServer2::LineStrip);
    shape->EndPass();
    shape->End();
    this->EndScene();
    // Over the frame there are 3 draw calls and 2 + 2 + 0 = 4 primitives.
    EXPECT_EQ(3, this->Watched("watchGfxDrawCalls"));
    EXPECT_EQ(4, this->Watched("watchGfxNumPrimitives"));

    // without the hint nothing is counted
    this->gfx->ClearHint(nGfxServer2::CountStats);
    this->BeginScene();
    this->gfx->DrawIndexed(nGfxServer2::TriangleList);
    this->EndScene();
    // With CountStats cleared, the watcher still exists but reads 0 for the new frame.
    EXPECT_EQ(0, this->Watched("watchGfxDrawCalls"));
    mesh->Release();
}

// No shader was ever set in this test. Both the indexed and the non-indexed draw are refused, each
// with its own log line, and no draw reaches the device.
TEST_F(RenderTest, ADrawWithoutAShaderIsRefusedWithAMessage)
{
    nMesh2* mesh = this->Mesh("m", 3, 3);
    this->BeginScene();
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetVertexRange(0, 3);
    this->gfx->SetIndexRange(0, 3);
    this->Device()->ClearCalls();
    this->log->text.clear();
    this->gfx->DrawIndexed(nGfxServer2::TriangleList);
    this->gfx->DrawNS(nGfxServer2::TriangleList);
    EXPECT_EQ(0u, this->Device()->NumDrawCalls());
    EXPECT_NE(std::string::npos, this->log->text.find("nD3D9Server::DrawIndexed(): no shader is set"));
    EXPECT_NE(std::string::npos, this->log->text.find("nD3D9Server::DrawNS(): no shader is set"));
    this->EndScene();
    mesh->Release();
}

TEST_F(RenderTest, FixedFunctionLightsAsTheDeviceDescribesThem)
{
    this->gfx->SetLightMode(nGfxServer2::FFP);
    this->BeginScene();
    nLight light;
    light.SetType(nLight::Directional);
    light.SetRange(20.0f);
    light.SetAmbient(vector4(0.5f, 0.25f, 1.0f, 1.0f));
    light.SetDiffuse(vector4(1.0f, 0.0f, 0.0f, 1.0f));
    // AddLight returns the number of lights now held.
    EXPECT_EQ(1, this->gfx->AddLight(light));
    platform::gfx::Light d3dLight;
    ASSERT_EQ(Result::Ok, this->Device()->GetLight(0, &d3dLight));
    EXPECT_EQ(platform::gfx::LightType::Directional, d3dLight.type);
    EXPECT_EQ(0.0f, d3dLight.direction[0]);
    // The identity transform's z axis, negated, gives a direction of (0, 0, −1).
    EXPECT_EQ(-1.0f, d3dLight.direction[2]) << "the light's z axis, negated";
    // 5 / 20 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, d3dLight.attenuation1) << "5 / range";
    EXPECT_EQ(0.0f, d3dLight.attenuation0);
    EXPECT_FLOAT_EQ(3.1415927f, d3dLight.phi);
    EXPECT_EQ(1.0f, d3dLight.falloff);
    EXPECT_EQ(1.0f, d3dLight.diffuse.r);
    EXPECT_TRUE(this->Device()->GetLightEnable(0));
    // Ambient (0.5, 0.25, 1.0, 1.0) packs as ARGB: alpha FF, red 0.5 × 255 = 127.5 → 0x7F, green
    // 0.25 × 255 = 63.75 → 0x3F, blue FF.
    EXPECT_EQ(0xFF7F3FFFu, this->Device()->GetRenderState(platform::gfx::RenderState::Ambient));

    // the ambient colour is the first light's only
    nLight point;
    matrix44 at;
    at.SetTranslation(vector3(1.0f, 2.0f, 3.0f));
    point.SetTransform(at);
    point.SetAmbient(vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(2, this->gfx->AddLight(point));
    EXPECT_EQ(0xFF7F3FFFu, this->Device()->GetRenderState(platform::gfx::RenderState::Ambient));
    ASSERT_EQ(Result::Ok, this->Device()->GetLight(1, &d3dLight));
    EXPECT_EQ(platform::gfx::LightType::Point, d3dLight.type);
    EXPECT_EQ(2.0f, d3dLight.position[1]);
    EXPECT_EQ(5.0f, d3dLight.attenuation1);

    // Removing a light disables its device slot at once.
    this->gfx->RemoveLight(1);
    EXPECT_FALSE(this->Device()->GetLightEnable(1));
    this->EndScene();
    this->BeginScene();
    EXPECT_FALSE(this->Device()->GetLightEnable(0)) << "a new scene clears the lights";
    EXPECT_EQ(0, this->gfx->GetLights().Size());
    nLight dark;
    dark.SetRange(0.0f);
    // A light needs a range above 0. Adding one with range 0 is fatal, and the parentheses are
    // escaped for the regular expression.
    EXPECT_OSTREL_FATAL(this->gfx->AddLight(dark), "light.GetRange\\(\\) > 0.0f");
    this->EndScene();
}

// Counts how many shared-shader parameters each SetTransform changes, with and without MvpOnly,
// and which light and display values the shared effect receives.
TEST_F(RenderTest, ShaderLightsAndTransformsFeedTheSharedShader)
{
    nShader2* shared = this->gfx->GetSharedShader();
    matrix44 model;
    model.SetTranslation(vector3(1.0f, 0.0f, 0.0f));

    // with MvpOnly only the model-view-projection and the eye in model space
    const int before = this->gfx->GetFrameRenderStateChanges();
    this->gfx->SetHint(nGfxServer2::MvpOnly);
    this->gfx->SetTransform(nGfxServer2::Model, model);
    // With MvpOnly a Model change touches 2 parameters, and a Texture2 change touches none.
    EXPECT_EQ(2, this->gfx->GetFrameRenderStateChanges() - before);
    this->gfx->SetTransform(nGfxServer2::Texture2, model);
    EXPECT_EQ(2, this->gfx->GetFrameRenderStateChanges() - before);
    this->gfx->ClearHint(nGfxServer2::MvpOnly);
    this->gfx->SetTransform(nGfxServer2::Model, model);
    // Without the hint the same Model change touches 6 parameters (8 − 2), and Texture2 then adds
    // 1 more, for 9.
    EXPECT_EQ(8, this->gfx->GetFrameRenderStateChanges() - before);
    this->gfx->SetTransform(nGfxServer2::Texture2, model);
    EXPECT_EQ(9, this->gfx->GetFrameRenderStateChanges() - before);
    EXPECT_EQ(model, this->SharedMatrix("TextureTransform2"));
    EXPECT_EQ(this->gfx->GetTransform(nGfxServer2::ModelViewProjection), this->SharedMatrix("ModelViewProjection"));

    this->gfx->SetLightMode(nGfxServer2::Shader);
    this->BeginScene();
    nLight light;
    light.SetType(nLight::Directional);
    matrix44 lt;
    // Row 2 is the light's z axis, here pointing along +y. The translation (7, 8, 9) is set only
    // to show that it is not used.
    lt.SetRow(2, vector4(0.0f, 1.0f, 0.0f, 0.0f));
    lt.SetTranslation(vector3(7.0f, 8.0f, 9.0f));
    light.SetTransform(lt);
    light.SetRange(3.0f);
    this->gfx->AddLight(light);
    platform::gfx::Effect* effect = static_cast<nD3D9Shader*>(shared)->GetEffect();
    float v[4];
    effect->GetVector(effect->GetParameterByName("LightPos"), v);
    // The value is 1 and not 8, so the direction is taken from the z row, not negated as in FFP
    // mode, and the translation is ignored.
    EXPECT_EQ(1.0f, v[1]) << "a directional light's position is its direction";
    float range = 0.0f;
    effect->GetFloat(effect->GetParameterByName("LightRange"), &range);
    EXPECT_EQ(3.0f, range);
    int type = -1;
    effect->GetInt(effect->GetParameterByName("LightType"), &type);
    EXPECT_EQ(1, type);
    effect->GetVector(effect->GetParameterByName("DisplayResolution"), v);
    // The fixture's display is 64 pixels wide. HalfPixelSize's y of 0.5 / 48 shows that it is 48
    // high.
    EXPECT_EQ(64.0f, v[0]);
    effect->GetVector(effect->GetParameterByName("HalfPixelSize"), v);
    EXPECT_FLOAT_EQ(0.5f / 48.0f, v[1]);
    this->EndScene();
}

// A target with colour and depth replaces both the back buffer and the depth surface in slot 0.
// Clearing slot 0 restores both.
TEST_F(RenderTest, RenderTargetsOnlyTouchTheSlotsTheDeviceHas)
{
    nTexture2* target =
        this->gfx->NewRenderTarget("rt", 32, 32, nTexture2::A8R8G8B8, nTexture2::RenderTargetColor | nTexture2::RenderTargetDepth);
    platform::gfx::Surface* backBuffer = this->Device()->GetBackBuffer();
    platform::gfx::Surface* depth = this->Device()->GetDepthStencilSurface();
    this->gfx->SetRenderTarget(0, target);
    EXPECT_NE(backBuffer, this->Device()->GetRenderTarget(0));
    EXPECT_NE(depth, this->Device()->GetDepthStencilSurface());
    int w = 0;
    int h = 0;
    this->gfx->GetCurrentTargetSize(w, h);
    EXPECT_EQ(32, w);
    this->gfx->SetRenderTarget(1, target);
    EXPECT_NE(nullptr, this->Device()->GetRenderTarget(1));
    this->gfx->SetRenderTarget(1, nullptr);
    EXPECT_EQ(nullptr, this->Device()->GetRenderTarget(1));
    this->gfx->SetRenderTarget(0, nullptr);
    EXPECT_EQ(backBuffer, this->Device()->GetRenderTarget(0));
    EXPECT_EQ(depth, this->Device()->GetDepthStencilSurface());
    // Index 4 fails the range check and is fatal.
    EXPECT_OSTREL_FATAL(this->gfx->SetRenderTarget(4, nullptr), "\\(index >= 0\\) && \\(index < MaxRenderTargets\\)");
    target->Release();

    // a device with one target: slot 2 is only remembered
    this->gfx->CloseDisplay();
    // The caps are changed while the display is closed, and UpdateFeatureSet reads them again
    // before the display reopens.
    this->Adapter()->Config().caps.numSimultaneousRTs = 1;
    this->gfx->UpdateFeatureSet();
    ASSERT_TRUE(this->gfx->OpenDisplay());
    target = this->gfx->NewRenderTarget("rt", 32, 32, nTexture2::A8R8G8B8, nTexture2::RenderTargetColor);
    this->Device()->ClearCalls();
    // Slot 2 is beyond the device's single target. The server remembers it, but no SetRenderTarget
    // call reaches the device.
    this->gfx->SetRenderTarget(2, target);
    EXPECT_EQ(target, this->gfx->GetRenderTarget(2));
    EXPECT_EQ(0u, this->Device()->CountOf("SetRenderTarget"));
    this->gfx->SetRenderTarget(2, nullptr);
    target->Release();
}

// The device's depth range is set to 0.25–0.75 first, so the test can show that the server's nearz
// and farz never replace it.
TEST_F(RenderTest, AViewportReachesTheDeviceInWholePixelsAndKeepsItsDepthRange)
{
    platform::gfx::Viewport depth = this->Device()->GetViewport();
    depth.minZ = 0.25f;
    depth.maxZ = 0.75f;
    this->Device()->SetViewport(depth);

    nViewport vp;
    vp.x = 3.7f;
    vp.y = 5.2f;
    vp.width = 20.9f;
    vp.height = 10.5f;
    vp.nearz = 0.1f;
    vp.farz = 0.9f;
    this->gfx->SetViewport(vp);
    const platform::gfx::Viewport& onDevice = this->Device()->GetViewport();
    // The rectangle is truncated: 3.7 → 3, 5.2 → 5, 20.9 → 20, 10.5 → 10.
    EXPECT_EQ(3u, onDevice.x);
    EXPECT_EQ(5u, onDevice.y);
    EXPECT_EQ(20u, onDevice.width);
    EXPECT_EQ(10u, onDevice.height);
    EXPECT_EQ(0.25f, onDevice.minZ);
    EXPECT_EQ(0.75f, onDevice.maxZ);
    // the server keeps the viewport as given
    EXPECT_EQ(3.7f, this->gfx->GetViewport().x);
    EXPECT_EQ(0.1f, this->gfx->GetViewport().nearz);

    // without a device only the server keeps it
    this->gfx->CloseDisplay();
    vp.width = 8.0f;
    this->gfx->SetViewport(vp);
    EXPECT_EQ(8.0f, this->gfx->GetViewport().width);
}

TEST_F(RenderTest, InstanceStreamsLayOutTheirComponents)
{
    nInstanceStream* stream = this->gfx->NewInstanceStream("decl");
    nInstanceStream::Declaration decl;
    decl.Append(nInstanceStream::Component(nShaderState::Float, nShaderState::Time));
    decl.Append(nInstanceStream::Component(nShaderState::Float4, nShaderState::MatDiffuse));
    decl.Append(nInstanceStream::Component(nShaderState::Matrix44, nShaderState::Model));
    stream->SetDeclaration(decl);
    ASSERT_TRUE(stream->Load());
    // Float 1 + Float4 4 + Matrix44 16 = 21 floats per instance. The offsets are counted in
    // floats: 0, 1 and 5.
    EXPECT_EQ(21, stream->GetStride());
    EXPECT_EQ(0, stream->GetDeclaration()[0].GetOffset());
    EXPECT_EQ(1, stream->GetDeclaration()[1].GetOffset());
    EXPECT_EQ(5, stream->GetDeclaration()[2].GetOffset());

    // A write lock gives no pointer; data goes in through the Write calls. Here 21 floats make one
    // instance.
    EXPECT_EQ(nullptr, stream->Lock(nInstanceStream::Write));
    for (int i = 0; i < 21; i++)
    {
        stream->WriteFloat(float(i));
    }
    stream->Unlock();
    EXPECT_EQ(1, stream->GetCurNumInstances());
    float* p = stream->Lock(nInstanceStream::Read);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0.0f, p[0]);
    EXPECT_EQ(20.0f, p[20]);
    stream->Unlock();
    stream->Lock(nInstanceStream::Write);
    stream->Unlock();
    // A write lock with nothing written leaves the instance count at 0.
    EXPECT_EQ(0, stream->GetCurNumInstances()) << "a write lock starts empty";
    stream->Release();

    // the byte size counts the room the stream holds, not the instances
    // written, and nothing while the stream is unloaded
    nInstanceStream* sized = this->gfx->NewInstanceStream("sized");
    sized->SetDeclaration(decl);
    EXPECT_EQ(0, sized->GetByteSize());
    ASSERT_TRUE(sized->Load());
    EXPECT_EQ(0, sized->GetByteSize()) << "no room taken yet";
    const struct
    {
        int instances;
        int floats;   ///< the room after the write: 128, doubling
    } writes[] = {{1, 128}, {7, 256}, {1, 256}};
    for (const auto& w : writes)
    {
        sized->Lock(nInstanceStream::Write);
        for (int i = 0; i < w.instances * 21; i++)
        {
            sized->WriteFloat(1.0f);
        }
        sized->Unlock();
        // The room grows as the field comment says. The last single instance still reads 256, so
        // the room does not shrink when fewer instances are written.
        EXPECT_EQ(w.floats * 21 * 4, sized->GetByteSize()) << w.instances << " instances";
    }
    sized->Unload();
    // Unloading frees the room, so the byte size goes back to 0.
    EXPECT_EQ(0, sized->GetByteSize());
    sized->Release();

    nInstanceStream* bad = this->gfx->NewInstanceStream("bad");
    nInstanceStream::Declaration boolDecl;
    boolDecl.Append(nInstanceStream::Component(nShaderState::Bool, nShaderState::AlphaBlendEnable));
    bad->SetDeclaration(boolDecl);
    // Bool is not an allowed component type, so loading this declaration is fatal.
    EXPECT_OSTREL_FATAL(bad->Load(), "nInstanceStream: Invalid data type in stream declaration!");
    bad->Release();
}

TEST_F(RenderTest, AnInstanceStreamSetsCommitsAndDrawsOncePerInstance)
{
    nMesh2* mesh = this->Mesh("m", 3, 3);
    nRecordingShader* shader = this->Recorder();
    nInstanceStream* stream = this->gfx->NewInstanceStream("three");
    nInstanceStream::Declaration decl;
    decl.Append(nInstanceStream::Component(nShaderState::Float4, nShaderState::MatDiffuse));
    decl.Append(nInstanceStream::Component(nShaderState::Matrix44, nShaderState::Model));
    stream->SetDeclaration(decl);
    stream->Load();
    stream->Lock(nInstanceStream::Write);
    for (int i = 0; i < 3; i++)
    {
        stream->WriteVector4(vector4(float(i), 0.0f, 0.0f, 1.0f));
        stream->WriteMatrix44(matrix44());
    }
    stream->Unlock();

    this->BeginScene();
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetShader(shader);
    this->gfx->SetInstanceStream(stream);
    this->gfx->SetVertexRange(0, 3);
    this->gfx->SetIndexRange(0, 3);
    this->Device()->ClearCalls();
    this->gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    // Three instances of two components each give 6 Set calls. Each instance then gets its own
    // commit and its own device draw.
    EXPECT_EQ(6, shader->Count("Set"));
    EXPECT_EQ(3, shader->Count("SetFloat4(MatDiffuse)"));
    EXPECT_EQ(3, shader->Count("SetMatrix(Model)"));
    EXPECT_EQ(3, shader->Count("CommitChanges"));
    EXPECT_EQ(3u, this->Device()->CountOf("DrawIndexedPrimitive"));
    // The stream is unbound before the frame ends.
    this->gfx->SetInstanceStream(nullptr);
    this->EndScene();
    // The stats count the single DrawIndexedNS as one call. They add 1 triangle per instance, 3 in
    // all.
    EXPECT_EQ(1, this->Watched("watchGfxDrawCalls"));
    EXPECT_EQ(3, this->Watched("watchGfxNumPrimitives"));
    stream->Release();
    shader->Release();
    mesh->Release();
}

TEST_F(RenderTest, OcclusionQueriesAnswerWhatTheDeviceCounted)
{
    nOcclusionQuery* query = this->gfx->NewOcclusionQuery();
    int a = 1;
    int b = 2;
    this->BeginScene();
    // The queued results are 0 visible pixels for the first query and 5 for the second. The device
    // answers "not ready" twice first, and GetOcclusionStatus still returns the final answers.
    this->Device()->QueueOcclusionResults({0, 5});
    this->Device()->SetQueryNotReadyPolls(2);
    query->Begin();
    query->AddShape(nGfxServer2::Box, matrix44(), &a);
    query->AddShape(nGfxServer2::Sphere, matrix44(), &b);
    query->End();
    ASSERT_EQ(2, query->GetNumQueries());
    // GetUserData returns the same pointer that was passed to AddShape.
    EXPECT_EQ(&b, query->GetUserData(1));
    EXPECT_TRUE(query->GetOcclusionStatus(0)) << "no visible pixel: occluded";
    EXPECT_FALSE(query->GetOcclusionStatus(1));

    // a query the device cannot make counts as visible
    this->Device()->SetQueriesAvailable(false);
    query->Begin();
    query->AddShape(nGfxServer2::Box, matrix44(), &a);
    query->End();
    ASSERT_EQ(1, query->GetNumQueries());
    EXPECT_FALSE(query->GetOcclusionStatus(0));
    this->EndScene();
    query->Release();
}

// The height is height × scale, truncated and then raised to the minimum. 10 × 1 = 10 → 12. 20 ×
// 1.5 = 30. 15 × 0.5 = 7.5 → 7, which is above 4.
TEST_F(RenderTest, FontsTakeTheirHeightFromSizeScaleAndMinimum)
{
    const struct
    {
        int height;
        float scale;
        int minHeight;
        int expected;
    } cases[] = {{10, 1.0f, 12, 12}, {20, 1.5f, 12, 30}, {15, 0.5f, 4, 7}};
    int n = 0;
    for (const auto& c : cases)
    {
        this->gfx->SetFontScale(c.scale);
        this->gfx->SetFontMinHeight(c.minHeight);
        nFontDesc desc;
        desc.SetHeight(c.height);
        desc.SetWeight(nFontDesc::Bold);
        nFont2* font = this->gfx->NewFont(("f" + std::to_string(n++)).c_str(), desc);
        ASSERT_TRUE(font->Load());
        platform::d3dx::Font* d3dFont = static_cast<nD3D9Font*>(font)->GetD3DFont();
        ASSERT_NE(nullptr, d3dFont);
        EXPECT_EQ(c.expected, d3dFont->GetDesc().height);
        // Bold maps to weight 700.
        EXPECT_EQ(700, d3dFont->GetDesc().weight);
        font->Release();
    }
    EXPECT_EQ(nFont2::WordBreak, nFont2::StringToRenderFlag("WordBreak"));
    // Flag names are matched case-sensitively, and an unknown name gives 0.
    EXPECT_EQ(0, nFont2::StringToRenderFlag("wordbreak"));
}

TEST_F(RenderTest, TextExtentsAndTheQueueFollowTheCurrentFont)
{
    ASSERT_NE(nullptr, this->gfx->GetDefaultFont());
    EXPECT_EQ(this->gfx->GetDefaultFont(), this->gfx->GetFont());
    // An empty string has no width but is still one line high. "Word" must have exactly the same
    // height.
    const vector2 empty = this->gfx->GetTextExtent("");
    EXPECT_EQ(0.0f, empty.x);
    EXPECT_GT(empty.y, 0.0f) << "one line high";
    const vector2 word = this->gfx->GetTextExtent("Word");
    EXPECT_GT(word.x, 0.0f);
    EXPECT_EQ(empty.y, word.y);

    this->gfx->Text("queued", vector4(1.0f, 1.0f, 1.0f, 1.0f), rectangle(vector2(0, 0), vector2(1, 1)), 0, false);
    EXPECT_EQ(1, this->gfx->GetNumQueuedTexts());
    // a lost device drops queued text undrawn
    this->Device()->SetCooperativeLevel(Result::DeviceNotReset);
    ASSERT_TRUE(this->gfx->BeginFrame());
    // The queued text is gone after the lost-device BeginFrame.
    EXPECT_EQ(0, this->gfx->GetNumQueuedTexts());
    this->gfx->EndFrame();

    // With no current font, the extent is 0 and Text neither draws nor queues anything.
    this->gfx->SetFont(nullptr);
    EXPECT_EQ(0.0f, this->gfx->GetTextExtent("Word").x);
    this->gfx->Text("dropped", vector4(1.0f, 1.0f, 1.0f, 1.0f), rectangle(vector2(0, 0), vector2(1, 1)), 0, false);
    EXPECT_EQ(0, this->gfx->GetNumQueuedTexts()) << "no font: nothing happens";
}

TEST_F(RenderTest, DebugShapesLeaveTheModelTransformAsItWas)
{
    matrix44 model;
    model.SetTranslation(vector3(1.0f, 2.0f, 3.0f));
    this->gfx->SetTransform(nGfxServer2::Model, model);
    matrix44 at;
    at.Scale(vector3(2.0f, 2.0f, 2.0f));
    this->BeginScene();
    this->gfx->BeginShapes();
    // The calls are cleared after BeginShapes, so only the draws inside the bracket are counted.
    this->Device()->ClearCalls();
    // Walks every shape type from Box to Teapot. After each DrawShape, the server's Model
    // transform must be back to the one set before.
    for (int type = nGfxServer2::Box; type <= nGfxServer2::Teapot; type++)
    {
        this->gfx->DrawShape(nGfxServer2::ShapeType(type), at, vector4(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(model, this->gfx->GetTransform(nGfxServer2::Model)) << type;
    }
    const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Shapes from user memory use the UP draws: one DrawPrimitiveUP for the plain list and one
    // DrawIndexedPrimitiveUP for the indexed one.
    this->gfx->DrawShapePrimitives(nGfxServer2::TriangleList, 1, triangle, 3, at, vector4(0, 1, 0, 1));
    const ushort indices[] = {0, 1, 2};
    this->gfx->DrawShapeIndexedPrimitives(nGfxServer2::TriangleList, 1, triangle, 3, 3, (void*)indices,
                                          nGfxServer2::Index16, at, vector4(0, 1, 0, 1));
    EXPECT_EQ(model, this->gfx->GetTransform(nGfxServer2::Model));
    this->gfx->EndShapes();
    // The five indexed draws come from the shape-type loop.
    EXPECT_EQ(5u, this->Device()->CountOf("DrawIndexedPrimitive"));
    EXPECT_EQ(1u, this->Device()->CountOf("DrawPrimitiveUP"));
    EXPECT_EQ(1u, this->Device()->CountOf("DrawIndexedPrimitiveUP"));
    this->EndScene();
}

TEST_F(RenderTest, MeshBindingsAreFilteredAndMeshArraysNeedIndices)
{
    nMesh2* mesh = this->Mesh("m", 3, 3);
    this->Device()->ClearCalls();
    this->gfx->SetMesh(mesh, mesh);
    EXPECT_EQ(1u, this->Device()->CountOf("SetStreamSource"));
    this->gfx->SetMesh(mesh, mesh);
    // Binding the same pair again makes no device call. The index buffer bound before is the
    // mesh's own.
    EXPECT_EQ(1u, this->Device()->CountOf("SetStreamSource")) << "the bound pair: no device work";
    EXPECT_EQ(static_cast<nD3D9Mesh*>(mesh)->GetIndexBuffer(), this->Device()->GetIndices());

    const std::string dir = testenv::MakeTempDir("arrays");
    meshfiles::Mesh cube = meshfiles::Cube();
    ASSERT_TRUE(testenv::WriteFile(dir + "/cube.ovx2", meshfiles::Ovx2(cube)));
    // The second file keeps the cube's vertices but has no indices and no edges, and its group
    // list is replaced.
    cube.indices.clear();
    cube.edges.clear();
    cube.groups = {0, 8, 0, 0, 0, 0};
    ASSERT_TRUE(testenv::WriteFile(dir + "/points.ovx2", meshfiles::Ovx2(cube)));

    nMeshArray* array = this->gfx->NewMeshArray("array");
    array->SetFilenameAt(0, (dir + "/cube.ovx2").c_str());
    array->SetFilenameAt(1, (dir + "/points.ovx2").c_str());
    ASSERT_TRUE(array->Load());
    // The array binds stream 1 from the second file even though that file has no indices.
    this->gfx->SetMeshArray(array);
    EXPECT_EQ(nullptr, this->gfx->GetMesh()) << "a mesh array unbinds the single mesh";
    EXPECT_NE(nullptr, this->Device()->GetStreamSource(1).buffer);
    this->Device()->ClearCalls();
    this->gfx->SetMeshArray(array);
    // Rebinding the array already bound makes no device call at all.
    EXPECT_EQ(0u, this->Device()->Calls().size()) << "the bound array: no device work";

    nMeshArray* noIndices = this->gfx->NewMeshArray("noindices");
    noIndices->SetFilenameAt(0, (dir + "/points.ovx2").c_str());
    ASSERT_TRUE(noIndices->Load());
    // Stream 0 must have an index buffer. The array above passed because its stream 0 holds the
    // indexed cube.
    EXPECT_OSTREL_FATAL(this->gfx->SetMeshArray(noIndices), "The mesh at stream 0 must provide a valid IndexBuffer!");
    noIndices->Release();
    array->Release();
    mesh->Release();
}

// The description keeps the requested typeface name, "Arial". The device font loads a free face
// with Arial's metrics.
TEST_F(RenderTest, TheDefaultFaceResolvesToAMetricCompatibleFreeFace)
{
    nFont2* font = this->gfx->GetDefaultFont();
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Arial", font->GetFontDesc().GetTypeFace().Get());
    platform::d3dx::Font* d3dFont = static_cast<nD3D9Font*>(font)->GetD3DFont();
    ASSERT_NE(nullptr, d3dFont);
    EXPECT_EQ("Liberation Sans", d3dFont->FamilyName());
}

TEST_F(RenderTest, AFontTooLargeToMakeDoesNotLoadAndSaysWhy)
{
    // The font starts from a default description, which is replaced before Load.
    nFont2* font = this->gfx->NewFont("huge", nFontDesc());
    nFontDesc desc;
    desc.SetTypeFace("Arial");
    desc.SetHeight(100000);
    font->SetFontDesc(desc);
    this->log->text.clear();
    // A height of 100000 is out of range. Load returns false, leaves the font unloaded and logs
    // the reason.
    EXPECT_FALSE(font->Load());
    EXPECT_FALSE(font->IsLoaded());
    EXPECT_NE(std::string::npos, this->log->text.find("nD3D9Font: 'Arial': font height out of range\n"))
        << this->log->text;
    font->Release();
}

TEST_F(RenderTest, ACursorTextureBecomesTheDeviceCursor)
{
    const std::string dir = testenv::MakeTempDir("cursor");
    platform::d3dx::Image image;
    std::string error;
    // Builds a plain 32 × 32 ARGB image and saves it as a DDS file for the cursor texture.
    ASSERT_TRUE(image.Create(platform::d3dx::ResourceType::Texture, platform::d3dx::Format::A8R8G8B8, 32, 32, 1, 1,
                             &error));
    ASSERT_TRUE(platform::d3dx::SaveTextureToFile(dir + "/cursor.dds", platform::d3dx::ImageFileFormat::DDS, image,
                                                  &error));
    nTexture2* tex = this->gfx->NewTexture("cursor");
    tex->SetFilename((dir + "/cursor.dds").c_str());
    nMouseCursor cursor;
    cursor.SetHotspotX(3);
    cursor.SetHotspotY(4);
    cursor.SetTexture(tex);
    // tex is still used below after the test releases its own reference, so the cursor must hold
    // one of its own.
    tex->Release();
    this->gfx->SetMouseCursor(cursor);
    this->gfx->SetCursorVisibility(nGfxServer2::Custom);
    this->Device()->ClearCalls();
    ASSERT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();
    // BeginFrame loads the still-unloaded texture, sets the cursor properties once and shows the
    // cursor.
    EXPECT_TRUE(tex->IsLoaded()) << "an unloaded cursor texture is loaded";
    EXPECT_EQ(1u, this->Device()->CountOf("SetCursorProperties"));
    EXPECT_TRUE(this->Device()->IsCursorShown());
    // Clearing and setting the cursor again drops its texture before the display is closed.
    cursor.Clear();
    this->gfx->SetMouseCursor(cursor);
}

TEST_F(RenderTest, ADynamicMeshDrawsWhatItsUserWroteBetweenSwaps)
{
    nDynamicMesh dynamic;
    ASSERT_TRUE(dynamic.Initialize(nGfxServer2::TriangleList, nMesh2::Coord | nMesh2::Color, 0, false, "dyn_", true));
    nShader2* shape = this->gfx->GetShapeShader();
    this->BeginScene();
    this->gfx->SetShader(shape);
    shape->Begin(false);
    shape->BeginPass(0);
    this->Device()->ClearCalls();
    float* v = nullptr;
    int maxVertices = 0;
    // Begin binds the dynamic mesh and hands out the vertex pointer and how many vertices fit.
    dynamic.Begin(v, maxVertices);
    EXPECT_EQ(nDynamicMesh::NumVertices, maxVertices);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(dynamic.GetMesh(), this->gfx->GetMesh());
    // Swap draws the 6 vertices written so far, as 2 triangles, and returns a fresh pointer. End
    // then draws the last 3 vertices as 1 triangle.
    dynamic.Swap(6, v);
    dynamic.End(3);
    EXPECT_EQ(nullptr, this->gfx->GetMesh()) << "End unbinds the mesh";
    const std::vector<std::string>& calls = this->Device()->Calls();
    EXPECT_EQ(2, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.compare(0, 13, "DrawPrimitive") == 0 && c[13] == '('; }));
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "DrawPrimitive(TriangleList, 0, 2)"));
    // Both draws start at vertex 0, so each batch starts from the beginning of the buffer.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "DrawPrimitive(TriangleList, 0, 1)"));
    shape->EndPass();
    shape->End();
    this->EndScene();
}

TEST_F(RenderTest, LinesAreDrawnWhenTheirBracketEnds)
{
    this->BeginScene();
    this->Device()->ClearCalls();
    // Lines are only collected between BeginLines and EndLines. The 3D strip and the 2D strip go
    // out together when the bracket ends.
    this->gfx->BeginLines();
    const vector3 strip3[] = {vector3(0, 0, -5), vector3(1, 1, -5), vector3(2, 0, -5)};
    this->gfx->DrawLines3d(strip3, 3, vector4(1, 1, 1, 1));
    const vector2 strip2[] = {vector2(0.1f, 0.1f), vector2(0.9f, 0.9f)};
    this->gfx->DrawLines2d(strip2, 2, vector4(1, 0, 0, 1));
    EXPECT_EQ(0u, this->Device()->CountOf("DrawPrimitiveUP")) << "nothing before the end";
    this->gfx->EndLines();
    EXPECT_EQ(1u, this->Device()->CountOf("DrawPrimitiveUP")) << "one run of line segments";
    // A strip with no vertices fails an assertion and is fatal.
    EXPECT_OSTREL_FATAL(this->gfx->DrawLines2d(strip2, 0, vector4(1, 0, 0, 1)), "numVertices > 0");
    this->EndScene();
}
