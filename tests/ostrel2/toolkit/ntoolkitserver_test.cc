//------------------------------------------------------------------------------
//  The toolkit server: material and layer changes by modelling-tool name in
//  the node list's preview scenes, and what it answers.
//------------------------------------------------------------------------------
#include "previewtest.h"

#include "file/nfileserver2.h"
#include "scene/nmaterialnode.h"
#include "scene/nmultilayerednode.h"
#include "scene/nparticleshapenode2.h"
#include "support/cmdcall.h"
#include "toolkit/ntoolkitserver.h"

#include <cstring>
#include <functional>

using cmdcall::Call;

namespace
{
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping occurrences are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        n++;
    }
    return n;
}

std::string Material(const std::string& name, const std::string& mayaName, const std::string& commands)
{
    // With a non-empty modelling-tool name the node body starts with .setmayashadername. An empty
    // name leaves the node with no such name.
    const std::string maya = mayaName.empty() ? "" : ".setmayashadername \"" + mayaName + "\"\n";
    return Child("nmaterialnode", name, maya + commands);
}

class ToolkitTest : public PreviewTest
{
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        // The toolkit server is made by class name after the base fixture's kernel exists.
        this->server = static_cast<nToolkitServer*>(ks->New("ntoolkitserver", "/sys/servers/toolkit"));
    }

    /// the command as a tool sends it
    std::string Change(const std::string& material, const std::string& family, const std::string& key,
                       const std::string& value)
    {
        // Calls the server's changeshaderparameter command with the material name, family, key and
        // value. The tests compare its answer as text with "true" or "false".
        return Call(this->server, "changeshaderparameter", {material, family, key, value});
    }
    /// the node below /usr/scene
    template <class T = nMaterialNode> T* Node(const std::string& path)
    {
        // The looked-up object is cast without a type check. A missing node is reported as a test
        // failure and a null pointer is returned.
        nRoot* obj = ks->Lookup(("/usr/scene/" + path).c_str());
        EXPECT_NE(nullptr, obj) << path;
        return static_cast<T*>(obj);
    }
    /// the node's argument as text, "none" when it has none
    static std::string Read(nMaterialNode* node, nShaderState::Param p)
    {
        // A parameter the node does not carry reads as "none", which separates "not added" from
        // "unchanged".
        if (!node->HasParam(p))
        {
            return "none";
        }
        const nShaderArg& arg = node->GetShaderArg(p);
        char buf[64];
        // Int arguments print with %d and Float with %g. Any other type is printed as four %g
        // values, so (1, 0, 0, 1) reads "1 0 0 1".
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
// A second "red" in another file shows that a change reaches every entry in the list, not just the
// first.
const std::string SceneB = Material("red", "red", ".setvector \"MatDiffuse\" 0 1 0 1\n");
}

