//------------------------------------------------------------------------------
//  The node list: entries under /usr/scene with their render contexts,
//  object files loaded into them, the light stage, hardpoint entries and
//  clearing.
//------------------------------------------------------------------------------
#include "previewtest.h"

#include "kernel/ntimeserver.h"
#include "variable/nvariableserver.h"

#include <unistd.h>

namespace
{
// Collects the names of the object's direct children in list order by walking from GetHead along
// GetSucc.
std::vector<std::string> Children(nRoot* obj)
{
    std::vector<std::string> names;
    for (nRoot* child = obj->GetHead(); child; child = child->GetSucc())
    {
        names.push_back(child->GetName());
    }
    return names;
}

using Names = std::vector<std::string>;
}

TEST_F(PreviewTest, LoadingAFileTwiceGivesTwoEntriesWithAContextEach)
{
    // The object file holds an nrecordnode with one nrecordnode child named "leaf". The record
    // nodes' creation and destruction lines are what RecordLog() returns.
    const std::string path = ObjectFile("tree.o2", "nrecordnode", Child("nrecordnode", "leaf", ""));
    nNodeList* list = NodeList();
    // The clock is set to 100 first so the later check can see that loading reset it.
    ks->GetTimeServer()->SetTime(100.0);
    list->LoadObject(path.c_str());
    list->LoadObject(path.c_str());

    ASSERT_EQ(2, list->GetCount());
    // Each load adds an entry under /usr/scene named after the file plus the number of entries so
    // far, which gives tree.0 and then tree.1.
    EXPECT_EQ(Names({"tree.0", "tree.1"}), Children(ks->Lookup("/usr/scene")));
    EXPECT_EQ(ks->Lookup("/usr/scene/tree.0"), list->GetNodeAt(0));
    EXPECT_EQ(ks->Lookup("/usr/scene/tree.1"), list->GetNodeAt(1));
    EXPECT_TRUE(list->GetNodeAt(0)->IsA("ntransformnode"));
    // The file's own root "tree" sits below the entry, not in place of it.
    EXPECT_NE(nullptr, ks->Lookup("/usr/scene/tree.1/tree/leaf")) << "the file is loaded below the entry";
    // the loaded tree learns its entry's context once it exists
    EXPECT_EQ(Names({"created tree 0", "created leaf 0", "created tree 1", "created leaf 1"}), RecordLog());
    EXPECT_LT(ks->GetTimeServer()->GetTime(), 10.0) << "loading restarts the clock";
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd()) << "the working object is restored";

    nVariableServer* vars = nVariableServer::Instance();
    // Each entry's render context points at its entry node and carries the same variables: time at
    // 0.5, one at 1.0, and wind at (1, 0, 0, 0.5).
    for (int i = 0; i < 2; i++)
    {
        nRenderContext& ctx = list->GetRenderContextAt(i);
        EXPECT_EQ(list->GetNodeAt(i), ctx.GetRootNode());
        EXPECT_EQ(vars->GetVariableHandle("time"), list->GetVarHandle());
        ASSERT_NE(nullptr, ctx.GetVariable(list->GetVarHandle()));
        EXPECT_EQ(0.5f, ctx.GetVariable(list->GetVarHandle())->GetFloat());
        ASSERT_NE(nullptr, ctx.GetVariable(vars->GetVariableHandle("one")));
        EXPECT_EQ(1.0f, ctx.GetVariable(vars->GetVariableHandle("one"))->GetFloat());
        nVariable* wind = ctx.GetVariable(vars->GetVariableHandle("wind"));
        ASSERT_NE(nullptr, wind);
        EXPECT_EQ(1.0f, wind->GetFloat4().x);
        EXPECT_EQ(0.0f, wind->GetFloat4().y);
        EXPECT_EQ(0.0f, wind->GetFloat4().z);
        EXPECT_EQ(0.5f, wind->GetFloat4().w);
    }
}

TEST_F(PreviewTest, EntriesAreNamedAfterTheFileWithoutFolderOrExtension)
{
    struct Case
    {
        const char* path;
        const char* entry;
    };
    // The entry name strips the folder for both '/' and '\\' separators and removes only the last
    // extension, so "ship.old.o2" keeps "ship.old". The suffix counts entries across the loop: 0,
    // 1, then 2.
    const Case cases[] = {
        {"preview:a/b/ship.o2", "ship.0"},
        {"preview:a\\b\\ship.old.o2", "ship.old.1"},
        {"preview:noext", "noext.2"},
    };
    nNodeList* list = NodeList();
    for (const Case& c : cases)
    {
        list->LoadObject(c.path);
        EXPECT_NE(nullptr, ks->Lookup((std::string("/usr/scene/") + c.entry).c_str())) << c.path;
    }
    // These files do not exist, yet each load still adds its entry.
    EXPECT_EQ(3, list->GetCount()) << "a file that does not load leaves its entry empty";
}

