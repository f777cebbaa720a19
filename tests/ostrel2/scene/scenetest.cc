//------------------------------------------------------------------------------
//  Scene test fixture and test classes.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "gfx2/direct3d9package.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/ostrel2package.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"

N_IMPLEMENT_CLASS(nTestAnimator, "nanimator")
N_IMPLEMENT_CLASS(nTestSceneNode, "nscenenode")

namespace
{
void SceneTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    N_ADD_MODULE(ks, "ntestanimator", nTestAnimator);
    N_ADD_MODULE(ks, "ntestscenenode", nTestSceneNode);
}
}

std::vector<std::string>& SceneLog()
{
    static std::vector<std::string> log;
    return log;
}

void nTestAnimator::Animate(nSceneNode* sceneNode, nRenderContext* /*renderContext*/)
{
    SceneLog().push_back(std::string(this->GetName()) + "@" + sceneNode->GetName() + " cwd " +
                         kernelServer->GetCwd()->GetName());
    nTransformNode* transformNode = dynamic_cast<nTransformNode*>(sceneNode);
    if ((Transform == this->type) && transformNode)
    {
        transformNode->SetPosition(this->position);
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

void SceneTest::SetUp()
{
    SceneLog().clear();
    this->ks = new nKernelServer;
    this->ks->AddPackage(SceneTestPackage);
    this->ks->New("ntclserver", "/sys/servers/script");
    this->ks->New("nvariableserver", "/sys/servers/variable");
    this->gfx = static_cast<nGfxServer2*>(this->ks->New("ngfxserver2", "/sys/servers/gfx"));
    this->sceneServer = static_cast<nSceneServer*>(this->ks->New("nsceneserver", "/sys/servers/scene"));
    this->dir = testenv::MakeTempDir("scene") + "/";
}

void SceneTest::TearDown()
{
    delete this->ks;
    SceneLog().clear();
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
