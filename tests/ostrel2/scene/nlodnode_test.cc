//------------------------------------------------------------------------------
//  The LOD node: which level an instance's distance from the viewer
//  attaches, the thresholds made up on attach, the distance window and the
//  saved form.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nlodnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
/// a LOD node with that many transform-node levels "l0", "l1", ... and an
/// animator between the first two, which is no level
nLodNode* NewLod(nKernelServer* ks, const char* path, int numLevels)
{
    // The levels are created as children in order l0, l1, and so on.
    nLodNode* lod = static_cast<nLodNode*>(ks->New("nlodnode", path));
    for (int i = 0; i < numLevels; i++)
    {
        ks->New("ntransformnode", (std::string(path) + "/l" + std::to_string(i)).c_str());
        if (0 == i)
        {
            // The animator is created right after l0, in among the level children, so level
            // numbering has to skip it. With numLevels 0 it is never created.
            ks->New("ntestanimator", (std::string(path) + "/anim").c_str());
        }
    }
    return lod;
}

// Joins every threshold, read through the script getter, with single spaces, e.g. "100 200". The
// script's number formatting is what gets compared.
std::string Thresholds(nLodNode* lod)
{
    std::string text;
    for (int i = 0; i < lod->GetNumThresholds(); i++)
    {
        // The separator is added before every entry except the first, so no leading space appears.
        text += (i ? " " : "") + Call(lod, "getthreshold", {std::to_string(i)});
    }
    return text;
}
}

class LodNodeTest : public SceneTest
{
protected:
    /// the name of the one node the instance at that distance in front of
    /// the viewer (at the origin) attaches, "none" when there is none
    std::string AttachedAt(nLodNode* lod, float distance)
    {
        // Each call builds a fresh context rooted at the LOD node and runs one frame. Earlier
        // calls leave no groups behind to count.
        nRenderContext ctx;
        ctx.SetRootNode(lod);
        matrix44 world;
        // With the viewer at the origin, z = -distance puts the instance exactly distance away.
        world.Translate(vector3(0.0f, 0.0f, -distance));
        ctx.SetTransform(world);
        Frame({&ctx});
        // No group at all means the node attached nothing: outside the window, inactive, or
        // without a level.
        if (0 == sceneServer->GetNumGroups())
        {
            return "none";
        }
        // Exactly one group: the chosen level is the only scene node attached.
        EXPECT_EQ(1, sceneServer->GetNumGroups()) << "one level, the LOD node opens no group of its own";
        const nSceneServer::Group& group = sceneServer->GetGroupAt(0);
        // parentIndex -1 makes the attached level a root group.
        EXPECT_EQ(-1, group.parentIndex);
        EXPECT_EQ(vector3(0.0f, 0.0f, -distance), group.modelTransform.Translation())
            << "the level sits under the instance's matrix";
        return group.sceneNode->GetName();
    }
};

TEST_F(LodNodeTest, ThreeLevelsWithoutThresholdsGetTheDefaultsAndDistancesPickTheLevels)
{
    nLodNode* lod = NewLod(ks, "/usr/lod", 3);
    EXPECT_EQ(0, lod->GetNumThresholds());
    EXPECT_EQ("l0", AttachedAt(lod, 50.0f));
    // With three levels and no thresholds given, the first attach appends 100 and then 200. The
    // first made-up value is 100, and each later one doubles the last.
    EXPECT_EQ("100 200", Thresholds(lod)) << "made up on the first attach";
    const struct
    {
        float distance;
        const char* level;
    } cases[] = {
        {0.0f, "l0"}, {99.9f, "l0"}, {100.0f, "l1"}, {150.0f, "l1"}, {200.0f, "l2"}, {250.0f, "l2"}, {4999.0f, "l2"},
    };
    // A threshold counts as reached at equality, so 100 already picks l1 while 99.9 stays on l0.
    // Beyond the last threshold every distance up to the window maximum picks l2.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.level, AttachedAt(lod, c.distance)) << c.distance;
    }
    // Later attaches add nothing once the list has one threshold per level boundary.
    EXPECT_EQ("100 200", Thresholds(lod)) << "the list grows once";
}

TEST_F(LodNodeTest, ThresholdsGrowFromTheLastAndEveryReachedThresholdOverrides)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> given;
        int numLevels;
        float distance;
        const char* grown;
        const char* level;
    };
    // The level is the one after the last threshold reached in list order, limited to the last
    // level. For {100, 50} at 60 only 50 (index 1) is reached, so l2. With four thresholds and two
    // levels, 35 reaches index 2 and is clamped to l1. Even zero or one level makes up "100", so
    // the list never stays empty.
    const Case cases[] = {
        {"doubling the last", {"30"}, 4, 70.0f, "30 60 120", "l2"},
        {"not ascending: the last reached wins", {"100", "50"}, 3, 60.0f, "100 50", "l2"},
        {"not ascending, below both", {"100", "50"}, 3, 40.0f, "100 50", "l0"},
        {"more thresholds than levels", {"10", "20", "30", "40"}, 2, 35.0f, "10 20 30 40", "l1"},
        {"a single level", {}, 1, 500.0f, "100", "l0"},
        {"no level at all", {}, 0, 10.0f, "100", "none"},
    };
    int n = 0;
    // Each case gets its own path so earlier nodes do not collide with later ones.
    for (const Case& c : cases)
    {
        const std::string path = "/usr/lod" + std::to_string(n++);
        nLodNode* lod = NewLod(ks, path.c_str(), c.numLevels);
        for (const std::string& t : c.given)
        {
            Call(lod, "appendthreshold", {t});
        }
        // The level is checked before the thresholds because the attach itself grows the list.
        EXPECT_EQ(c.level, AttachedAt(lod, c.distance)) << c.what;
        EXPECT_EQ(c.grown, Thresholds(lod)) << c.what;
    }
}