TEST_F(PreviewTest, ClearRemovesEveryEntryAndMakesAnEmptySceneRoot)
{
    const std::string path = ObjectFile("tree.o2", "nrecordnode", Child("nrecordnode", "leaf", ""));
    nNodeList* list = NodeList();
    list->LoadObject(path.c_str());
    // A hardpoint load also adds an entry, tree.1, so Clear has two loaded trees to destroy.
    list->LoadObjectAtHardpoint(path.c_str(), 7);
    // The creation lines are dropped so the log shows only what Clear destroys.
    RecordLog().clear();

    list->Clear();
    EXPECT_EQ(Names({"destroyed tree 0", "destroyed leaf 0", "destroyed tree 1", "destroyed leaf 1"}), RecordLog());
    EXPECT_EQ(0, list->GetCount());
    EXPECT_EQ(0, list->GetNumHardpoints());
    // After Clear, /usr/scene exists again as an nscenenode with no children.
    nRoot* after = ks->Lookup("/usr/scene");
    ASSERT_NE(nullptr, after);
    EXPECT_TRUE(after->IsA("nscenenode"));
    EXPECT_EQ(nullptr, after->GetHead());
    EXPECT_EQ(nullptr, ks->Lookup("/usr/scene/tree.0"));

    // numbering starts again
    list->LoadObject(path.c_str());
    // Numbering starts again at 0 after Clear.
    EXPECT_NE(nullptr, ks->Lookup("/usr/scene/tree.0/tree/leaf"));
}

TEST_F(PreviewTest, HardpointEntriesKeepTheirJointAndNode)
{
    const std::string path = ObjectFile("sword.o2", "ntransformnode", "");
    nNodeList* list = NodeList();
    // Entry 0 is a plain load, so hardpoint i belongs to entry i + 1. Hardpoints are kept in the
    // order they were loaded, not sorted by joint.
    list->LoadObject(path.c_str());
    list->LoadObjectAtHardpoint(path.c_str(), 12);
    list->LoadObjectAtHardpoint(path.c_str(), 3);

    EXPECT_EQ(3, list->GetCount());
    ASSERT_EQ(2, list->GetNumHardpoints());
    EXPECT_EQ(12, list->GetHardpointJointAt(0));
    EXPECT_EQ(list->GetNodeAt(1), list->GetHardpointNodeAt(0));
    EXPECT_EQ(3, list->GetHardpointJointAt(1));
    EXPECT_EQ(list->GetNodeAt(2), list->GetHardpointNodeAt(1));
    // The third entry is sword.2, with the file's root "sword" below it.
    EXPECT_NE(nullptr, ks->Lookup("/usr/scene/sword.2/sword"));
}

TEST_F(PreviewTest, LightStage)
{
    nNodeList* list = NodeList();
    // none set: the entry stays empty
    list->LoadLightStage();
    // With no stage path set, LoadLightStage warns but still adds the entry "default", leaving it
    // empty.
    EXPECT_NE(std::string::npos, Printed().find("WARNING: No light stage set.")) << Printed();
    ASSERT_EQ(1, list->GetCount());
    EXPECT_EQ(ks->Lookup("/usr/scene/default"), list->GetNodeAt(0));
    EXPECT_EQ(nullptr, list->GetNodeAt(0)->GetHead());

    // switched off: no warning, nothing loaded
    list->Clear();
    ClearPrinted();
    // Disabled, the stage is not loaded even though a path is set, and no warning is printed.
    list->SetLightStageEnabled(false);
    list->SetLightStage(ObjectFile("stage.o2", "ntransformnode", "").c_str());
    list->LoadLightStage();
    EXPECT_EQ(std::string::npos, Printed().find("WARNING")) << Printed();
    EXPECT_EQ(nullptr, list->GetNodeAt(0)->GetHead());

    // set: loaded below the entry "default"
    list->Clear();
    list->SetLightStageEnabled(true);
    list->LoadLightStage();
    EXPECT_NE(nullptr, ks->Lookup("/usr/scene/default/stage"));
    EXPECT_EQ(ks->GetRoot(), ks->GetCwd());
}

TEST_F(PreviewTest, AnExistingSceneRootIsTakenOver)
{
    // A scene root and a child made before the node list exist are kept as they are, and new
    // entries are added beside the child.
    nRoot* scene = ks->New("nscenenode", "/usr/scene");
    nRoot* other = ks->New("nroot", "/usr/scene/other");
    nNodeList* list = NodeList();
    list->AddNode("one");
    EXPECT_EQ(scene, ks->Lookup("/usr/scene"));
    EXPECT_EQ(other, ks->Lookup("/usr/scene/other"));
    EXPECT_EQ(ks->Lookup("/usr/scene/one"), list->GetNodeAt(0));
}

TEST_F(PreviewTest, IndicesOutsideTheEntriesAreFatal)
{
    nNodeList* list = NodeList();
    list->AddNode("only");
    EXPECT_OSTREL_FATAL(list->GetNodeAt(1), "expression: index < numElements");
    // -1 fails the same bound assertion as 1.
    EXPECT_OSTREL_FATAL(list->GetNodeAt(-1), "expression: index < numElements");
    // Releasing the entry's node leaves the list holding an invalid reference. GetNodeAt asserts
    // that the reference is still valid.
    ks->Lookup("/usr/scene/only")->Release();
    EXPECT_OSTREL_FATAL(list->GetNodeAt(0), "expression: refNodes\\[index\\].isvalid\\(\\)");
}

TEST_F(PreviewTest, UsingANodeListBeforeOneExistsIsFatal)
{
    // Instance asserts that a node list singleton exists, so calling it before one is made stops
    // the test.
    EXPECT_OSTREL_FATAL(nNodeList::Instance(), "expression: 0 != nNodeList::Singleton");
}
