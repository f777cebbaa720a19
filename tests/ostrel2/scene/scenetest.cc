//------------------------------------------------------------------------------
//  Scene test fixture and test classes.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "gfx2/nmesharray.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"

#include <cstdio>
#include <cstring>

N_IMPLEMENT_CLASS(nTestAnimator, "nanimator")
N_IMPLEMENT_CLASS(nTestSceneNode, "nscenenode")
N_IMPLEMENT_CLASS(nTestShapeNode, "nmaterialnode")
N_IMPLEMENT_CLASS(nTestShadowCaster, "nshadowcaster2")
N_IMPLEMENT_CLASS(nTestShadowNode, "ntransformnode")
N_IMPLEMENT_CLASS(nSceneTestShader, "nshader2")
N_IMPLEMENT_CLASS(nSceneTestTexture, "ntexture2")
N_IMPLEMENT_CLASS(nSceneTestMesh, "nmesh2")
N_IMPLEMENT_CLASS(nSceneTestFont, "nfont2")
N_IMPLEMENT_CLASS(nSceneTestGfxServer, "ngfxserver2")

namespace
{
void SceneTestPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "ntestanimator", nTestAnimator);
    N_ADD_MODULE(ks, "ntestscenenode", nTestSceneNode);
    N_ADD_MODULE(ks, "ntestshapenode", nTestShapeNode);
    N_ADD_MODULE(ks, "ntestshadowcaster", nTestShadowCaster);
    N_ADD_MODULE(ks, "ntestshadownode", nTestShadowNode);
    N_ADD_MODULE(ks, "nscenetestshader", nSceneTestShader);
    N_ADD_MODULE(ks, "nscenetesttexture", nSceneTestTexture);
    N_ADD_MODULE(ks, "nscenetestmesh", nSceneTestMesh);
    N_ADD_MODULE(ks, "nscenetestfont", nSceneTestFont);
    N_ADD_MODULE(ks, "nscenetestgfxserver", nSceneTestGfxServer);
}

std::string Number(float f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", double(f));
    return buf;
}

std::string Vector(const vector4& v)
{
    return "(" + Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " " + Number(v.w) + ")";
}

void Note(const std::string& text)
{
    RenderLog().push_back(text);
}

const char* const MinimalPath = R"(<Pass name="clear" clearColor="0.25 0.5 0.75 1" clearDepth="1"/>)";
}

