//------------------------------------------------------------------------------
//  Graphics::Resource: loading object files below "/res/gfx", sharing the
//  loaded nodes, and letting them go with the last user.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"

namespace
{
/// a ship with a model below it, the model with a hull below it
const char* const ShipBody = "new ntransformnode model\n"
                             "sel model\n"
                             "new ntransformnode hull\n"
                             "sel ..\n";

nRoot* Lookup(const char* path)
{
    return nKernelServer::Instance()->Lookup(path);
}
}

// A name of the form category/object/node loads the object file once and hands out the node below
// the object.
TEST_F(GraphicsTest, ResourcesOfOneNameShareTheirNodeUntilTheLastUnloads)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    // Both unload orders are run, so the sharing must not depend on which resource loaded first.
    const char* orders[][2] = {{"first", "second"}, {"second", "first"}};
    for (const auto& order : orders)
    {
        Ptr<Graphics::Resource> first = Graphics::Resource::Create();
        Ptr<Graphics::Resource> second = Graphics::Resource::Create();
        first->SetName("examples/ship/model");
        second->SetName("examples/ship/model");
        first->Load();
        nRoot* ship = Lookup("/res/gfx/examples/ship");
        nRoot* model = Lookup("/res/gfx/examples/ship/model");
        ASSERT_NE(nullptr, model);
        EXPECT_EQ(model, first->GetNode());
        EXPECT_EQ(ship, first->GetRootNode());
        // the node's own count beside the one its parent holds
        EXPECT_EQ(2, model->GetRefCount());
        // The object root counts one reference for each loaded resource that uses it.
        EXPECT_EQ(1, ship->GetRefCount());
        // the node and what is below it loaded their resources
        EXPECT_TRUE(first->GetNode()->AreResourcesValid());
        EXPECT_TRUE(static_cast<nSceneNode*>(Lookup("/res/gfx/examples/ship/model/hull"))->AreResourcesValid());

        second->Load();
        EXPECT_EQ(model, second->GetNode());
        // The second load adds one count to the node and one to the root instead of reading the
        // file again.
        EXPECT_EQ(3, model->GetRefCount());
        EXPECT_EQ(2, ship->GetRefCount());

        (order[0][0] == 'f' ? first : second)->Unload();
        // After one unload the object stays, because the other resource still holds it.
        EXPECT_EQ(ship, Lookup("/res/gfx/examples/ship"));
        (order[1][0] == 'f' ? first : second)->Unload();
        // The last unload removes the whole object from "/res/gfx".
        EXPECT_EQ(nullptr, Lookup("/res/gfx/examples/ship"));
        // the category stays
        EXPECT_NE(nullptr, Lookup("/res/gfx/examples"));
    }
}

TEST_F(GraphicsTest, UnloadingTheLoaderOfAnObjectLeavesThePartsOthersShare)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    // Both the whole object and its model are tried as the loader of the shared hull.
    for (const char* whole : {"examples/ship", "examples/ship/model"})
    {
        Ptr<Graphics::Resource> loader = Graphics::Resource::Create();
        Ptr<Graphics::Resource> part = Graphics::Resource::Create();
        loader->SetName(whole);
        part->SetName("examples/ship/model/hull");
        loader->Load();
        part->Load();
        // The loader's unload keeps the hull, because the part still holds a count on it.
        loader->Unload();
        ASSERT_NE(nullptr, Lookup("/res/gfx/examples/ship/model/hull")) << whole;
        EXPECT_EQ(part->GetNode(), Lookup("/res/gfx/examples/ship/model/hull")) << whole;
        part->Unload();
        // The part's unload is the last one, and it takes the whole object with it.
        EXPECT_EQ(nullptr, Lookup("/res/gfx/examples/ship")) << whole;
    }
}

TEST_F(GraphicsTest, ATwoPartNameIsNodeAndRootInOne)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    Ptr<Graphics::Resource> resource = Graphics::Resource::Create();
    resource->SetName("examples/ship");
    // Before Load there is no root node.
    EXPECT_EQ(nullptr, resource->GetRootNode());
    resource->Load();
    nRoot* ship = Lookup("/res/gfx/examples/ship");
    EXPECT_EQ(ship, resource->GetNode());
    EXPECT_EQ(ship, resource->GetRootNode());
    // one count as the node, one as the root
    EXPECT_EQ(2, ship->GetRefCount());
    resource->Unload();
    EXPECT_FALSE(resource->IsLoaded());
    EXPECT_EQ(nullptr, Lookup("/res/gfx/examples/ship"));

    // a loaded resource goes with its object
    resource->Load();
    // Dropping the last Ptr unloads a loaded resource and releases its object.
    resource = 0;
    EXPECT_EQ(nullptr, Lookup("/res/gfx/examples/ship"));
}