TEST_F(LodNodeTest, OutsideTheWindowOrInactiveNothingIsAttached)
{
    nLodNode* lod = NewLod(ks, "/usr/lod", 2);
    // The default window runs from -5000 to 5000. The getter name is used as the node registers
    // it.
    EXPECT_EQ("-5000", Call(lod, "getmindistance"));
    EXPECT_EQ("5000", Call(lod, "getmaydistance"));
    // The maximum is open: exactly 5000 attaches nothing.
    EXPECT_EQ("none", AttachedAt(lod, 5000.0f)) << "the maximum is excluded";
    EXPECT_EQ("none", AttachedAt(lod, 6000.0f));

    Call(lod, "setmindistance", {"10"});
    Call(lod, "setmaxdistance", {"150"});
    EXPECT_EQ("10", Call(lod, "getmindistance"));
    EXPECT_EQ("150", Call(lod, "getmaydistance"));
    // Both ends are open: 10 is refused, while 10.5 and 149 inside the window attach.
    EXPECT_EQ("none", AttachedAt(lod, 10.0f)) << "the minimum is excluded";
    EXPECT_EQ("l0", AttachedAt(lod, 10.5f));
    EXPECT_EQ("l1", AttachedAt(lod, 149.0f));
    EXPECT_EQ("none", AttachedAt(lod, 150.0f));

    // an instance behind the viewer is as far as one in front
    nRenderContext ctx;
    // The instance stands at y = 120, off the z axis.
    ctx.SetRootNode(lod);
    matrix44 world;
    world.Translate(vector3(0.0f, 120.0f, 0.0f));
    ctx.SetTransform(world);
    matrix44 viewer;
    viewer.Translate(vector3(0.0f, 0.0f, 0.0f));
    // The second Frame argument sets the viewer's matrix. Only the distance, 120, matters, and it
    // is past 100, so l1.
    Frame({&ctx}, viewer);
    ASSERT_EQ(1, sceneServer->GetNumGroups());
    EXPECT_STREQ("l1", sceneServer->GetGroupAt(0).sceneNode->GetName());

    // An inactive node attaches nothing even well inside its window.
    lod->SetActive(false);
    EXPECT_EQ("none", AttachedAt(lod, 50.0f));
}

TEST_F(LodNodeTest, SavingWritesTheGrownListAndTheWindowButNoTransform)
{
    nLodNode* lod = NewLod(ks, "/usr/lod", 3);
    lod->SetPosition(vector3(1.0f, 2.0f, 3.0f));
    // The render priority is set while the node is inactive. It must still be saved, and the
    // position set above must not be.
    lod->SetActive(false);
    Call(lod, "setrenderpri", {"5"});
    lod->SetActive(true);
    // One attach makes up the thresholds 100 and 200, so the save writes the grown list and not an
    // empty one.
    AttachedAt(lod, 20.0f);
    Call(lod, "setmaxdistance", {"800"});
    const std::string text = SaveText(lod, "lod.o2");
    // The priority, each threshold as its own appendthreshold line, then the minimum and maximum,
    // all in this order and back to back.
    EXPECT_NE(std::string::npos, text.find(".setrenderpri 5\n"
                                           ".appendthreshold 100.000000\n"
                                           ".appendthreshold 200.000000\n"
                                           ".setmindistance -5000.000000\n"
                                           ".setmaxdistance 800.000000\n"))
        << text;
    // The position given with SetPosition is not part of an LOD node's saved form.
    EXPECT_EQ(std::string::npos, text.find(".setposition")) << text;

    // read back: the same list and window
    lod->Release();
    nLodNode* loaded = static_cast<nLodNode*>(Load(dir + "lod.o2"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("100 200", Thresholds(loaded));
    EXPECT_EQ(800.0f, loaded->GetMaxDistance());
    // 300 is past 200, so the reloaded list picks l2.
    EXPECT_EQ("l2", AttachedAt(loaded, 300.0f));

    // a script's index outside the list is reported
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    // An index past the end returns "0" and writes a log line instead of failing.
    EXPECT_EQ("0", Call(loaded, "getthreshold", {"2"}));
    ks->SetLogHandler(nullptr);
    EXPECT_NE(std::string::npos, log.text.find("getthreshold: no threshold 2")) << log.text;
}
