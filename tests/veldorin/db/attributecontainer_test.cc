//------------------------------------------------------------------------------
//  Db::AttributeContainer: order, replacement and misuse.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "attr/attributes.h"
#include "db/attributecontainer.h"
#include "support/testenv.h"

using Db::Attribute;
using Db::AttributeContainer;

// SetAttr appends an attribute with a new id and overwrites one with a known id in its place;
// FindAttrIndex returns -1 when the id is absent.
TEST(DbAttributeContainer, NewIdsAppendAndKnownIdsKeepTheirPlace)
{
    AttributeContainer bag;
    EXPECT_EQ(-1, bag.FindAttrIndex(Attr::GUID));
    bag.SetAttr(Attribute(Attr::GUID, nString("g1")));
    bag.SetAttr(Attribute(Attr::Time, 1.0f));
    bag.SetAttr(Attribute(Attr::Name, nString("Red")));
    // Time keeps index 1 after being set again; only its value becomes 2.5, and the size stays 3.
    bag.SetAttr(Attribute(Attr::Time, 2.5f));
    ASSERT_EQ(3, bag.GetAttrs().Size());
    EXPECT_EQ(1, bag.FindAttrIndex(Attr::Time));
    EXPECT_EQ(2.5f, bag.GetAttr(Attr::Time).GetFloat());
    EXPECT_STREQ("Name", bag.GetAttrs()[2].GetName().Get());

    // the bag keeps its own copy
    Attribute name(Attr::Name, nString("Blue"));
    bag.SetAttr(name);
    name.SetString("changed outside");
    EXPECT_STREQ("Blue", bag.GetAttr(Attr::Name).GetString().Get());

    // an empty attribute of a new id is kept as it is
    bag.SetAttr(Attribute(Attr::AnimIndex));
    EXPECT_TRUE(bag.HasAttr(Attr::AnimIndex));
    EXPECT_TRUE(bag.GetAttr(Attr::AnimIndex).IsEmpty());

    // a transform set again is overwritten where it is
    matrix44 place;
    place.SetTranslation(vector3(1.0f, 2.0f, 3.0f));
    bag.SetMatrix44(Attr::Transform, matrix44());
    // The matrix's address is kept so the check after the second SetMatrix44 can show it wrote
    // into the same block.
    const matrix44* block = &bag.GetAttr(Attr::Transform).GetMatrix44();
    bag.SetMatrix44(Attr::Transform, place);
    EXPECT_EQ(place, bag.GetAttr(Attr::Transform).GetMatrix44());
    EXPECT_EQ(block, &bag.GetAttr(Attr::Transform).GetMatrix44());

    // Clear drops every attribute but keeps the array's capacity for reuse.
    const int capacity = bag.GetAttrs().Capacity();
    bag.Clear();
    EXPECT_FALSE(bag.HasAttr(Attr::GUID));
    EXPECT_EQ(0, bag.GetAttrs().Size());
    EXPECT_EQ(capacity, bag.GetAttrs().Capacity());
}

// Reading an absent id, or an invalid one, is fatal, and so is setting an attribute without an id.
TEST(DbAttributeContainer, MissingAndEmptyValuesAreRefused)
{
    AttributeContainer bag;
    bag.SetAttr(Attribute(Attr::Name, nString("Red")));
    EXPECT_OSTREL_FATAL(bag.GetAttr(Attr::GUID), "Db::AttributeContainer::GetAttr\\(\\): attr 'GUID' not found!");
    EXPECT_OSTREL_FATAL(bag.GetAttr(Attr::AttributeID()), "attrId.IsValid\\(\\)");
    // Name is already held here; overwriting it with an empty value is refused.
    EXPECT_OSTREL_FATAL(bag.SetAttr(Attribute(Attr::Name)), "!this->IsEmpty\\(\\)");
    EXPECT_OSTREL_FATAL(bag.SetAttr(Attribute()), "Valid attribute id");
}
