//------------------------------------------------------------------------------
//  The toolkit server: material and layer changes by modelling-tool name in
//  the node list's preview scenes, and what it answers.
//------------------------------------------------------------------------------
#include "previewtest.h"

#include "file/nfileserver2.h"
#include "scene/nmaterialnode.h"
#include "scene/nmultilayerednode.h"
#include "support/cmdcall.h"
#include "toolkit/ntoolkitserver.h"

using cmdcall::Call;

namespace
{
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        n++;
    }
    return n;
}

std::string Material(const std::string& name, const std::string& mayaName, const std::string& commands)
{
    const std::string maya = mayaName.empty() ? "" : ".setmayashadername \"" + mayaName + "\"\n";
    return Child("nmaterialnode", name, maya + commands);
}

class ToolkitTest : public PreviewTest
{
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        this->server = static_cast<nToolkitServer*>(ks->New("ntoolkitserver", "/sys/servers/toolkit"));
    }

    /// the command as a tool sends it
    std::string Change(const std::string& material, const std::string& family, const std::string& key,
                       const std::string& value)
    {
        return Call(this->server, "changeshaderparameter", {material, family, key, value});
    }
    /// the node below /usr/scene
    template <class T = nMaterialNode> T* Node(const std::string& path)
    {
        nRoot* obj = ks->Lookup(("/usr/scene/" + path).c_str());
        EXPECT_NE(nullptr, obj) << path;
        return static_cast<T*>(obj);
    }
    /// the node's argument as text, "none" when it has none
    static std::string Read(nMaterialNode* node, nShaderState::Param p)
    {
        if (!node->HasParam(p))
        {
            return "none";
        }
        const nShaderArg& arg = node->GetShaderArg(p);
        char buf[64];
        switch (arg.GetType())
        {
        case nShaderState::Int:
            snprintf(buf, sizeof(buf), "%d", arg.GetInt());
            break;
        case nShaderState::Float:
            snprintf(buf, sizeof(buf), "%g", double(arg.GetFloat()));
            break;
        default:
        {
            const vector4& v = arg.GetVector4();
            snprintf(buf, sizeof(buf), "%g %g %g %g", double(v.x), double(v.y), double(v.z), double(v.w));
            break;
        }
        }
        return buf;
    }

    nToolkitServer* server = nullptr;
};

/// two scenes; the materials named "red" in the modelling tool sit at
/// several depths, one of them without a diffuse colour
const std::string SceneA = Material("red", "red", ".setvector \"MatDiffuse\" 0 0 0 1\n") +
                           Child("ntransformnode", "group",
                                 Material("deep", "red", ".setvector \"MatDiffuse\" 0 0 0 1\n") +
                                     Material("plain", "red", ".setfloat \"MatSpecularPower\" 4\n")) +
                           Material("blue", "blue", ".setvector \"MatDiffuse\" 0 0 1 1\n") +
                           Material("unnamed", "", ".setvector \"MatDiffuse\" 0 0 0 1\n");
const std::string SceneB = Material("red", "red", ".setvector \"MatDiffuse\" 0 1 0 1\n");
}