TEST_F(ToolkitTest, AMaterialChangeReachesEveryMaterialOfThatNameCarryingTheParameter)
{
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    list->LoadObject(ObjectFile("b.o2", "ntransformnode", SceneB).c_str());
    // Output from loading is cleared so only the command's own lines are counted.
    ClearPrinted();

    // The three "red" nodes carrying MatDiffuse take the new colour at all depths and in both
    // entries. "plain" lacks the parameter and does not gain it. The "blue" and unnamed nodes keep
    // theirs.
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
    // Vector values accept commas, tabs and blanks as separators. A float reads its leading
    // number, so "12abc" gives 12 and "much" gives 0. An int drops the fraction, so "6.7" gives 6.
    // A parameter the node lacks is not added. A key in other case, or an unknown key, changes
    // nothing, yet the command still answers "true".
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
        // Each case loads its own file with its own material name, so no change reaches an earlier
        // case's node. One load per case makes the entry number equal n.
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
    // Creates the file the second change names, while the first change names one that does not
    // exist.
    ASSERT_TRUE(testenv::WriteFile(dir + "/textures/new.dds", "x"));
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("t.o2", "ntransformnode",
                                Material("withmap", "wood", ".settexture \"DiffMap0\" \"preview:old.dds\"\n") +
                                    Material("nomap", "wood", "")).c_str());
    nMaterialNode* withMap = Node("t.0/t/withmap");
    nMaterialNode* noMap = Node("t.0/t/nomap");

    EXPECT_EQ("true", Change("wood", "common", "DiffMap0", "preview:textures/missing.dds"));
    // A texture change to a missing file leaves the old texture and still answers "true".
    EXPECT_STREQ("preview:old.dds", withMap->GetTexture(nShaderState::DiffMap0));

    EXPECT_EQ("true", Change("wood", "common", "DiffMap0", "preview:textures/new.dds"));
    const nString expanded = nFileServer2::Instance()->ManglePath("preview:textures/new.dds");
    // The node stores the path mangled by the file server, not the assign form that was sent.
    EXPECT_STREQ(expanded.Get(), withMap->GetTexture(nShaderState::DiffMap0));
    // The texture is replaced only where the node already has one. The material without DiffMap0
    // gets none, and withmap does not gain a BumpMap0.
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

    // The number after plUVStretch picks part and layer: 7 reaches layer 2 of part 1, and 4
    // reaches layer 4 of part 0. Every other layer stays at 1.
    EXPECT_EQ("true", Change("terrain", "common", "plUVStretch7", "2"));
    for (int layer = 0; layer < nMultiLayeredNode::MaxLayers; layer++)
    {
        EXPECT_EQ(layer == 2 ? 2.0f : 1.0f, part1->GetUVStretch(layer)) << layer;
        EXPECT_EQ(1.0f, part0->GetUVStretch(layer)) << layer;
    }
    // written by both multi-layered nodes, not by the plain material
    EXPECT_EQ(2u, Count(Printed(), "setting to 2.0000\n")) << Printed();
    // All three nodes named "terrain" receive the command, including the plain material that has
    // no layers.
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
    // With no entries in the list, the command answers "true".
    EXPECT_EQ("true", Change("red", "common", "MatDiffuse", "1 0 0 1")) << "an empty list";
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    ClearPrinted();

    EXPECT_EQ("true", Change("green", "common", "MatDiffuse", "1 0 0 1")) << "nothing matches";
    // A particle2 change that matches a plain material answers "false". The same family with no
    // match answers "true".
    EXPECT_EQ("false", Change("blue", "particle2", "Loop", "on")) << "a particle change on a plain material";
    EXPECT_EQ("true", Change("nothing", "particle2", "Loop", "on"));
    EXPECT_EQ("true", Change("blue", "unknown", "MatDiffuse", "1 0 0 1")) << "another family changes nothing";
    EXPECT_EQ("0 0 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
    // An empty name matches no material, including the one that has no modelling-tool name.
    EXPECT_EQ("true", Change("", "common", "MatDiffuse", "1 0 0 1")) << "no name names no material";
    EXPECT_EQ("0 0 0 1", Read(Node("a.0/a/unnamed"), nShaderState::MatDiffuse));
    // None of these calls printed a received line: not the ones matching nothing, the unknown
    // family, nor the refused particle change.
    EXPECT_EQ(std::string::npos, Printed().find("Received remote command")) << Printed();
}

TEST_F(ToolkitTest, AVectorOfTheWrongLengthIsReportedAndChangesNothing)
{
    nNodeList* list = NodeList();
    list->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    // The values hold 3 numbers, 5 numbers, none, and "1,,0". The empty field between the commas
    // is not read as a number, so "1,,0" counts as 2.
    for (const char* value : {"1 0 0", "1 0 0 1 1", "", "1,,0"})
    {
        SCOPED_TRACE(value);
        ClearPrinted();
        // A wrong count answers "false", prints which parameter wants 4 numbers, and keeps the old
        // colour.
        EXPECT_EQ("false", Change("blue", "common", "MatDiffuse", value));
        EXPECT_EQ("0 0 1 1", Read(Node("a.0/a/blue"), nShaderState::MatDiffuse));
        EXPECT_NE(std::string::npos, Printed().find("'MatDiffuse' takes 4 numbers")) << Printed();
    }
}