std::vector<std::string>& SceneLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string>& RenderLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> RenderLines(const std::vector<std::string>& prefixes)
{
    std::vector<std::string> lines;
    for (const std::string& line : RenderLog())
    {
        for (const std::string& prefix : prefixes)
        {
            if (0 == line.compare(0, prefix.size(), prefix))
            {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

std::string RenderPathXml(const std::string& passes, const std::string& moreSections)
{
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"test\" shaderPath=\"home:data/shaders/test\">\n"
           "  <RenderTarget name=\"shadowRT\" format=\"A8R8G8B8\" width=\"64\" height=\"64\"/>\n"
           "  <Shaders>\n"
           "    <Shader name=\"solid\" file=\"shaders:solid.fx\"/>\n"
           "    <Shader name=\"alpha\" file=\"shaders:alpha.fx\"/>\n"
           "    <Shader name=\"phase\" file=\"shaders:phase.fx\"/>\n"
           "  </Shaders>\n"
           "  <Section name=\"default\">\n" +
           passes + "\n  </Section>\n" + moreSections + "</RenderPath>\n";
}

//------------------------------------------------------------------------------
void nTestAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    SceneLog().push_back(std::string(this->GetName()) + "@" + sceneNode->GetName() + " cwd " +
                         kernelServer->GetCwd()->GetName());
    nTransformNode* transformNode = dynamic_cast<nTransformNode*>(sceneNode);
    if ((Transform == this->type) && transformNode)
    {
        transformNode->SetPosition(this->position);
    }
    nAbstractShaderNode* shaderNode = dynamic_cast<nAbstractShaderNode*>(sceneNode);
    if ((Shader == this->type) && shaderNode)
    {
        const float x = renderContext->GetTransform().Translation().x;
        shaderNode->SetVector(nShaderState::MatDiffuse, vector4(x, 0.0f, 0.0f, 1.0f));
    }
}

bool nTestSceneNode::LoadResources()
{
    SceneLog().push_back(std::string("load ") + this->GetName());
    return nSceneNode::LoadResources();
}

void nTestSceneNode::UnloadResources()
{
    SceneLog().push_back(std::string("unload ") + this->GetName());
    nSceneNode::UnloadResources();
}

void nTestSceneNode::RenderContextCreated(nRenderContext* renderContext)
{
    SceneLog().push_back(std::string("created ") + this->GetName());
    nSceneNode::RenderContextCreated(renderContext);
}

void nTestSceneNode::RenderContextDestroyed(nRenderContext* renderContext)
{
    SceneLog().push_back(std::string("destroyed ") + this->GetName());
    nSceneNode::RenderContextDestroyed(renderContext);
}

//------------------------------------------------------------------------------
bool nTestShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    Note(std::string("geometry ") + this->GetName());
    return true;
}

bool nTestShapeNode::RenderGeometry(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/)
{
    Note(std::string("draw ") + this->GetName() + " lights " +
         std::to_string(nGfxServer2::Instance()->GetLights().Size()));
    return true;
}

void nTestShapeNode::RenderDebug(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                 const matrix44& /*model*/)
{
    Note(std::string("debug ") + this->GetName());
}

//------------------------------------------------------------------------------
nTestShadowCaster::~nTestShadowCaster()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nTestShadowCaster::LoadResource()
{
    this->SetState(Valid);
    return true;
}

void nTestShadowCaster::UnloadResource()
{
    this->SetState(Unloaded);
}

void nTestShadowCaster::SetupShadowVolume(const nLight& /*light*/, const matrix44& lightMatrix)
{
    this->lastLightMatrix = lightMatrix;
    Note(std::string("volume ") + this->GetName() + " setup");
}

void nTestShadowCaster::RenderShadowVolume()
{
    Note(std::string("volume ") + this->GetName() + " draw");
}

nTestShadowNode::~nTestShadowNode()
{
    if (this->caster.isvalid())
    {
        this->caster->Release();
    }
}

bool nTestShadowNode::RenderShadow(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                   const matrix44& model)
{
    Note(std::string("shadow ") + this->GetName());
    if (this->caster.isvalid())
    {
        nShadowServer2::Instance()->RenderShadowCaster(this->caster.get(), model);
    }
    return true;
}

//------------------------------------------------------------------------------
nSceneTestShader::~nSceneTestShader()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSceneTestShader::LoadResource()
{
    this->SetState(Valid);
    return true;
}

void nSceneTestShader::UnloadResource()
{
    this->SetState(Unloaded);
}

void nSceneTestShader::Note(const std::string& text)
{
    RenderLog().push_back(std::string(this->GetFilename().Get()) + ": " + text);
}

nSceneTestShader::nSceneTestShader()
{
    this->used[nShaderState::ModelLightPos] = true;
}

bool nSceneTestShader::IsParameterUsed(nShaderState::Param p)
{
    return this->used[p];
}

void nSceneTestShader::SetMatrix(nShaderState::Param p, const matrix44& val)
{
    this->lastMatrix[p] = val;
    this->Note(std::string("SetMatrix ") + nShaderState::ParamToString(p));
}

void nSceneTestShader::SetMatrixArray(nShaderState::Param p, const matrix44* array, int count)
{
    this->matrixArrays.push_back(std::vector<matrix44>(array, array + count));
    this->Note(std::string("SetMatrixArray ") + nShaderState::ParamToString(p) + " " + std::to_string(count));
}

void nSceneTestShader::SetParams(const nShaderParams& params)
{
    std::string text = "SetParams";
    for (int i = 0; i < params.GetNumValidParams(); i++)
    {
        const nShaderArg& arg = params.GetArgByIndex(i);
        text += std::string(" ") + nShaderState::ParamToString(params.GetParamByIndex(i)) + "=";
        switch (arg.GetType())
        {
        case nShaderState::Bool:
            text += arg.GetBool() ? "true" : "false";
            break;
        case nShaderState::Int:
            text += std::to_string(arg.GetInt());
            break;
        case nShaderState::Float:
            text += Number(arg.GetFloat());
            break;
        case nShaderState::Float4:
            text += Vector(arg.GetVector4());
            break;
        case nShaderState::Texture:
            text += arg.GetTexture() ? arg.GetTexture()->GetFilename().Get() : "none";
            break;
        default:
            text += "?";
            break;
        }
    }
    this->Note(text);
}

void nSceneTestShader::SetBool(nShaderState::Param p, bool val)
{
    this->Note(std::string("SetBool ") + nShaderState::ParamToString(p) + " " + (val ? "true" : "false"));
}

void nSceneTestShader::SetInt(nShaderState::Param p, int val)
{
    this->lastInt[p] = val;
    this->Note(std::string("SetInt ") + nShaderState::ParamToString(p) + " " + std::to_string(val));
}

void nSceneTestShader::SetVector4(nShaderState::Param p, const vector4& val)
{
    this->lastVector[p] = val;
    this->Note(std::string("SetVector4 ") + nShaderState::ParamToString(p) + " " + Vector(val));
}

void nSceneTestShader::SetVector3(nShaderState::Param p, const vector3& val)
{
    this->lastVector[p] = vector4(val.x, val.y, val.z, 1.0f);
}

void nSceneTestShader::SetFloat(nShaderState::Param p, float val)
{
    this->lastFloat[p] = val;
}

void nSceneTestShader::SetFloat4(nShaderState::Param p, const nFloat4& val)
{
    this->lastVector[p] = vector4(val.x, val.y, val.z, val.w);
}

int nSceneTestShader::Begin(bool /*saveState*/)
{
    this->Note("Begin");
    return this->numPasses;
}

void nSceneTestShader::BeginPass(int pass)
{
    this->Note("BeginPass " + std::to_string(pass));
}

void nSceneTestShader::EndPass()
{
    this->Note("EndPass");
}

void nSceneTestShader::End()
{
    this->Note("End");
}

//------------------------------------------------------------------------------
nSceneTestTexture::~nSceneTestTexture()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSceneTestTexture::LoadResource()
{
    if (std::string::npos != std::string(this->GetFilename().Get()).find("missing"))
    {
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nSceneTestTexture::UnloadResource()
{
    this->SetState(Unloaded);
}

nSceneTestMesh::~nSceneTestMesh()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSceneTestMesh::LoadResource()
{
    const std::string file = this->GetFilename().Get();
    if (file.empty())
    {
        // made in memory by its owner
        this->vertices.assign(size_t(this->numVertices * this->vertexWidth), 0.0f);
        this->indices.assign(size_t(this->numIndices), 0);
        this->SetState(Empty);
        return true;
    }
    if (std::string::npos != file.find("missing"))
    {
        return false;
    }
    const auto found = Files().find(file);
    if (found != Files().end())
    {
        const File& contents = found->second;
        this->SetVertexComponents(contents.components);
        this->SetNumVertices(int(contents.vertices.size()) / this->vertexWidth);
        this->SetNumIndices(int(contents.indices.size()));
        this->vertices = contents.vertices;
        this->indices = contents.indices;
        this->SetNumGroups(int(contents.groups.size()));
        for (size_t i = 0; i < contents.groups.size(); i++)
        {
            this->GetGroup(int(i)) = contents.groups[i];
        }
        this->SetState(Valid);
        return true;
    }
    const bool skinned = std::string::npos != file.find("skinned");
    this->SetVertexComponents(skinned ? (Coord | Normal | Weights | JIndices) : (Coord | Normal));
    this->SetNumVertices(12);
    this->SetNumIndices(18);
    this->vertices.assign(size_t(this->numVertices * this->vertexWidth), 0.0f);
    this->indices.assign(size_t(this->numIndices), 0);
    this->SetNumGroups(2);
    this->GetGroup(0).SetNumVertices(4);
    this->GetGroup(0).SetNumIndices(6);
    this->GetGroup(0).SetBoundingBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f)));
    this->GetGroup(1).SetFirstVertex(4);
    this->GetGroup(1).SetNumVertices(8);
    this->GetGroup(1).SetFirstIndex(6);
    this->GetGroup(1).SetNumIndices(12);
    this->GetGroup(1).SetBoundingBox(bbox3(vector3(1.0f, 2.0f, 3.0f), vector3(1.0f, 2.0f, 3.0f)));
    this->SetState(Valid);
    return true;
}

void nSceneTestMesh::UnloadResource()
{
    this->vertices.clear();
    this->indices.clear();
    this->ClearGroups();
    this->SetState(Unloaded);
}

std::map<std::string, nSceneTestMesh::File>& nSceneTestMesh::Files()
{
    static std::map<std::string, File> files;
    return files;
}

//------------------------------------------------------------------------------
nSceneTestFont::~nSceneTestFont()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nSceneTestFont::LoadResource()
{
    if (std::string::npos != std::string(this->fontDesc.GetTypeFace().Get()).find("missing"))
    {
        return false;
    }
    this->SetState(Valid);
    return true;
}

void nSceneTestFont::UnloadResource()
{
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
std::function<bool(const matrix44&)>& nSceneTestOcclusionQuery::Occluder()
{
    static std::function<bool(const matrix44&)> occluder;
    return occluder;
}

void nSceneTestOcclusionQuery::Begin()
{
    this->queries.clear();
}

void nSceneTestOcclusionQuery::AddShape(int /*shapeType*/, const matrix44& modelMatrix, void* userData)
{
    const vector3 c = modelMatrix.Translation();
    Note("AddShape " + Number(c.x) + " " + Number(c.y) + " " + Number(c.z));
    this->queries.push_back(Query{modelMatrix, userData});
}

void nSceneTestOcclusionQuery::End()
{
}

bool nSceneTestOcclusionQuery::GetOcclusionStatus(int index)
{
    return Occluder() && Occluder()(this->queries[index].box);
}

//------------------------------------------------------------------------------
nSceneTestGfxServer::nSceneTestGfxServer()
{
    this->displayMode.SetWidth(800);
    this->displayMode.SetHeight(600);
}

nMesh2* nSceneTestGfxServer::NewMesh(const nString& rsrcName)
{
    return static_cast<nMesh2*>(this->refResource->NewResource("nscenetestmesh", rsrcName, nResource::Mesh));
}

nTexture2* nSceneTestGfxServer::NewTexture(const nString& rsrcName)
{
    return static_cast<nTexture2*>(
        this->refResource->NewResource("nscenetesttexture", rsrcName, nResource::Texture));
}

nShader2* nSceneTestGfxServer::NewShader(const nString& rsrcName)
{
    return static_cast<nShader2*>(this->refResource->NewResource("nscenetestshader", rsrcName, nResource::Shader));
}

nTexture2* nSceneTestGfxServer::NewRenderTarget(const nString& rsrcName, int width, int height, int format,
                                                int usageFlags)
{
    nTexture2* tex =
        static_cast<nTexture2*>(this->refResource->NewResource("nscenetesttexture", rsrcName, nResource::Texture));
    if (!tex->IsLoaded())
    {
        tex->SetWidth(width);
        tex->SetHeight(height);
        tex->SetFormat(nTexture2::Format(format));
        tex->SetUsage(usageFlags);
        tex->SetType(nTexture2::TEXTURE_2D);
        tex->SetDepth(1);
        tex->Load();
    }
    return tex;
}

nOcclusionQuery* nSceneTestGfxServer::NewOcclusionQuery()
{
    return new nSceneTestOcclusionQuery;
}

nMeshArray* nSceneTestGfxServer::NewMeshArray(const nString& rsrcName)
{
    return static_cast<nMeshArray*>(this->refResource->NewResource("nmesharray", rsrcName, nResource::Mesh));
}

nFont2* nSceneTestGfxServer::NewFont(const nString& rsrcName, const nFontDesc& fontDesc)
{
    nFont2* font = static_cast<nFont2*>(this->refResource->NewResource("nscenetestfont", rsrcName, nResource::Font));
    font->SetFontDesc(fontDesc);
    return font;
}

void nSceneTestGfxServer::SetFont(nFont2* font)
{
    Note(std::string("SetFont ") + (font ? font->GetName() : "none"));
    nGfxServer2::SetFont(font);
}

void nSceneTestGfxServer::Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
                               bool immediate)
{
    this->lastTextRect = rect;
    Note("Text " + std::string(text.Get()) + " " + std::to_string(flags) + " " + Number(rect.v0.x) + " " +
         Number(rect.v0.y) + " " + Number(rect.v1.x) + " " + Number(rect.v1.y) + " " + Number(color.x) + " " +
         Number(color.y) + " " + Number(color.z) + " " + Number(color.w) + " " + (immediate ? "now" : "queued"));
}

void nSceneTestGfxServer::DrawNS(PrimitiveType primType)
{
    const int first = this->GetVertexRangeFirst();
    const int num = this->GetVertexRangeNum();
    Note("DrawNS " + std::to_string(int(primType)) + " " + std::to_string(first) + " " + std::to_string(num));
    nSceneTestMesh* mesh = static_cast<nSceneTestMesh*>(this->GetMesh());
    const int width = mesh->GetVertexWidth();
    this->drawnVertices.insert(this->drawnVertices.end(), mesh->vertices.begin() + first * width,
                               mesh->vertices.begin() + (first + num) * width);
}

void nSceneTestGfxServer::SetRenderTarget(int index, nTexture2* t)
{
    Note("SetRenderTarget " + std::to_string(index) + " " +
         (t ? std::string(t->GetName()) : std::string(0 == index ? "back buffer" : "none")));
    nGfxServer2::SetRenderTarget(index, t);
}

bool nSceneTestGfxServer::BeginFrame()
{
    Note("BeginFrame");
    if (!this->beginFrameResult)
    {
        return false;
    }
    return nGfxServer2::BeginFrame();
}

bool nSceneTestGfxServer::BeginScene()
{
    Note("BeginScene");
    if (!this->beginSceneResult)
    {
        return false;
    }
    return nGfxServer2::BeginScene();
}

void nSceneTestGfxServer::EndScene()
{
    Note("EndScene");
    nGfxServer2::EndScene();
}

void nSceneTestGfxServer::PresentScene()
{
    Note("PresentScene");
    nGfxServer2::PresentScene();
}

void nSceneTestGfxServer::EndFrame()
{
    Note("EndFrame");
    nGfxServer2::EndFrame();
}

void nSceneTestGfxServer::Clear(int bufferTypes, float red, float green, float blue, float alpha, float /*z*/,
                                int /*stencil*/)
{
    Note("Clear " + std::to_string(bufferTypes) + " " + Number(red) + " " + Number(green) + " " + Number(blue) +
         " " + Number(alpha));
}

void nSceneTestGfxServer::SetShader(nShader2* shader)
{
    Note(std::string("SetShader ") + (shader ? shader->GetFilename().Get() : "none"));
    nGfxServer2::SetShader(shader);
}

void nSceneTestGfxServer::SetScissorRect(const rectangle& r)
{
    Note("Scissor " + Number(r.v0.x) + " " + Number(r.v0.y) + " " + Number(r.v1.x) + " " + Number(r.v1.y));
    nGfxServer2::SetScissorRect(r);
}

void nSceneTestGfxServer::SetClipPlanes(const nArray<vector4>& planes)
{
    Note("ClipPlanes " + std::to_string(planes.Size()));
    nGfxServer2::SetClipPlanes(planes);
}

void nSceneTestGfxServer::ClearLights()
{
    Note("ClearLights");
    nGfxServer2::ClearLights();
}

int nSceneTestGfxServer::AddLight(const nLight& light)
{
    Note("AddLight " + std::to_string(int(light.GetType())));
    return nGfxServer2::AddLight(light);
}

void nSceneTestGfxServer::DrawIndexedNS(PrimitiveType /*primType*/)
{
    Note("DrawIndexedNS");
    this->drawRanges.push_back(DrawRange{this->GetVertexRangeFirst(), this->GetVertexRangeNum(),
                                         this->GetIndexRangeFirst(), this->GetIndexRangeNum()});
}

void nSceneTestGfxServer::DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                              int vertexWidth, const matrix44& model, const vector4& color)
{
    int numVertices = numPrimitives + 2;
    switch (type)
    {
    case PointList: numVertices = numPrimitives; break;
    case LineList: numVertices = 2 * numPrimitives; break;
    case LineStrip: numVertices = numPrimitives + 1; break;
    case TriangleList: numVertices = 3 * numPrimitives; break;
    default: break;
    }
    this->shapeCalls.push_back(ShapeCall{
        type, numPrimitives, std::vector<float>(vertexList, vertexList + numVertices * vertexWidth), model, color});
    // the first primitive of a line list: two vertices
    std::string first;
    for (int i = 0; i < 2 * vertexWidth; i++)
    {
        first += " " + Number(vertexList[i]);
    }
    Note("ShapePrimitives " + std::to_string(int(type)) + " " + std::to_string(numPrimitives) + " " +
         Number(color.x) + " " + Number(color.y) + " " + Number(color.z) + " " + Number(color.w) + ":" + first);
}