TEST_F(ToolkitTest, AMaterialChangeReachesEveryMaterialOfThatNameCarryingTheParameter)
{
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    list->LoadObject(ObjectFile("b.o2", "ntransformnode", SceneB).c_str());
    ClearPrinted();

    EXPECT_EQ("true", Change("red", "common", "MatDiffuse", "1 0 0 1"));
    EXPECT_EQ("1 0 0 1", Read(Node("a.0/a/red"), nShaderState::MatDiffuse));
    EXPECT_EQ("1 0 0 1", Read(Node("a.0/a/group/deep"), nShaderState::MatDiffuse));
    EXPECT_EQ("1 0 0 1", Read(Node("b.1/b/red"), nShaderState::MatDiffuse));
    EXPECT_EQ("none", Read(Node("a.0/a/group/plain"), nShaderState::MatDiffuse)) << "not carried, not added";
    EXPECT_EQ("0 0 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
    EXPECT_EQ("0 0 0 1", Read(Node("a.0/a/unnamed"), nShaderState::MatDiffuse));
    // one line per matching node, in list order, depth first
    EXPECT_EQ(4u, Count(Printed(), "Received remote command : MatDiffuse 1 0 0 1\n")) << Printed();
}

TEST_F(ToolkitTest, MaterialKeysAndTheirValues)
{
    struct Case
    {
        const char* key;
        const char* value;
        /// the argument the node carries before
        const char* before;
        /// the argument read afterwards and what it reads
        nShaderState::Param read;
        const char* after;
    };
    const Case cases[] = {
        {"MatEmissive", "0.5,0.25\t0 1", ".setvector \"MatEmissive\" 0 0 0 0", nShaderState::MatEmissive, "0.5 0.25 0 1"},
        {"MatSpecular", "1, 2, 3, 4", ".setvector \"MatSpecular\" 0 0 0 0", nShaderState::MatSpecular, "1 2 3 4"},
        {"MatEmissiveIntensity", "2.5", ".setfloat \"MatEmissiveIntensity\" 1", nShaderState::MatEmissiveIntensity, "2.5"},
        {"MatSpecularPower", "12abc", ".setfloat \"MatSpecularPower\" 1", nShaderState::MatSpecularPower, "12"},
        {"BumpScale", "much", ".setfloat \"BumpScale\" 1", nShaderState::BumpScale, "0"},
        {"AlphaSrcBlend", "5", ".setint \"AlphaSrcBlend\" 1", nShaderState::AlphaSrcBlend, "5"},
        {"AlphaDstBlend", "6.7", ".setint \"AlphaDstBlend\" 1", nShaderState::AlphaDstBlend, "6"},
        {"MatDiffuse", "1 0 0 1", ".setfloat \"MatEmissiveIntensity\" 1", nShaderState::MatDiffuse, "none"},
        {"matdiffuse", "1 0 0 1", ".setvector \"MatDiffuse\" 0 0 0 0", nShaderState::MatDiffuse, "0 0 0 0"},
        {"NoSuchKey", "1", ".setvector \"MatDiffuse\" 0 0 0 0", nShaderState::MatDiffuse, "0 0 0 0"},
    };
    nNodeList* list = NodeList();
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        const std::string name = "m" + std::to_string(n);
        const std::string body = ".setmayashadername \"" + name + "\"\n" + c.before + "\n";
        list->LoadObject(ObjectFile(name + ".o2", "nmaterialnode", body).c_str());
        nMaterialNode* node = Node(name + "." + std::to_string(n) + "/" + name);
        n++;

        EXPECT_EQ("true", Change(name, "common", c.key, c.value));
        EXPECT_EQ(c.after, Read(node, c.read));
    }
}

TEST_F(ToolkitTest, ATextureChangesOnlyToAFileThatExists)
{
    ASSERT_TRUE(testenv::WriteFile(dir + "/textures/new.dds", "x"));
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("t.o2", "ntransformnode",
                                Material("withmap", "wood", ".settexture \"DiffMap0\" \"preview:old.dds\"\n") +
                                    Material("nomap", "wood", "")).c_str());
    nMaterialNode* withMap = Node("t.0/t/withmap");
    nMaterialNode* noMap = Node("t.0/t/nomap");

    EXPECT_EQ("true", Change("wood", "common", "DiffMap0", "preview:textures/missing.dds"));
    EXPECT_STREQ("preview:old.dds", withMap->GetTexture(nShaderState::DiffMap0));

    EXPECT_EQ("true", Change("wood", "common", "DiffMap0", "preview:textures/new.dds"));
    const nString expanded = nFileServer2::Instance()->ManglePath("preview:textures/new.dds");
    EXPECT_STREQ(expanded.Get(), withMap->GetTexture(nShaderState::DiffMap0));
    EXPECT_EQ(nullptr, noMap->GetTexture(nShaderState::DiffMap0));
    EXPECT_EQ(nullptr, withMap->GetTexture(nShaderState::BumpMap0));

    EXPECT_EQ("true", Change("wood", "common", "BumpMap0", "preview:textures/new.dds"));
    EXPECT_EQ(nullptr, withMap->GetTexture(nShaderState::BumpMap0)) << "no bump map to replace";
}