TEST_F(ToolkitTest, TheServerIsMadeByNameAndWorksOpenOrClosed)
{
    // Creating the server by name makes it the instance the server class returns.
    EXPECT_EQ(server, nToolkitServer::Instance());
    EXPECT_TRUE(server->IsA("nroot"));
    NodeList()->LoadObject(ObjectFile("a.o2", "ntransformnode", SceneA).c_str());
    EXPECT_FALSE(server->IsOpen());
    // A change works while the server is closed as well as after Open.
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
    // The command asserts that the node list singleton exists before it walks any entry.
    EXPECT_OSTREL_FATAL(Change("red", "common", "MatDiffuse", "1 0 0 1"), "expression: 0 != nNodeList::Singleton");
}

//------------------------------------------------------------------------------
//  Particle changes
//------------------------------------------------------------------------------
namespace
{
class ToolkitParticleTest : public ToolkitTest
{
protected:
    void TearDown() override
    {
        // the nodes were never told the entry's context: they go first
        if (nRoot* fx = ks->Lookup("/usr/scene/fx"))
        {
            fx->Release();
        }
        ToolkitTest::TearDown();
    }
    /// a particle node of the second system in the preview entry "fx"
    nParticleShapeNode2* NewParticle(const std::string& name, const char* mayaName)
    {
        // The entry "fx" is added once, on the first call. The particle nodes are created directly
        // below it with ks->New rather than loaded from a file.
        if (!ks->Lookup("/usr/scene/fx"))
        {
            NodeList()->AddNode("fx");
        }
        nParticleShapeNode2* node =
            static_cast<nParticleShapeNode2*>(ks->New("nparticleshapenode2", ("/usr/scene/fx/" + name).c_str()));
        node->SetMayaShaderName(mayaName);
        return node;
    }
};

// The Text overloads turn each getter's result into text, so a single string field can hold any
// case's expected value. Floats print with %g, as Read does.
std::string Text(float f)
{
    char buf[32];
    snprintf(buf, sizeof(buf), "%g", double(f));
    return buf;
}

std::string Text(bool b)
{
    return b ? "true" : "false";
}

std::string Text(int i)
{
    return std::to_string(i);
}
}

