/*
 * Tests scene nodes through the kernel server `ks` that the SceneTest fixture provides. Script
 * commands go in through `Call`, which returns a command's answer as text. Saved scripts are
 * checked through SaveText and rebuilt with Load. The tests cover the order of saved commands,
 * hint bits and render priority, animators run by type with paths resolved from the node, releases
 * that unload resources only on the last reference, walks over child nodes, render context
 * defaults and copies, refused script arguments, and instance declarations. nDeclNoteNode has to
 * be registered with N_ADD_MODULE inside a test before `ks->New` can create it.
 */
#include "scenetest.h"

#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

/// "ndeclnotenode": notes its parameter in an instance declaration, as a
/// shader with a per-instance parameter does, then passes it on
class nDeclNoteNode : public nSceneNode
{
public:
    // Appends this node's Float4 component before calling the base, so the node's parameter comes
    // ahead of anything the base adds. The depth-first order checked in the instance declaration
    // test relies on this.
    void UpdateInstanceStreamDecl(nInstanceStream::Declaration& decl) override
    {
        decl.Append(nInstanceStream::Component(nShaderState::Float4, this->param));
        nSceneNode::UpdateInstanceStreamDecl(decl);
    }
    // Stays InvalidParameter until a test assigns one.
    nShaderState::Param param = nShaderState::InvalidParameter;
};
// Registered under "ndeclnotenode" with "nscenenode" as its parent class. The test that uses it
// still has to add the module to the kernel.
N_DECLARE_CLASS(nDeclNoteNode)
N_IMPLEMENT_CLASS(nDeclNoteNode, "nscenenode")

namespace
{
// The two lines that end every saved script.
const char* const Trailer = "# ---\n# Eof\n";

// The opening lines of a saved script. For example, Header("nscenenode") gives "# ---\n#
// $parser:ntclserver$ $class:nscenenode$\n# ---\n".
std::string Header(const char* className)
{
    return std::string("# ---\n# $parser:ntclserver$ $class:") + className + "$\n# ---\n";
}
}