TEST_F(ToolkitTest, AUVStretchKeyReachesTheLayerOfItsPart)
{
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("ml.o2", "ntransformnode",
                                Child("nmultilayerednode", "part0", ".setmayashadername \"terrain\"\n.setpartindex 0\n") +
                                    Child("nmultilayerednode", "part1", ".setmayashadername \"terrain\"\n.setpartindex 1\n") +
                                    Material("flat", "terrain", ".setvector \"MatDiffuse\" 0 0 0 1\n")).c_str());
    nMultiLayeredNode* part0 = Node<nMultiLayeredNode>("ml.0/ml/part0");
    nMultiLayeredNode* part1 = Node<nMultiLayeredNode>("ml.0/ml/part1");
    ClearPrinted();

    EXPECT_EQ("true", Change("terrain", "common", "plUVStretch7", "2"));
    for (int layer = 0; layer < nMultiLayeredNode::MaxLayers; layer++)
    {
        EXPECT_EQ(layer == 2 ? 2.0f : 1.0f, part1->GetUVStretch(layer)) << layer;
        EXPECT_EQ(1.0f, part0->GetUVStretch(layer)) << layer;
    }
    // written by both multi-layered nodes, not by the plain material
    EXPECT_EQ(2u, Count(Printed(), "setting to 2.0000\n")) << Printed();
    EXPECT_EQ(3u, Count(Printed(), "Received remote command : plUVStretch7 2\n"));

    EXPECT_EQ("true", Change("terrain", "common", "plUVStretch4", "0.5"));
    EXPECT_EQ(0.5f, part0->GetUVStretch(4));
    EXPECT_EQ(1.0f, part1->GetUVStretch(4));

    // no layer below 0
    EXPECT_EQ("true", Change("terrain", "common", "plUVStretch-3", "9"));
    for (int layer = 0; layer < nMultiLayeredNode::MaxLayers; layer++)
    {
        EXPECT_NE(9.0f, part0->GetUVStretch(layer));
    }
}

TEST_F(ToolkitTest, WhatTheCommandAnswers)
{
    nNodeList* list = NodeList();
    EXPECT_EQ("true", Change("red", "common", "MatDiffuse", "1 0 0 1")) << "an empty list";
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    ClearPrinted();

    EXPECT_EQ("true", Change("green", "common", "MatDiffuse", "1 0 0 1")) << "nothing matches";
    EXPECT_EQ("false", Change("blue", "particle2", "Loop", "on")) << "a particle change on a plain material";
    EXPECT_EQ("true", Change("nothing", "particle2", "Loop", "on"));
    EXPECT_EQ("true", Change("blue", "unknown", "MatDiffuse", "1 0 0 1")) << "another family changes nothing";
    EXPECT_EQ("0 0 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
    EXPECT_EQ("true", Change("", "common", "MatDiffuse", "1 0 0 1")) << "no name names no material";
    EXPECT_EQ("0 0 0 1", Read(Node("a.0/a/unnamed"), nShaderState::MatDiffuse));
    EXPECT_EQ(std::string::npos, Printed().find("Received remote command")) << Printed();
}

TEST_F(ToolkitTest, AVectorOfTheWrongLengthIsReportedAndChangesNothing)
{
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    for (const char* value : {"1 0 0", "1 0 0 1 1", "", "1,,0"})
    {
        SCOPED_TRACE(value);
        ClearPrinted();
        EXPECT_EQ("false", Change("blue", "common", "MatDiffuse", value));
        EXPECT_EQ("0 0 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
        EXPECT_NE(std::string::npos, Printed().find("'MatDiffuse' takes 4 numbers")) << Printed();
    }
}

TEST_F(ToolkitTest, TheServerIsMadeByNameAndWorksOpenOrClosed)
{
    EXPECT_EQ(server, nToolkitServer::Instance());
    EXPECT_TRUE(server->IsA("nroot"));
    NodeList()->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    EXPECT_FALSE(server->IsOpen());
    EXPECT_EQ("true", Change("blue", "common", "MatDiffuse", "1 1 1 1"));
    EXPECT_TRUE(server->Open());
    EXPECT_TRUE(server->IsOpen());
    EXPECT_EQ("true", Change("blue", "common", "MatDiffuse", "0 1 1 1"));
    EXPECT_EQ("0 1 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
    server->Close();
    EXPECT_FALSE(server->IsOpen());
}

TEST_F(ToolkitTest, WithoutANodeListTheCommandIsFatal)
{
    EXPECT_OSTREL_FATAL(Change("red", "common", "MatDiffuse", "1 0 0 1"), "expression: 0 != nNodeList::Singleton");
}
