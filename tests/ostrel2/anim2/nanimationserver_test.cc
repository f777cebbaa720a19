/*
 * Checks how the animation server shares and tears down animations. Every request for one name
 * returns the same memory animation, and each request adds a reference. The animation is
 * registered under the resource share with its name flattened, so anims:ship/fly.oax2 becomes
 * anims_ship_fly_oax2. The resource server counts it until every reference is released. Releasing
 * the server unloads animations still held, and misuse ends in a fatal error that names the failed
 * check.
 */
#include "animtest.h"

using namespace animtest;

TEST_F(AnimTest, RequestsForOneNameShareOneAnimation)
{
    EXPECT_EQ(animServer, nAnimationServer::Instance());
    nAnimation* a = animServer->NewMemoryAnimation("anims:ship/fly.oax2");
    nAnimation* b = animServer->NewMemoryAnimation("anims:ship/fly.oax2");
    nAnimation* other = animServer->NewMemoryAnimation("anims:ship/roll.oax2");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    // Two requests for fly share one object, so its count is 2, while roll is a resource of its
    // own.
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_TRUE(a->IsA("nmemoryanimation"));
    EXPECT_TRUE(a->IsUnloaded());
    EXPECT_EQ(a, ks->Lookup("/sys/share/rsrc/anim/anims_ship_fly_oax2"));
    EXPECT_EQ(2, rsrcServer->GetNumResources(nResource::Animation));
    // Each of the three requests took a reference, so b is released as well as a before the
    // resource count reaches zero.
    for (nAnimation* anim : {a, b, other})
    {
        anim->Release();
    }
    EXPECT_EQ(0, rsrcServer->GetNumResources(nResource::Animation));
}

TEST_F(AnimTest, ServerEndUnloadsEveryAnimation)
{
    nMemoryAnimation* anim = this->LoadOk("small.oanim2", "numgroups 1\nnumkeys 1\nkey 1 2 3 4\n");
    ASSERT_TRUE(anim->IsLoaded());
    // The test still holds anim, so releasing the server unloads it without freeing it, and the
    // test's own reference is released afterwards.
    animServer->Release();
    EXPECT_TRUE(anim->IsUnloaded());
    EXPECT_FALSE(nAnimationServer::HasInstance());
    anim->Release();
}

TEST_F(AnimTest, ServerMisuseIsFatal)
{
    EXPECT_OSTREL_FATAL(animServer->NewMemoryAnimation(""), "expression: rsrcName.IsValid\\(\\)");
    EXPECT_OSTREL_FATAL(ks->New("nanimationserver", "/sys/servers/anim2"), "expression: 0 == Singleton");
    rsrcServer->Release();
    EXPECT_OSTREL_FATAL(animServer->NewMemoryAnimation("x"), "nAutoRef: no target object '/sys/servers/resource'!");
    // without the resource server the server still goes quietly
    animServer->Release();
}
