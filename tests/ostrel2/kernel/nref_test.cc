/*
 * Tests three kinds of reference. nRef is cleared when its target object is destroyed. nAutoRef
 * resolves a path to an object on use, and resolves it again after the target dies. nRefCounted
 * deletes itself on the last Release.
 */
#include "kerneltest.h"

#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "kernel/nrefcounted.h"
#include "support/testenv.h"

TEST_F(KernelTest, RefIsClearedWhenItsTargetDies)
{
    nRoot* parent = ks->New("nroot", "/p");
    nRoot* child = ks->New("nroot", "/p/c");
    nRef<nRoot> refs[3];
    refs[0] = parent;
    refs[1] = child;
    refs[2] = child;
    nRef<nRoot> copy(refs[1]);
    EXPECT_EQ(child, copy.get());
    // References do not add to the target's count, which stays at the creator's single reference.
    EXPECT_EQ(1, child->GetRefCount()) << "references do not count";

    // Releasing the parent destroys its child as well, so every reference, the copy included, is
    // cleared.
    parent->Release();
    for (const nRef<nRoot>& ref : refs)
    {
        EXPECT_FALSE(ref.isvalid());
    }
    EXPECT_FALSE(copy.isvalid());
    EXPECT_OSTREL_FATAL(copy->GetName(), "programmer says: Null pointer access through nRef!");

    // a reference that dies before its target unlinks itself
    nRoot* other = ks->New("nroot", "/other");
    {
        nRef<nRoot> shortLived(other);
    }
    // The reference is already gone, so destroying the target must not touch it.
    other->Release();
}

TEST_F(KernelTest, AutoRefResolvesLazily)
{
    nAutoRef<nRoot> ref("/later/obj");
    EXPECT_EQ(nullptr, ref.isvalid());
    nRoot* first = ks->New("nroot", "/later/obj");
    EXPECT_EQ(first, ref.get());
    EXPECT_STREQ("obj", ref->GetName());

    // the target dies: the next use finds whatever lives at the path then
    first->Release();
    EXPECT_EQ(nullptr, ref.isvalid());
    // The new object is an nenv, and the reference accepts it as its nRoot target.
    nRoot* second = ks->New("nenv", "/later/obj");
    EXPECT_EQ(second, ref.get());

    ref = "/elsewhere";
    // After a new path is assigned, a use with nothing at that path is fatal. A default-built
    // nAutoRef reports its path as "NOT INITIALIZED".
    EXPECT_OSTREL_FATAL(ref.get(), "nAutoRef: no target object '/elsewhere'!\n");
    nAutoRef<nRoot> empty;
    EXPECT_OSTREL_FATAL(empty.get(), "nAutoRef: no target object 'NOT INITIALIZED'!\n");
}

namespace
{
int g_deleted = 0;

class Counted : public nRefCounted
{
protected:
    ~Counted() override { g_deleted++; }
};
}

TEST(RefCounted, ReleaseAtZeroDeletes)
{
    g_deleted = 0;
    // new starts with the creator's reference, so deletion waits until both that reference and the
    // AddRef one are released.
    Counted* c = new Counted;
    c->AddRef();
    EXPECT_EQ(0, c->Release());
    EXPECT_EQ(0, g_deleted);
    EXPECT_EQ(0, c->Release()) << "the creator's implicit reference";
    EXPECT_EQ(1, g_deleted);
}
