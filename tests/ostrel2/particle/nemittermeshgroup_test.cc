//------------------------------------------------------------------------------
//  The emitter mesh group check both particle systems run before emitting:
//  each reason for refusing, the message once under the emitter's name, and
//  a group that serves again rearming the message.
//------------------------------------------------------------------------------
#include "particletest.h"

#include "particle/nemittermeshgroup.h"

TEST_F(ParticleTest, AnEmitterMeshGroupIsRefusedForEachReasonAndReportedOnceUntilItServes)
{
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    nMesh2* good = this->PointUpMesh();
    nMesh2* noNormal = this->NewEmitterMesh("nonormal", {0, 0, 0, 0, 0}, {0}, nMesh2::Coord | nMesh2::Uv0);
    struct Case
    {
        nMesh2* mesh;
        int groupIndex;
        const char* message;
    };
    const Case cases[] = {
        {noNormal, 0, "nEmitterTest: mesh 'nonormal' cannot emit particles from group 0: its vertices lack a "
                      "position or a normal"},
        {good, 1, "nEmitterTest: mesh 'pointup' cannot emit particles from group 1: it has no such group"},
        {good, -1, "nEmitterTest: mesh 'pointup' cannot emit particles from group -1: it has no such group"},
    };
    for (const Case& c : cases)
    {
        nEmitterMeshGroup group;
        log.text.clear();
        EXPECT_EQ(nullptr, group.Find(c.mesh, c.groupIndex, "nEmitterTest"));
        EXPECT_EQ(nullptr, group.Find(c.mesh, c.groupIndex, "nEmitterTest"));
        EXPECT_NE(std::string::npos, log.text.find(c.message)) << log.text;
        EXPECT_EQ(log.text.find("cannot emit"), log.text.rfind("cannot emit")) << "reported once";

        // a group that serves rearms the message
        EXPECT_EQ(&good->GetGroup(0), group.Find(good, 0, "nEmitterTest"));
        EXPECT_EQ(nullptr, group.Find(c.mesh, c.groupIndex, "nEmitterTest"));
        EXPECT_NE(log.text.find("cannot emit"), log.text.rfind("cannot emit")) << "reported again";
    }

    // indices beyond the mesh's
    good->GetGroup(0).SetNumIndices(2);
    nEmitterMeshGroup group;
    log.text.clear();
    EXPECT_EQ(nullptr, group.Find(good, 0, "nEmitterTest"));
    EXPECT_NE(std::string::npos, log.text.find("its group's indices lie outside the mesh")) << log.text;
    good->GetGroup(0).SetNumIndices(1);
    ks->SetLogHandler(nullptr);
}
