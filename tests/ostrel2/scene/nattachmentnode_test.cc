//------------------------------------------------------------------------------
//  The attachment node: a joint only under a skin shape node, the saved
//  joint, and without a joint the behaviour of a transform node.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nattachmentnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
const char* const ParentError = "Error: nAttachmentNode can only function if it is parented by an nSkinShapeNode\n";
}

TEST_F(SceneTest, AttachmentNodeOutsideASkinShapeNodeLogsAndStaysATransformNode)
{
    const char* parentClasses[] = {"nshapenode", "ntransformnode"};
    for (const char* parentClass : parentClasses)
    {
        const std::string parentPath = std::string("/usr/") + parentClass;
        nTransformNode* parent = static_cast<nTransformNode*>(ks->New(parentClass, parentPath.c_str()));
        parent->SetPosition(vector3(10.0f, 0.0f, 0.0f));
        nAttachmentNode* node =
            static_cast<nAttachmentNode*>(ks->New("nattachmentnode", (parentPath + "/weapon").c_str()));
        node->SetPosition(vector3(0.0f, 0.0f, 1.0f));

        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        Call(node, "setjointbyindex", {"5"});
        Call(node, "setjointbyname", {"hand_right"});
        ks->SetLogHandler(nullptr);
        EXPECT_EQ(ParentError, log.text) << parentClass << ": once, for the index only";
        EXPECT_FALSE(node->IsJointSet()) << parentClass;

        const std::string text = SaveText(node, "weapon.o2");
        EXPECT_EQ(std::string::npos, text.find("joint")) << text;
        EXPECT_NE(std::string::npos, text.find(".setposition 0.000000 0.000000 1.000000\n")) << text;

        // drawn twice: the node's own matrix under its parent's each time
        nRenderContext ctx;
        ctx.SetRootNode(parent);
        for (int frame = 0; frame < 2; frame++)
        {
            Frame({&ctx});
            ASSERT_EQ(2, sceneServer->GetNumGroups()) << parentClass;
            EXPECT_EQ(node, sceneServer->GetGroupAt(1).sceneNode);
            EXPECT_EQ(vector3(10.0f, 0.0f, 1.0f), sceneServer->GetGroupAt(1).modelTransform.Translation())
                << parentClass << " frame " << frame;
        }
        parent->Release();
    }
}

TEST_F(SceneTest, AttachmentNodeLockedToTheViewerTakesItsPosition)
{
    nTransformNode* parent = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/p"));
    parent->SetScale(vector3(2.0f, 2.0f, 2.0f));
    nAttachmentNode* node = static_cast<nAttachmentNode*>(ks->New("nattachmentnode", "/usr/p/a"));
    node->SetPosition(vector3(5.0f, 5.0f, 5.0f));
    node->SetLockViewer(true);
    matrix44 viewer;
    viewer.Translate(vector3(1.0f, 2.0f, 3.0f));
    nRenderContext ctx;
    ctx.SetRootNode(parent);
    Frame({&ctx}, viewer);
    ASSERT_EQ(2, sceneServer->GetNumGroups());
    // the viewer's position replaces the node's own, then the parent scales
    EXPECT_EQ(vector3(2.0f, 4.0f, 6.0f), sceneServer->GetGroupAt(1).modelTransform.Translation());
}