TEST_F(SceneTest, NodeSavesItsCommandsInOrderAndReloadsTheSame)
{
    nTransformNode* node = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/ship"));
    ks->New("ntestanimator", "/usr/ship/anim");
    Call(node, "addanimator", {"anim"});
    Call(node, "setintattr", {"rlGuiId", "3"});
    // Setting an attribute that already exists appends a second entry instead of replacing the
    // first. Both entries are saved and both come back on load.
    Call(node, "setintattr", {"rlGuiId", "4"});
    // Floats are saved with six decimals, so 2.5 becomes 2.500000.
    Call(node, "setposition", {"1", "2.5", "-3"});
    Call(node, "seteuler", {"90", "0", "45"});
    // The node's own commands come first, then each child object as a "new" line, with its
    // commands indented under "sel" and closed by "sel ..".
    const std::string expected = Header("ntransformnode") +
                                 ".addanimator \"anim\"\n"
                                 ".setintattr \"rlGuiId\" 3\n"
                                 ".setintattr \"rlGuiId\" 4\n"
                                 ".setposition 1.000000 2.500000 -3.000000\n"
                                 ".seteuler 90.000000 0.000000 45.000000\n"
                                 "new ntestanimator anim\n"
                                 "\tsel anim\n"
                                 "\t.setchannel \"time\"\n"
                                 "\t.setlooptype \"loop\"\n"
                                 "sel ..\n" +
                                 Trailer;
    // SaveText is passed a file name, which the Load below finds under `dir`.
    const std::string saved = SaveText(node, "ship.o2");
    EXPECT_EQ(expected, saved);

    // the same attribute twice: both kept, the first one answers
    EXPECT_EQ("3", Call(node, "getintattr", {"rlGuiId"}));
    EXPECT_EQ(0, node->FindAttrIndex("rlGuiId"));

    // Dropping the only reference removes /usr/ship, so the node loaded below is built from the
    // file alone.
    node->Release();
    // The loaded object is created under the working object. Its name "ship" comes from the file
    // name, as the GetName check shows.
    ks->SetCwd(ks->Lookup("/usr"));
    nTransformNode* loaded = static_cast<nTransformNode*>(Load(dir + "ship.o2"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("ship", loaded->GetName());
    EXPECT_EQ("1", Call(loaded, "getnumanimators"));
    EXPECT_EQ("anim", Call(loaded, "getanimatorat", {"0"}));
    ASSERT_EQ(2, loaded->GetNumAttrs());
    EXPECT_EQ(3, loaded->GetAttrAt(0).GetValue().GetInt());
    EXPECT_EQ(4, loaded->GetAttrAt(1).GetValue().GetInt());
    EXPECT_EQ(vector3(1.0f, 2.5f, -3.0f), loaded->GetPosition());
    // Every saved command must rebuild exactly the state it was saved from, or this second save
    // would differ from the first.
    EXPECT_EQ(expected, SaveText(loaded, "again.o2")) << "reloading reproduces the node";
}

TEST_F(SceneTest, DefaultNodesSaveNothing)
{
    for (const char* className : {"nscenenode", "ntransformnode"})
    {
        nRoot* node = ks->New(className, "/usr/plain");
        // A node with nothing set writes no commands at all, only the header and trailer.
        EXPECT_EQ(Header(className) + Trailer, SaveText(node, "plain.o2")) << className;
        node->Release();
    }
}

TEST_F(SceneTest, SceneNodeSavesPriorityBoxHintsAnimatorsAndEveryAttributeType)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/n"));
    Call(node, "setvector4attr", {"v4", "1", "2", "3", "4"});
    Call(node, "setstringattr", {"label", "two words"});
    Call(node, "setboolattr", {"flag", "true"});
    Call(node, "setfloatattr", {"scale", "0.5"});
    Call(node, "setvector3attr", {"v3", "-1", "0", "1"});
    Call(node, "addanimator", {"../elsewhere/a"});
    Call(node, "addanimator", {"b"});
    Call(node, "addhints", {"5"});
    Call(node, "setlocalbox", {"1", "2", "3", "0.5", "0.5", "0.5"});
    Call(node, "setrenderpri", {"-20"});
    // The save order does not follow the call order. Priority comes first, then the local box,
    // then hints, then animators in the order added, then attributes in the order they were first
    // set. Strings are quoted and bools are written as true or false.
    EXPECT_EQ(Header("nscenenode") +
                  ".setrenderpri -20\n"
                  ".setlocalbox 1.000000 2.000000 3.000000 0.500000 0.500000 0.500000\n"
                  ".addhints 5\n"
                  ".addanimator \"../elsewhere/a\"\n"
                  ".addanimator \"b\"\n"
                  ".setvector4attr \"v4\" 1.000000 2.000000 3.000000 4.000000\n"
                  ".setstringattr \"label\" \"two words\"\n"
                  ".setboolattr \"flag\" true\n"
                  ".setfloatattr \"scale\" 0.500000\n"
                  ".setvector3attr \"v3\" -1.000000 0.000000 1.000000\n" +
                  Trailer,
              SaveText(node, "n.o2"));
    // every type reads back through its own command
    EXPECT_EQ("1 2 3 4", Call(node, "getvector4attr", {"v4"}));
    EXPECT_EQ("two words", Call(node, "getstringattr", {"label"}));
    EXPECT_EQ("true", Call(node, "getboolattr", {"flag"}));
    EXPECT_EQ("0.5", Call(node, "getfloatattr", {"scale"}));
    EXPECT_EQ("-1 0 1", Call(node, "getvector3attr", {"v3"}));
    // Reads back the six numbers as they were given, without the trailing zeros the save writes.
    EXPECT_EQ("1 2 3 0.5 0.5 0.5", Call(node, "getlocalbox"));
    // A name that is not present answers -1, not an index.
    EXPECT_EQ(-1, node->FindAttrIndex("missing"));
}

TEST_F(SceneTest, LocalBoxNearZeroIsNotSaved)
{
    struct Case
    {
        std::vector<std::string> box;
        bool saved;
    };
    // Per the cases: six zeros, or components of 0.0000004, are left out of the save. A single
    // 0.00001 in the second triple, or one in the y component of both triples, is written.
    const Case cases[] = {
        {{"0", "0", "0", "0", "0", "0"}, false},
        {{"0.0000004", "0", "0", "0.0000004", "0", "0"}, false},
        {{"0", "0", "0", "0.00001", "0", "0"}, true},
        {{"0", "0.00001", "0", "0", "0.00001", "0"}, true},
    };
    for (const Case& c : cases)
    {
        nRoot* node = ks->New("nscenenode", "/usr/boxed");
        Call(node, "setlocalbox", c.box);
        // Whether the box was saved is judged only by the command name appearing anywhere in the
        // text.
        const bool saved = std::string::npos != SaveText(node, "box.o2").find(".setlocalbox");
        // Only the components that differ between cases are printed.
        EXPECT_EQ(c.saved, saved) << c.box[0] << " " << c.box[1] << " " << c.box[3] << " " << c.box[4];
        node->Release();
    }
}

TEST_F(SceneTest, HintsAndPriority)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/n"));
    // Asking for no bits is always satisfied.
    EXPECT_EQ("true", Call(node, "hashints", {"0"})) << "no bits asked, all present";
    Call(node, "addhints", {"6"});
    // 6 is binary 110. Clearing 2 leaves only the 4 bit.
    Call(node, "clearhints", {"2"});
    EXPECT_EQ("4", Call(node, "gethints"));
    // Every asked bit must be set: 6 needs the 2 bit, which was cleared.
    EXPECT_EQ("false", Call(node, "hashints", {"6"}));
    EXPECT_EQ("true", Call(node, "hashints", {"4"}));
    Call(node, "addhints", {"65541"}); // 0x10005
    // The 0x10000 bit is dropped and the low 5 is ORed into the 4 already set: 5 | 4 = 5.
    EXPECT_EQ(ushort(5 | 4), node->GetHints()) << "only the low 16 bits are hints";
    Call(node, "setrenderpri", {"127"});
    EXPECT_EQ("127", Call(node, "getrenderpri"));
}