TEST_F(ToolkitParticleTest, ParticleSettingsByName)
{
    typedef nParticleShapeNode2 P;
    struct Case
    {
        const char* key;
        const char* value;
        std::function<std::string(P*)> read;
        const char* after;
    };
    // Numbers read their leading part, so "3s" gives 3 and "none" gives 0. On/off values accept
    // yes/no, on/off and true/false in any case. TileTexture stores yes and no as 1 and 0. An
    // unknown key, or a key in other case, leaves gravity at its default of −9.81 while the answer
    // is still "true".
    const Case cases[] = {
        {"ParticleGravity", "-2.5", [](P* p) { return Text(p->GetGravity()); }, "-2.5"},
        {"ActivityDistance", "40", [](P* p) { return Text(p->GetActivityDistance()); }, "40"},
        {"ParticleStretch", "0.5", [](P* p) { return Text(p->GetParticleStretch()); }, "0.5"},
        {"ParticleStartVelocityRandomize", "0.25", [](P* p) { return Text(p->GetParticleVelocityRandomize()); }, "0.25"},
        {"ParticleInitialRotationMin", "1.5", [](P* p) { return Text(p->GetStartRotationMin()); }, "1.5"},
        {"ParticleInitialRotationMax", "2.5", [](P* p) { return Text(p->GetStartRotationMax()); }, "2.5"},
        {"ParticleRotationRandomize", "0.75", [](P* p) { return Text(p->GetParticleRotationRandomize()); }, "0.75"},
        {"ParticleSizeRandomize", "0.125", [](P* p) { return Text(p->GetParticleSizeRandomize()); }, "0.125"},
        {"EmissionDuration", "3s", [](P* p) { return Text(p->GetEmissionDuration()); }, "3"},
        {"PrecalcTime", "none", [](P* p) { return Text(p->GetPrecalcTime()); }, "0"},
        {"ParticleStartDelay", "0.5", [](P* p) { return Text(p->GetStartDelay()); }, "0.5"},
        {"StretchDetail", "7", [](P* p) { return Text(p->GetStretchDetail()); }, "7"},
        {"Loop", "Off", [](P* p) { return Text(p->GetLoop()); }, "false"},
        {"RenderOldestFirst", "TRUE", [](P* p) { return Text(p->GetRenderOldestFirst()); }, "true"},
        {"RandomRotDir", "yes", [](P* p) { return Text(p->GetRandomRotDir()); }, "true"},
        {"StretchToStart", "on", [](P* p) { return Text(p->GetStretchToStart()); }, "true"},
        {"ViewAngleFade", "True", [](P* p) { return Text(p->GetViewAngleFade()); }, "true"},
        {"TileTexture", "yes", [](P* p) { return Text(p->GetTileTexture()); }, "1"},
        {"TileTexture", "no", [](P* p) { return Text(p->GetTileTexture()); }, "0"},
        {"NoSuchSetting", "1", [](P* p) { return Text(p->GetGravity()); }, "-9.81"},
        {"particlegravity", "1", [](P* p) { return Text(p->GetGravity()); }, "-9.81"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // Each case gets a fresh node with its own name, so only that case's change reaches it.
        const std::string name = "p" + std::to_string(n++);
        nParticleShapeNode2* node = NewParticle(name, name.c_str());
        EXPECT_EQ("true", Change(name, "particle2", c.key, c.value));
        EXPECT_EQ(c.after, c.read(node));
    }
}

TEST_F(ToolkitParticleTest, CurvesAreReplacedWholeAndSampledAgain)
{
    nParticleShapeNode2* node = NewParticle("smoke", "smoke");
    // Sampling the curves makes the table valid first, so the check after the change shows that
    // replacing a curve invalidated it.
    node->GetSampledCurves();
    ASSERT_TRUE(node->IsCurveTableValid());

    EXPECT_EQ("true", Change("smoke", "particle2", "plParticleSize", "1 2 3 4 0.25 0.75 2 0.5 1"));
    // The nine numbers become the nEnvelopeCurve constructor arguments in the same order.
    EXPECT_TRUE(nEnvelopeCurve(1, 2, 3, 4, 0.25f, 0.75f, 2, 0.5f, 1) == node->GetCurve(nParticle2Emitter::ParticleSize));
    EXPECT_FALSE(node->IsCurveTableValid());

    // every curve key reaches its own slot
    const std::pair<const char*, nParticle2Emitter::CurveColumn> slots[] = {
        {"plEmissionFrequency", nParticle2Emitter::EmissionFrequency},
        {"plParticleLifeTime", nParticle2Emitter::ParticleLifeTime},
        {"plParticleStartVelocity", nParticle2Emitter::ParticleStartVelocity},
        {"plParticleSpreadMax", nParticle2Emitter::ParticleSpreadMax},
        {"plParticleSpreadMin", nParticle2Emitter::ParticleSpreadMin},
        {"plParticleRotationVelocity", nParticle2Emitter::ParticleRotationVelocity},
        {"plParticleAlpha", nParticle2Emitter::ParticleAlpha},
        {"plParticleAirResistance", nParticle2Emitter::ParticleAirResistance},
        {"plParticleVelocityFactor", nParticle2Emitter::ParticleVelocityFactor},
        {"plParticleMass", nParticle2Emitter::ParticleMass},
        {"plTimeManipulator", nParticle2Emitter::TimeManipulator},
    };
    // Each key gets a different first value (10, 11, …), so a key landing in the wrong slot would
    // show up as a wrong number.
    float v = 10.0f;
    for (const auto& slot : slots)
    {
        SCOPED_TRACE(slot.first);
        const std::string value = Text(v) + " 0 0 0 0.2 0.8 0 0 0";
        EXPECT_EQ("true", Change("smoke", "particle2", slot.first, value));
        EXPECT_EQ(v, node->GetCurve(slot.second).keyFrameValues[0]);
        v += 1.0f;
    }
    EXPECT_EQ(1.0f, node->GetCurve(nParticle2Emitter::ParticleSize).keyFrameValues[0]) << "untouched by the others";

    // The curves are sampled again so that the invalidation checked at the end comes from the
    // colour change alone.
    node->GetSampledCurves();
    // The 14 numbers are four RGB keys (12 numbers) followed by keyPos1 and keyPos2.
    EXPECT_EQ("true", Change("smoke", "particle2", "plParticleColor", "1 0 0 0 1 0 0 0 1 1 1 1 0.2 0.6"));
    const vector3EnvelopeCurve& rgb = node->GetRGBCurve();
    EXPECT_EQ(vector3(1, 0, 0), rgb.keyFrameValues[0]);
    EXPECT_EQ(vector3(0, 1, 0), rgb.keyFrameValues[1]);
    EXPECT_EQ(vector3(0, 0, 1), rgb.keyFrameValues[2]);
    EXPECT_EQ(vector3(1, 1, 1), rgb.keyFrameValues[3]);
    EXPECT_EQ(0.2f, rgb.keyPos1);
    EXPECT_EQ(0.6f, rgb.keyPos2);
    EXPECT_FALSE(node->IsCurveTableValid());
}

TEST_F(ToolkitParticleTest, MalformedValuesAreReportedAndChangeNothing)
{
    nParticleShapeNode2* node = NewParticle("spark", "spark");
    // Copies of the curves before the malformed changes, used to show afterwards that nothing
    // moved.
    const nEnvelopeCurve size = node->GetCurve(nParticle2Emitter::ParticleSize);
    const vector3EnvelopeCurve rgb = node->GetRGBCurve();
    struct Case
    {
        const char* key;
        const char* value;
        const char* message;
    };
    // On/off keys take only the listed words. plParticleSize takes exactly 9 numbers, so both 8
    // and 10 are refused. plParticleColor takes exactly 14, so 13 is refused.
    const Case cases[] = {
        {"Loop", "maybe", "'Loop' takes yes/no, on/off or true/false, not 'maybe'"},
        {"TileTexture", "", "'TileTexture' takes yes/no"},
        {"plParticleSize", "1 2 3 4 0.25 0.75 2 0.5", "'plParticleSize' takes 9 numbers"},
        {"plParticleSize", "1 2 3 4 0.25 0.75 2 0.5 1 1", "'plParticleSize' takes 9 numbers"},
        {"plParticleColor", "1 0 0 0 1 0 0 0 1 1 1 1 0.2", "'plParticleColor' takes 14 numbers"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        ClearPrinted();
        EXPECT_EQ("false", Change("spark", "particle2", c.key, c.value));
        EXPECT_NE(std::string::npos, Printed().find(c.message)) << Printed();
    }
    // Loop keeps its starting value of true after the refused "maybe".
    EXPECT_TRUE(node->GetLoop());
    EXPECT_TRUE(size == node->GetCurve(nParticle2Emitter::ParticleSize));
    EXPECT_EQ(rgb.keyPos1, node->GetRGBCurve().keyPos1);
    EXPECT_EQ(rgb.keyFrameValues[0], node->GetRGBCurve().keyFrameValues[0]);
}

TEST_F(ToolkitParticleTest, AParticleChangeReachingAPlainMaterialAnswersFalseYetReachesTheParticles)
{
    nParticleShapeNode2* first = NewParticle("a", "fire");
    // A plain material named "fire" sits between the two particle nodes in the entry's child
    // order.
    static_cast<nMaterialNode*>(ks->New("nmaterialnode", "/usr/scene/fx/plain"))->SetMayaShaderName("fire");
    nParticleShapeNode2* second = NewParticle("b", "fire");

    // The answer is "false" because of the plain material. Both particle nodes, one before it and
    // one after, are still changed.
    EXPECT_EQ("false", Change("fire", "particle2", "Loop", "off"));
    EXPECT_FALSE(first->GetLoop());
    EXPECT_FALSE(second->GetLoop());
    // a material change reaches particle nodes like any material
    first->SetFloat(nShaderState::MatEmissiveIntensity, 1.0f);
    EXPECT_EQ("true", Change("fire", "common", "MatEmissiveIntensity", "3"));
    EXPECT_EQ(3.0f, first->GetShaderArg(nShaderState::MatEmissiveIntensity).GetFloat());
}