void nSceneTestGfxServer::DrawTextBuffer()
{
    Note("DrawTextBuffer");
}

void nSceneTestGfxServer::BeginLines()
{
    nGfxServer2::BeginLines();
}

void nSceneTestGfxServer::DrawLines2d(const vector2* /*vertexList*/, int numVertices, const vector4& color)
{
    Note("Lines2d " + std::to_string(numVertices) + " " + Number(color.x) + " " + Number(color.y) + " " +
         Number(color.z) + " " + Number(color.w));
}

void nSceneTestGfxServer::EndLines()
{
    nGfxServer2::EndLines();
}

//------------------------------------------------------------------------------
void SceneTest::SetUp()
{
    SceneLog().clear();
    RenderLog().clear();
    nSceneTestOcclusionQuery::Occluder() = nullptr;
    this->world.AddClasses(SceneTestPackage);
    this->world.SetServerClass(nServerTable::Gfx, "nscenetestgfxserver");
    // no window feeds it: the plain input server costs nothing to make
    this->world.SetServerClass(nServerTable::Input, "ninputserver");
    this->world.SetDisplaySize(800, 600);
    this->StartWorld();
    this->ks = this->world.Kernel();
    this->gfx = this->world.Get<nSceneTestGfxServer>(nServerTable::Gfx);
    this->shadowServer = this->world.Get<nShadowServer2>(nServerTable::Shadow);
    this->sceneServer = this->world.Scene();
    this->dir = testenv::MakeTempDir("scene") + "/";
    this->sceneServer->SetRenderPathFilename(this->WriteFile(RenderPathXml(MinimalPath)).c_str());
    ASSERT_TRUE(this->sceneServer->Open());
    RenderLog().clear();
}