TEST_F(SceneTest, AnimatorsRunByTypeInOrderFromTheNode)
{
    nTransformNode* node = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/ship"));
    nTestAnimator* shader = static_cast<nTestAnimator*>(ks->New("ntestanimator", "/usr/ship/shaderAnim"));
    // Marked as a Shader animator, so the Transform run below passes it over.
    shader->type = nAnimator::Shader;
    nTestAnimator* first = static_cast<nTestAnimator*>(ks->New("ntestanimator", "/usr/lib/first"));
    first->position = vector3(5.0f, 0.0f, 0.0f);
    ks->New("ntestanimator", "/usr/ship/second");
    // The path is stored as given and resolved from the node, so "../lib/first" reaches
    // /usr/lib/first.
    node->AddAnimator("../lib/first");
    node->AddAnimator("shaderAnim");
    node->AddAnimator("second");
    nRoot* cwd = ks->Lookup("/usr");
    ks->SetCwd(cwd);

    nRenderContext ctx;
    // Only animators of the asked type run, in the order they were added. Each log line names the
    // animator, the node, and the working object during the call.
    node->InvokeAnimators(nAnimator::Transform, &ctx);
    EXPECT_EQ((std::vector<std::string>{"first@ship cwd ship", "second@ship cwd ship"}), SceneLog())
        << "paths resolve from the node, which is the working object meanwhile";
    // The working object is set back after the animators have run.
    EXPECT_EQ(cwd, ks->GetCwd());
    SceneLog().clear();
    node->InvokeAnimators(nAnimator::Shader, &ctx);
    EXPECT_EQ((std::vector<std::string>{"shaderAnim@ship cwd ship"}), SceneLog());

    // a node without animators needs no context and leaves the working
    // object alone
    nSceneNode* bare = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/bare"));
    // Setting a null working object leaves the root as the working object, which is the state the
    // last check expects to stay unchanged.
    ks->SetCwd(nullptr);
    // With no animators the context is never touched, so null is accepted.
    bare->InvokeAnimators(nAnimator::Transform, nullptr);
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
}