TEST_F(GraphicsTest, ASkeletonNameLoadsTheCharactersSkeletonFile)
{
    this->WriteResource("characters/hero/skeleton", Box(vector3(-1, 0, -1), vector3(1, 2, 1)));
    Ptr<Graphics::Resource> resource = Graphics::Resource::Create();
    resource->SetName("characters/hero/skeleton");
    resource->Load();
    // A name ending in "skeleton" is looked up below "/res/gfx/hero_skeleton" rather than below
    // the character's own path.
    nRoot* skeleton = Lookup("/res/gfx/hero_skeleton/skeleton");
    ASSERT_NE(nullptr, skeleton);
    EXPECT_EQ(skeleton, resource->GetNode());

    // shared: the skeleton is its own root
    Ptr<Graphics::Resource> again = Graphics::Resource::Create();
    again->SetName("characters/hero/skeleton");
    again->Load();
    EXPECT_EQ(skeleton, again->GetNode());
    // The skeleton is both node and root of each resource, so two loaded resources give a count of
    // 4.
    EXPECT_EQ(4, skeleton->GetRefCount());
    again->Unload();
    resource->Unload();
    EXPECT_EQ(nullptr, Lookup("/res/gfx/hero_skeleton/skeleton"));
}

TEST_F(GraphicsTest, EmptyNameComponentsAreDroppedForModelAndShadowAlike)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    Ptr<Graphics::Resource> trailing = Graphics::Resource::Create();
    Ptr<Graphics::Resource> doubled = Graphics::Resource::Create();
    trailing->SetName("examples/ship/model/");
    doubled->SetName("/examples//ship/model");
    // SetName drops leading, trailing and doubled slashes, so both spellings become the same name.
    EXPECT_STREQ("examples/ship/model", trailing->GetName().Get());
    EXPECT_STREQ("examples/ship/model", doubled->GetName().Get());
    trailing->Load();
    doubled->Load();
    EXPECT_EQ(trailing->GetNode(), doubled->GetNode());
    // Both names load the same node, which holds its own count, its parent's, and one for the
    // second resource.
    EXPECT_EQ(3, trailing->GetNode()->GetRefCount());

    Ptr<Graphics::Entity> entity = Graphics::Entity::Create();
    entity->SetResourceName("examples/ship/");
    // Entity resource names are normalised the same way as resource names, shadow names included.
    entity->SetShadowResourceName("examples/ship//model/hull");
    EXPECT_STREQ("examples/ship", entity->GetResourceName().Get());
    EXPECT_STREQ("examples/ship/model/hull", entity->GetShadowResourceName().Get());
}

TEST_F(GraphicsTest, AnObjectInTheWayIsReleasedAndItsUsersLetGo)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    Ptr<Graphics::Resource> whole = Graphics::Resource::Create();
    whole->SetName("examples/ship");
    whole->Load();
    // the hull went missing from the loaded ship: its path loads the file anew
    Lookup("/res/gfx/examples/ship/model/hull")->Release();
    Ptr<Graphics::Resource> hull = Graphics::Resource::Create();
    hull->SetName("examples/ship/model/hull");
    // Loading the hull path finds it missing and reads the file again, which replaces the object,
    // so the whole-object resource no longer counts as loaded.
    hull->Load();
    EXPECT_FALSE(whole->IsLoaded());
    EXPECT_EQ(Lookup("/res/gfx/examples/ship/model/hull"), hull->GetNode());
    hull->Unload();
    EXPECT_EQ(nullptr, Lookup("/res/gfx/examples/ship"));
}

TEST_F(GraphicsTest, BadResourceNamesAndFilesAreFatalWithAMessage)
{
    this->WriteResource("examples/ship", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), ShipBody);
    Ptr<Graphics::Resource> resource = Graphics::Resource::Create();
    // Each of the following misuses is expected to be fatal: an empty name, a name with one
    // component, a missing object, a missing node under an existing object, a file that is not an
    // object, a second load, a rename while loaded, a second unload, and reaching the node after
    // unloading.
    EXPECT_OSTREL_FATAL(resource->Load(), "!this->name.IsEmpty\\(\\)");
    resource->SetName("examples/");
    EXPECT_OSTREL_FATAL(resource->Load(), "tokens.Size\\(\\) >= 2");
    resource->SetName("examples/none");
    EXPECT_OSTREL_FATAL(resource->Load(), "Resource: Failed to load resource 'examples/none'");
    resource->SetName("examples/ship/model/keel");
    EXPECT_OSTREL_FATAL(resource->Load(), "Resource: Failed to load resource 'examples/ship/model/keel'");
    ASSERT_TRUE(testenv::WriteFile(this->gfxlibDir + "/examples/junk.o2", "no object here\n"));
    resource->SetName("examples/junk");
    EXPECT_OSTREL_FATAL(resource->Load(), "Resource: Failed to load resource 'examples/junk'");
    resource->SetName("examples/ship");
    resource->Load();
    EXPECT_OSTREL_FATAL(resource->Load(), "!this->IsLoaded\\(\\)");
    EXPECT_OSTREL_FATAL(resource->SetName("examples/other"), "a resource is renamed only while unloaded");
    resource->Unload();
    EXPECT_OSTREL_FATAL(resource->Unload(), "this->IsLoaded\\(\\)");
    EXPECT_OSTREL_FATAL(resource->GetNode(), "Null pointer access through nRef!");
}
