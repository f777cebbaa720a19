//------------------------------------------------------------------------------
//  SegmentedGfxUtil: one entity per marked segment of a resource's model,
//  shadows by name, one entity otherwise; resources kept for entities
//  attached later.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "kernel/nkernelserver.h"
#include "support/testenv.h"
#include "util/segmentedgfxutil.h"

using propertytest::At;

namespace
{
/// "model" with children named and marked as given ("name" or "name*" for a
/// segment), and a "shadow" node with the shadow children named
std::string Model(const std::vector<std::string>& children, const std::vector<std::string>& shadows)
{
    // Each child becomes a transform node under "model"; a trailing '*' is stripped and adds
    // ".addhints 4", which marks that child as a segment. For example, {"ring*", "mast"} gives a
    // hinted "ring" and a plain "mast".
    std::string body = "new ntransformnode model\nsel model\n";
    for (std::string child : children)
    {
        // The child is taken by value in the loop above, so pop_back changes only the local copy
        // and not the caller's vector.
        const bool segment = child.back() == '*';
        if (segment)
        {
            child.pop_back();
        }
        body += "new ntransformnode " + child + "\nsel " + child + "\n" + (segment ? ".addhints 4\n" : "") + "sel ..\n";
    }
    // Leaving "model" first makes "shadow" a sibling of "model" rather than its child, which is
    // where the expected "<resource>/shadow/<name>" paths point.
    body += "sel ..\n";
    if (!shadows.empty())
    {
        body += "new ntransformnode shadow\nsel shadow\n";
        for (const std::string& shadow : shadows)
        {
            // Shadow children are created without being selected, so each one needs no "sel ..".
            body += "new ntransformnode " + shadow + "\n";
        }
        body += "sel ..\n";
    }
    return body;
}

/// "resource|shadow" of each entity, joined with blanks
std::string Names(const nArray<Ptr<Graphics::Entity>>& entities)
{
    std::string text;
    for (int i = 0; i < entities.Size(); i++)
    {
        // A blank goes only between entries, and an empty array gives an empty string.
        text += text.empty() ? "" : " ";
        text += std::string(entities[i]->GetResourceName().Get()) + "|" + entities[i]->GetShadowResourceName().Get();
    }
    return text;
}
}

TEST_F(PropertyTest, SegmentsBecomeEntitiesOfTheirOwn)
{
    // "plain" is written without a model script. "unmarked" has children and a shadow but marks
    // none of them. "station" marks ring and dock, but not mast, and has an extra shadow "glow".
    this->WriteResource("seg/plain");
    this->WriteResource("seg/unmarked", Model({"a", "b"}, {"a"}));
    this->WriteResource("seg/station", Model({"ring*", "mast", "dock*"}, {"dock", "ring", "glow"}));
    struct Case
    {
        const char* resource;
        const char* names;
    } cases[] = {
        {"seg/plain", "seg/plain|"},
        {"seg/unmarked", "seg/unmarked|"},
        {"seg/station", "seg/station/model/ring|seg/station/shadow/ring seg/station/model/dock|seg/station/shadow/dock"},
        {"seg/station/", "seg/station/model/ring|seg/station/shadow/ring seg/station/model/dock|seg/station/shadow/dock"},
    };
    for (const Case& c : cases)
    {
        SegmentedGfxUtil util;
        // Passing true attaches each entity at once: the entity is active, has a cell and takes
        // the given transform.
        nArray<Ptr<Graphics::Entity>> entities = util.CreateGraphicsEntities(c.resource, At(vector3(1, 2, 3)), true);
        EXPECT_EQ(c.names, Names(entities)) << c.resource;
        for (int i = 0; i < entities.Size(); i++)
        {
            EXPECT_TRUE(entities[i]->IsActive()) << c.resource;
            EXPECT_NE(nullptr, entities[i]->GetCell()) << c.resource;
            EXPECT_EQ(vector3(1, 2, 3), entities[i]->GetTransform().Translation()) << c.resource;
            // Removing them leaves the level empty for the next case.
            this->graphicsLevel->RemoveEntity(entities[i]);
        }
    }
}

TEST_F(PropertyTest, EntitiesMadeWithoutALevelWaitWhileTheUtilityKeepsTheirResource)
{
    this->WriteResource("seg/station", Model({"ring*"}, {}));
    nKernelServer* ks = nKernelServer::Instance();
    nArray<Ptr<Graphics::Entity>> entities;
    {
        SegmentedGfxUtil util;
        // With false the entities are made but neither activated nor placed in a cell.
        entities = util.CreateGraphicsEntities("seg/station", matrix44(), false);
        ASSERT_EQ(1, entities.Size());
        EXPECT_FALSE(entities[0]->IsActive());
        EXPECT_EQ(nullptr, entities[0]->GetCell());
        // The node stays loaded while the utility lives, even though the entity is not attached
        // yet.
        EXPECT_NE(nullptr, ks->Lookup("/res/gfx/seg/station/model/ring")) << "kept loaded for the entity";
        this->graphicsLevel->AttachEntity(entities[0]);
    }
    // the entity holds the node now
    EXPECT_NE(nullptr, ks->Lookup("/res/gfx/seg/station/model/ring"));
    this->graphicsLevel->RemoveEntity(entities[0]);
    // Once the attached entity is removed and the utility is gone, the whole resource is unloaded.
    EXPECT_EQ(nullptr, ks->Lookup("/res/gfx/seg/station"));

    {
        SegmentedGfxUtil util;
        // These entities are never attached, so only the utility held the resource. Its
        // destruction at the end of the scope unloads it.
        entities = util.CreateGraphicsEntities("seg/station", matrix44(), false);
    }
    EXPECT_EQ(nullptr, ks->Lookup("/res/gfx/seg/station")) << "released with the utility";
}

TEST_F(PropertyTest, SegmentsNeedALevelAndAResource)
{
    EXPECT_OSTREL_FATAL(
        {
            SegmentedGfxUtil util;
            util.CreateGraphicsEntities("seg/missing", matrix44(), true);
        },
        "Resource: Failed to load resource 'seg/missing'");
    // A missing level is fatal even when attach is false.
    EXPECT_OSTREL_FATAL(
        {
            this->graphicsServer->SetLevel(nullptr);
            SegmentedGfxUtil util;
            util.CreateGraphicsEntities("seg/plain", matrix44(), false);
        },
        "expression: graphicsLevel");
}