TEST_F(SceneTest, RemoveAnimatorGoesByTheObjectsName)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/n"));
    ks->New("ntestanimator", "/usr/lib/spin");
    ks->New("ntestanimator", "/usr/n/fade");
    node->AddAnimator("/usr/lib/spin");
    node->AddAnimator("fade");
    // The node becomes the working object so that the relative path "fade" resolves when removal
    // looks up each animator's object.
    ks->SetCwd(node);
    Call(node, "removeanimator", {"/usr/lib/spin"});
    // Removal compares with the object's name, so a full path matches nothing.
    EXPECT_EQ(2, node->GetNumAnimators()) << "the path is not the name";
    Call(node, "removeanimator", {"spin"});
    ASSERT_EQ(1, node->GetNumAnimators());
    EXPECT_STREQ("fade", node->GetAnimatorAt(0));
    // An unknown name is ignored.
    Call(node, "removeanimator", {"nothing"});
    EXPECT_EQ(1, node->GetNumAnimators());
}

TEST_F(SceneTest, BrokenAnimatorPathsEndTheProgramWithTheirPath)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/n"));
    node->AddAnimator("gone");
    nRenderContext ctx;
    EXPECT_OSTREL_FATAL(node->InvokeAnimators(nAnimator::Transform, &ctx), "nAutoRef: no target object 'gone'!");
    // Removal resolves every stored path too, so one dangling path stops it even when another name
    // is being removed.
    EXPECT_OSTREL_FATAL(node->RemoveAnimator("x"), "nAutoRef: no target object 'gone'!");

    // an object that is no animator is refused instead of being called as one
    nSceneNode* other = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/m"));
    // An environment variable under the node: its path resolves, but the object is not an
    // animator.
    ks->New("nenv", "/usr/m/value");
    other->AddAnimator("value");
    EXPECT_OSTREL_FATAL(other->InvokeAnimators(nAnimator::Transform, &ctx), "'value' of node '/usr/m' is no animator");
}

TEST_F(SceneTest, ReleaseUnloadsOnlyWithTheLastReference)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("ntestscenenode", "/usr/held"));
    EXPECT_EQ("true", Call(node, "loadresources"));
    EXPECT_TRUE(node->AreResourcesValid());
    // The count is now two, so the first Release answers false and unloads nothing. The second one
    // unloads, answers true and removes the object from the namespace.
    node->AddRef();
    SceneLog().clear();
    EXPECT_FALSE(node->Release());
    EXPECT_TRUE(SceneLog().empty()) << "still held: nothing unloaded";
    EXPECT_TRUE(node->Release());
    EXPECT_EQ((std::vector<std::string>{"unload held"}), SceneLog());
    EXPECT_EQ(nullptr, ks->Lookup("/usr/held"));
}