void SceneTest::TearDown()
{
    EngineTest::TearDown();
    nSceneTestMesh::Files().clear();
    SceneLog().clear();
    RenderLog().clear();
    nSceneTestOcclusionQuery::Occluder() = nullptr;
}

std::string SceneTest::SaveText(nRoot* obj, const char* fileName)
{
    const std::string path = this->dir + fileName;
    EXPECT_TRUE(obj->SaveAs(path.c_str()));
    return testenv::ReadFile(path);
}

nRoot* SceneTest::Load(const std::string& path)
{
    return static_cast<nRoot*>(this->ks->Load(path.c_str()));
}

std::string SceneTest::WriteFile(const std::string& text)
{
    static int counter = 0;
    const std::string path = this->dir + "rp" + std::to_string(++counter) + ".xml";
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

void SceneTest::Reopen(const std::string& renderPathXml)
{
    this->sceneServer->Close();
    this->sceneServer->SetRenderPathFilename(this->WriteFile(renderPathXml).c_str());
    ASSERT_TRUE(this->sceneServer->Open());
    RenderLog().clear();
}

void SceneTest::Frame(const std::vector<nRenderContext*>& contexts, const matrix44& viewer)
{
    ASSERT_TRUE(this->sceneServer->BeginScene(viewer));
    for (nRenderContext* ctx : contexts)
    {
        this->sceneServer->Attach(ctx);
    }
    this->sceneServer->EndScene();
    this->sceneServer->RenderScene();
    this->sceneServer->PresentScene();
}

nSceneTestShader* SceneTest::Shader(const char* alias)
{
    nRenderPath2* rp = this->sceneServer->GetRenderPath();
    const int index = rp->FindShaderIndex(alias);
    EXPECT_NE(-1, index) << alias;
    return static_cast<nSceneTestShader*>(rp->GetShader(index).GetShader());
}

nTestShapeNode* SceneTest::NewShape(const char* path, const char* alias, const vector3& position)
{
    nTestShapeNode* node = static_cast<nTestShapeNode*>(this->ks->New("ntestshapenode", path));
    node->SetShader(alias);
    node->SetPosition(position);
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(0.5f, 0.5f, 0.5f)));
    return node;
}

nLightNode* SceneTest::NewLight(const char* path, nLight::Type type, const vector3& position, float range)
{
    nLightNode* node = static_cast<nLightNode*>(this->ks->New("nlightnode", path));
    node->SetType(type);
    node->SetPosition(position);
    node->SetFloat(nShaderState::LightRange, range);
    node->SetCastShadows(true);
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(range, range, range)));
    return node;
}

matrix44 SceneTest::ViewerAt(const vector3& position)
{
    matrix44 m;
    m.Translate(position);
    return m;
}