TEST_F(SceneTest, TreeWalksReachEveryNodeInChildOrderAndSkipOtherObjects)
{
    // root (a plain scene node) with two test children, one with a child of
    // its own, and an environment variable among them
    nSceneNode* root = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/model"));
    ks->New("ntestscenenode", "/usr/model/a");
    // A child that is not a scene node, which every walk has to skip.
    ks->New("nenv", "/usr/model/note");
    ks->New("ntestscenenode", "/usr/model/b");
    ks->New("ntestscenenode", "/usr/model/b/c");
    nTestSceneNode* a = static_cast<nTestSceneNode*>(ks->Lookup("/usr/model/a"));
    // Loaded beforehand, so PreloadResources loads only b and c.
    a->LoadResources();
    SceneLog().clear();

    nRenderContext ctx;
    ctx.SetRootNode(root);
    root->RenderContextCreated(&ctx);
    root->PreloadResources();
    root->RenderContextDestroyed(&ctx);
    // Each walk visits the test children depth first in child order: a, then b, then b's child c.
    // The plain root logs nothing of its own.
    EXPECT_EQ((std::vector<std::string>{"created a", "created b", "created c", "load b", "load c", "destroyed a",
                                        "destroyed b", "destroyed c"}),
              SceneLog())
        << "a was loaded already";
    EXPECT_TRUE(root->AreResourcesValid());
}

TEST_F(SceneTest, NewRenderContextDefaults)
{
    nRenderContext ctx;
    EXPECT_EQ(0x1b, ctx.GetFlags());
    EXPECT_TRUE(ctx.GetFlag(nRenderContext::ShapeVisible));
    EXPECT_FALSE(ctx.GetFlag(nRenderContext::Occluded));
    EXPECT_EQ(uint(-1), ctx.GetFrameId());
    EXPECT_EQ(-1, ctx.GetSceneGroupIndex());
    EXPECT_EQ(-1, ctx.GetSceneLightIndex());
    EXPECT_TRUE(ctx.GetTransform() == matrix44());
    // The default global box spans -1000 to 1000 on each axis.
    EXPECT_EQ(vector3(-1000.0f, -1000.0f, -1000.0f), ctx.GetGlobalBox().minCorner);
    EXPECT_EQ(vector3(1000.0f, 1000.0f, 1000.0f), ctx.GetGlobalBox().maxCorner);
    EXPECT_EQ(nullptr, ctx.GetRootNode());
    EXPECT_EQ(1.0f, ctx.GetShadowIntensity());
    EXPECT_EQ(0, ctx.GetNumLinks());
    EXPECT_EQ(0, ctx.GetShaderOverrides().GetNumValidParams());
}

TEST_F(SceneTest, RenderContextCopiesAreDeepAndShareTheRoot)
{
    nSceneNode* root = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/model"));
    nRenderContext light;
    nRenderContext ctx;
    ctx.SetRootNode(root);
    ctx.AddVariable(nVariable(1, "first"));
    ctx.AddVariable(nVariable(2, 0.5f));
    const int local = ctx.AddLocalVar(nVariable(7, "per instance"));
    ctx.AddLink(&light);
    ctx.GetShaderOverrides().SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(1.0f, 0.0f, 0.0f, 1.0f)));
    ctx.ClearFlag(nRenderContext::CastShadows);
    ctx.SetFrameId(12);

    nRenderContext copy(ctx);
    nRenderContext assigned;
    // The variable set here has to vanish when the context is assigned.
    assigned.AddVariable(nVariable(9, "replaced"));
    assigned = ctx;
    for (nRenderContext* c : {&copy, &assigned})
    {
        EXPECT_EQ(root, c->GetRootNode());
        EXPECT_EQ(12u, c->GetFrameId());
        EXPECT_FALSE(c->GetFlag(nRenderContext::CastShadows));
        ASSERT_NE(nullptr, c->GetVariable(1));
        EXPECT_STREQ("first", c->GetVariable(1)->GetString());
        // The two strings are at different addresses, so each copy owns its own text.
        EXPECT_NE(ctx.GetVariable(1)->GetString(), c->GetVariable(1)->GetString()) << "own copy of the text";
        EXPECT_EQ(nullptr, c->GetVariable(9));
        EXPECT_STREQ("per instance", c->GetLocalVar(local).GetString());
        // AddLocalVar's index and a search by handle 7 must find the same entry.
        EXPECT_EQ(&c->GetLocalVar(local), c->FindLocalVar(7));
        EXPECT_EQ(nullptr, c->FindLocalVar(1));
        ASSERT_EQ(1, c->GetNumLinks());
        // A link is copied as a pointer to the same context, not as a copy of it.
        EXPECT_EQ(&light, c->GetLinkAt(0));
        EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 1.0f),
                  c->GetShaderOverrides().GetArg(nShaderState::MatDiffuse).GetVector4());
    }
    // the root may die before its contexts
    root->Release();
    // The root is not held by its contexts: releasing it leaves the copy's root null.
    EXPECT_EQ(nullptr, copy.GetRootNode());
}

TEST_F(SceneTest, ScriptCommandsRefuseBadArgumentsAndKeepTheNode)
{
    nSceneNode* node = static_cast<nSceneNode*>(ks->New("nscenenode", "/usr/n"));
    Call(node, "setrenderpri", {"5"});
    Call(node, "setintattr", {"lod", "2"});
    node->AddAnimator("a");
    struct Case
    {
        const char* cmd;
        std::vector<std::string> args;
        const char* answer;
    };
    // Each case is refused. A priority of 500 is out of range. Indices 1 and -1 fall outside the
    // single animator. "missing" does not exist. "lod" is an int, so reading it as any other type
    // gives that type's empty value instead.
    const Case cases[] = {
        {"setrenderpri", {"500"}, ""},
        {"getanimatorat", {"1"}, ""},
        {"getanimatorat", {"-1"}, ""},
        {"getintattr", {"missing"}, "0"},
        {"getfloatattr", {"lod"}, "0"},
        {"getboolattr", {"lod"}, "false"},
        {"getstringattr", {"lod"}, ""},
        {"getvector3attr", {"lod"}, "0 0 0"},
        {"getvector4attr", {"lod"}, "0 0 0 0"},
    };
    for (const Case& c : cases)
    {
        // Each refusal prints a line starting "*** " and the command name, which is captured here.
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.answer, Call(node, c.cmd, c.args)) << c.cmd;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string("*** ") + c.cmd + ":")) << c.cmd << ": " << out;
    }
    // The refused commands have left the priority, the attribute and the animator unchanged.
    EXPECT_EQ(5, node->GetRenderPri());
    EXPECT_EQ(2, node->GetIntAttr("lod"));
    EXPECT_EQ(1, node->GetNumAnimators());
}

TEST_F(SceneTest, AnInstanceDeclarationCollectsTheChildrensParametersDepthFirst)
{
    // The test class must be registered before ks->New can create it.
    N_ADD_MODULE(ks, "ndeclnotenode", nDeclNoteNode);
    nTransformNode* top = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/top"));
    const struct
    {
        const char* path;
        nShaderState::Param param;
    } nodes[] = {
        {"/usr/top/first", nShaderState::MatDiffuse},
        {"/usr/top/first/inner", nShaderState::MatAmbient},
        {"/usr/top/second", nShaderState::MatEmissive},
    };
    for (const auto& n : nodes)
    {
        static_cast<nDeclNoteNode*>(ks->New("ndeclnotenode", n.path))->param = n.param;
    }
    // A node that adds no parameter, so it must not change the declaration.
    ks->New("ntransformnode", "/usr/top/empty");

    nInstanceStream::Declaration decl;
    // A component already present must stay first.
    decl.Append(nInstanceStream::Component(nShaderState::Float4, nShaderState::MatSpecular));
    top->UpdateInstanceStreamDecl(decl);
    ASSERT_EQ(4, decl.Size()) << "what was there stays";
    EXPECT_EQ(nShaderState::MatSpecular, decl[0].GetParam());
    for (int i = 0; i < 3; i++)
    {
        // The order is depth first, each parent before its children: first, inner, second.
        EXPECT_EQ(nodes[i].param, decl[i + 1].GetParam()) << nodes[i].path;
    }
    top->Release();
}
